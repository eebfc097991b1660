#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Coverage of the top-left quarter of a rounded rectangle, used by the pixel backends to
// draw anti-aliased corners and soft shadows from one cached texture per size.
//
// The mask is (Size() + 1) pixels square. The corner's circle centre sits at the
// bottom-right pixel; the last column and the last row hold the coverage of a straight edge
// (distance measured along one axis only), so the sides of the rectangle are drawn by
// stretching them. Coverage falls from 1 to 0 over `feather` pixels centred on the outline:
// 1 pixel gives a crisp anti-aliased edge, more gives a blur.
class CornerMask {
public:
    CornerMask(int radiusPixels, float featherPixels);

    int Size() const { return _size; }  // pixels from the circle centre to the mask's edge
    int Side() const { return _size + 1; }
    // Alpha in [0, 255] at column x, row y (row 0 at the top).
    std::uint8_t At(int x, int y) const { return _alpha[static_cast<std::size_t>(y * Side() + x)]; }
    // White RGBA8 pixels carrying the coverage in alpha, ready for a texture.
    std::vector<std::uint8_t> ToRgba() const;
    // The four corners at once, (2 Size() + 1) pixels square: this mask and its mirror
    // images around the middle row and column, which hold the straight edges. Backends draw
    // every piece of a rounded rectangle from it without flipping, which software renderers
    // do slowly.
    std::vector<std::uint8_t> FourCornersRgba() const;
    // The same pixels written into rows of `pitchBytes` from `pixels` (a texture's own, so a
    // large shadow's mask is not held twice while it goes up).
    void WriteFourCornersRgba(std::uint8_t* pixels, int pitchBytes) const;
    int FourCornersSide() const { return 2 * _size + 1; }

private:
    int _size;
    std::vector<std::uint8_t> _alpha;
};

// A whole rounded rectangle of `width` x `height` pixels, white with its coverage in alpha,
// with `Padding` pixels of room on every side for the fade outside the outline. Its corners
// match CornerMask's, so a shape drawn from either looks the same; backends keep these for
// sizes they draw again and again (a grid of equal tiles and their shadows).
class RoundedRectMask {
public:
    RoundedRectMask(int width, int height, int radiusPixels, float featherPixels);
    // Only the nine slices of that mask: a (2 k + 1) pixels square of its first k + 1 and
    // last k columns and rows (k = `sliceCorner`), which hold its corners and, in column and
    // row k, one line through its straight parts, the same all along them. A shape drawn
    // from the slices, the middle ones stretched, has the whole mask's pixels. `sliceCorner`
    // must be at least the padding plus the radius and leave a straight part.
    static RoundedRectMask NineSliced(int width, int height, int radiusPixels, float featherPixels,
                                      int sliceCorner);

    int Padding() const { return _padding; }
    // Of the pixels held, padding included (of the slices, for a nine-sliced mask).
    int Width() const { return _slice > 0 ? 2 * _slice + 1 : _width + 2 * _padding; }
    int Height() const { return _slice > 0 ? 2 * _slice + 1 : _height + 2 * _padding; }
    const std::vector<std::uint8_t>& Rgba() const { return _rgba; }
    std::uint8_t AlphaAt(int x, int y) const {
        return _rgba[static_cast<std::size_t>((y * Width() + x) * 4 + 3)];
    }

private:
    RoundedRectMask(int width, int height, int radiusPixels, float featherPixels, int sliceCorner);

    int _width;
    int _height;
    int _padding;
    int _slice = 0;  // pixels of each corner slice; 0 when the whole mask is held
    std::vector<std::uint8_t> _rgba;
};

}  // namespace Engine
