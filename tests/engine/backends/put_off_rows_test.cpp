#include "engine/backends/sdl/put_off_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace Engine {
namespace {

// Rows drawn with their colour put off must end as the same rows drawn straight away: random
// runs of blends (which read what is under them) and outright replacements at any place and
// width, more separate parts on a row than it keeps spans for, and rows put to a new colour in
// the middle of it all.
TEST(PutOffRowsTest, RowsEndAsTheRowsDrawnStraightAway) {
    constexpr int width = 61;
    constexpr int height = 3;
    constexpr std::uint32_t background = 0xff102030u;
    std::mt19937 random(12345);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int run = 0; run < 3000; ++run) {
        std::vector<std::uint32_t> straight(width * height, background);
        std::vector<std::uint32_t> putOff(width * height, 0xdeadbeefu);  // stale pixels
        PutOffRows rows;
        rows.Reset(width, height, background);
        const int steps = pick(1, 14);
        for (int step = 0; step < steps; ++step) {
            const int y = pick(0, height - 1);
            std::uint32_t* row = putOff.data() + y * width;
            std::uint32_t* reference = straight.data() + y * width;
            const int kind = pick(0, 9);
            if (kind == 0) {
                const auto colour = static_cast<std::uint32_t>(0xff000000u | pick(1, 0xffffff));
                rows.Put(y, 1, colour);
                std::fill_n(reference, width, colour);
                continue;
            }
            const int first = pick(-3, width - 1);
            const int count = pick(1, 20);
            const int from = std::max(first, 0);
            const int to = std::min(first + count, width);
            if (kind <= 4) {
                // A blend: the new pixel depends on the old one.
                rows.Ready(row, y, first, count);
                for (int x = from; x < to; ++x) {
                    row[x] = row[x] * 3u + static_cast<std::uint32_t>(step);
                    reference[x] = reference[x] * 3u + static_cast<std::uint32_t>(step);
                }
            } else {
                rows.Replace(row, y, first, count);
                for (int x = from; x < to; ++x) {
                    row[x] = reference[x] = 0xff000000u | static_cast<std::uint32_t>(step * 77);
                }
            }
        }
        for (int y = 0; y < height; ++y) {
            rows.Finish(putOff.data() + y * width, y);
            EXPECT_FALSE(rows.IsWaiting(y));
        }
        ASSERT_EQ(putOff, straight) << "run " << run;
    }
}

// A row entirely replaced piece by piece waits for nothing more, and finishing it writes no
// pixel: the stale ones stand for nothing once replaced.
TEST(PutOffRowsTest, ARowReplacedWholeIsNotWrittenAgain) {
    constexpr int width = 40;
    std::vector<std::uint32_t> row(width, 7u);
    PutOffRows rows;
    rows.Reset(width, 1, 0xffffffffu);
    rows.Replace(row.data(), 0, 25, 15);
    rows.Replace(row.data(), 0, 0, 10);
    EXPECT_TRUE(rows.IsWaiting(0));
    EXPECT_EQ(row, std::vector<std::uint32_t>(width, 7u));  // nothing written under them
    rows.Replace(row.data(), 0, 10, 15);
    EXPECT_FALSE(rows.IsWaiting(0));
    rows.Finish(row.data(), 0);
    EXPECT_EQ(row, std::vector<std::uint32_t>(width, 7u));
}

}  // namespace
}  // namespace Engine
