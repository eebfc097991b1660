#include "engine/render/corner_mask.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

TEST(CornerMaskTest, CrispCornerIsSolidInsideAndEmptyOutside) {
    const CornerMask mask(10, 1.0f);
    ASSERT_EQ(mask.Size(), 11);
    const int centre = mask.Size();
    EXPECT_EQ(mask.At(centre, centre), 255);  // the solid middle
    EXPECT_EQ(mask.At(0, 0), 0);              // the outer corner is cut away
    // Along a straight edge the outline lies on a pixel boundary 10 pixels from the centre,
    // so the sides stay crisp: full coverage just inside, none just outside.
    EXPECT_EQ(mask.At(centre, centre - 10), 255);
    EXPECT_EQ(mask.At(centre, centre - 11), 0);
    // The curve crosses pixels part way: those are blended, so the corner is anti-aliased.
    int partial = 0;
    for (int y = 0; y < mask.Side(); ++y) {
        for (int x = 0; x < mask.Side(); ++x) {
            const int a = mask.At(x, y);
            partial += (a > 0 && a < 255) ? 1 : 0;
        }
    }
    EXPECT_GE(partial, 8);
}

TEST(CornerMaskTest, EdgeColumnMatchesEdgeRowAndFadesMonotonically) {
    const CornerMask mask(12, 8.0f);
    const int centre = mask.Size();
    for (int i = 0; i < mask.Side(); ++i) {
        EXPECT_EQ(mask.At(centre, i), mask.At(i, centre)) << i;
        if (i > 0) {
            EXPECT_GE(mask.At(centre, i), mask.At(centre, i - 1)) << i;
        }
    }
    // A wide feather spreads the fade over several pixels, for soft shadows.
    int partial = 0;
    for (int i = 0; i < mask.Side(); ++i) {
        const int a = mask.At(centre, i);
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_GE(partial, 6);
    const std::vector<std::uint8_t> rgba = mask.ToRgba();
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(mask.Side() * mask.Side() * 4));
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[3], mask.At(0, 0));
}

// The four corners written into a texture's rows, which may be longer than the mask, are the
// mirrored mask with nothing written past the end of each row.
TEST(CornerMaskTest, FourCornersWrittenIntoLongerRowsMirrorTheMask) {
    const CornerMask mask(6, 3.0f);
    const int side = mask.FourCornersSide();
    const int pitch = side * 4 + 12;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pitch * side), 7);
    mask.WriteFourCornersRgba(rows.data(), pitch);
    const std::vector<std::uint8_t> packed = mask.FourCornersRgba();
    ASSERT_EQ(packed.size(), static_cast<std::size_t>(side * side * 4));
    const int last = 2 * mask.Size();
    for (int y = 0; y < side; ++y) {
        const std::uint8_t* row = rows.data() + y * pitch;
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* pixel = row + x * 4;
            ASSERT_EQ(pixel[0], 255);
            ASSERT_EQ(pixel[2], 255);
            // Mirrored around the middle row and column.
            const int mx = x <= mask.Size() ? x : last - x;
            const int my = y <= mask.Size() ? y : last - y;
            ASSERT_EQ(pixel[3], mask.At(mx, my)) << x << "," << y;
            ASSERT_EQ(pixel[3], packed[static_cast<std::size_t>((y * side + x) * 4 + 3)]);
        }
        for (int past = side * 4; past < pitch; ++past) {
            ASSERT_EQ(row[past], 7) << "row " << y;
        }
    }
}

TEST(RoundedRectMaskTest, MatchesTheCornerMaskAndIsSolidInside) {
    struct Case {
        int width;
        int height;
        int radius;
        float feather;
    };
    const Case cases[] = {{40, 30, 10, 1.0f}, {48, 48, 12, 12.0f}, {64, 20, 10, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " r" << c.radius << " f" << c.feather);
        const RoundedRectMask shape(c.width, c.height, c.radius, c.feather);
        const CornerMask corner(c.radius, c.feather);
        ASSERT_EQ(shape.Padding() + c.radius, corner.Size());
        EXPECT_EQ(shape.Width(), c.width + 2 * shape.Padding());
        // The top-left corner is the corner mask itself; the other three are its mirrors.
        for (int y = 0; y < corner.Size(); ++y) {
            for (int x = 0; x < corner.Size(); ++x) {
                EXPECT_EQ(shape.AlphaAt(x, y), corner.At(x, y)) << x << "," << y;
                EXPECT_EQ(shape.AlphaAt(shape.Width() - 1 - x, shape.Height() - 1 - y),
                          corner.At(x, y));
            }
        }
        EXPECT_EQ(shape.AlphaAt(shape.Width() / 2, shape.Height() / 2), 255);
        // Along the middle of the top edge the fade is the corner mask's straight edge.
        for (int y = 0; y < corner.Size(); ++y) {
            EXPECT_EQ(shape.AlphaAt(shape.Width() / 2, y), corner.At(corner.Size(), y)) << y;
        }
    }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(RoundedRectMaskTest, NineSlicesHoldTheWholeMasksCornersAndStraightLines) {
    struct Case {
        int width, height, radius;
        float feather;
    };
    for (const Case c :
         {Case{132, 132, 26, 1.0f}, Case{300, 90, 40, 24.0f}, Case{61, 200, 30, 7.5f}}) {
        const RoundedRectMask whole(c.width, c.height, c.radius, c.feather);
        const int k = whole.Padding() + c.radius;
        const RoundedRectMask sliced =
            RoundedRectMask::NineSliced(c.width, c.height, c.radius, c.feather, k);
        ASSERT_EQ(sliced.Width(), 2 * k + 1);
        const auto wholeIndex = [k](int i, int size) {
            return i <= k ? i : size - (2 * k + 1 - i);
        };
        for (int y = 0; y < sliced.Height(); ++y) {
            for (int x = 0; x < sliced.Width(); ++x) {
                ASSERT_EQ(sliced.AlphaAt(x, y), whole.AlphaAt(wholeIndex(x, whole.Width()),
                                                              wholeIndex(y, whole.Height())))
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
        // Every straight column is the one the slices keep, so stretching it loses nothing.
        for (int x = k; x < whole.Width() - k; ++x) {
            for (int y = 0; y < whole.Height(); ++y) {
                ASSERT_EQ(whole.AlphaAt(x, y), whole.AlphaAt(k, y)) << x << "," << y;
            }
        }
        for (int y = k; y < whole.Height() - k; ++y) {
            for (int x = 0; x < whole.Width(); ++x) {
                ASSERT_EQ(whole.AlphaAt(x, y), whole.AlphaAt(x, k)) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace Engine
