#include "engine/render/corner_mask.h"

#include <algorithm>
#include <cmath>

namespace Engine {

CornerMask::CornerMask(int radiusPixels, float featherPixels) {
    const float radius = static_cast<float>(std::max(radiusPixels, 0));
    const float feather = std::max(featherPixels, 0.5f);
    _size = static_cast<int>(std::ceil(radius + feather * 0.5f));
    const int side = Side();
    _alpha.resize(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance from the pixel's centre to the circle centre; the last column and row
            // lie on the centre lines, so only one axis counts there.
            const float dx =
                std::max(0.0f, static_cast<float>(_size) - (static_cast<float>(x) + 0.5f));
            const float dy =
                std::max(0.0f, static_cast<float>(_size) - (static_cast<float>(y) + 0.5f));
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float coverage =
                std::clamp((radius + feather * 0.5f - distance) / feather, 0.0f, 1.0f);
            _alpha[static_cast<std::size_t>(y * side + x)] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
}

std::vector<std::uint8_t> CornerMask::ToRgba() const {
    std::vector<std::uint8_t> rgba(_alpha.size() * 4);
    for (std::size_t i = 0; i < _alpha.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = _alpha[i];
    }
    return rgba;
}

std::vector<std::uint8_t> CornerMask::FourCornersRgba() const {
    const int side = FourCornersSide();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4));
    WriteFourCornersRgba(rgba.data(), side * 4);
    return rgba;
}

void CornerMask::WriteFourCornersRgba(std::uint8_t* pixels, int pitchBytes) const {
    const int side = FourCornersSide();
    for (int y = 0; y < side; ++y) {
        const int my = y <= _size ? y : 2 * _size - y;
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        for (int x = 0; x < side; ++x) {
            const int mx = x <= _size ? x : 2 * _size - x;
            std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
            pixel[0] = 255;
            pixel[1] = 255;
            pixel[2] = 255;
            pixel[3] = At(mx, my);
        }
    }
}

RoundedRectMask::RoundedRectMask(int width, int height, int radiusPixels, float featherPixels)
    : RoundedRectMask(width, height, radiusPixels, featherPixels, 0) {}

RoundedRectMask RoundedRectMask::NineSliced(int width, int height, int radiusPixels,
                                            float featherPixels, int sliceCorner) {
    return RoundedRectMask(width, height, radiusPixels, featherPixels, std::max(sliceCorner, 1));
}

RoundedRectMask::RoundedRectMask(int width, int height, int radiusPixels, float featherPixels,
                                 int sliceCorner)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _slice(sliceCorner) {
    const float feather = std::max(featherPixels, 0.5f);
    const float radius =
        static_cast<float>(std::clamp(radiusPixels, 0, std::min(_width, _height) / 2));
    _padding = static_cast<int>(std::ceil(feather * 0.5f));
    const int fullWidth = _width + 2 * _padding;
    const int fullHeight = _height + 2 * _padding;
    const int w = Width();
    const int h = Height();
    _rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
    // Column or row i of the pixels held is this column or row of the whole mask.
    const auto whole = [this](int i, int size) {
        return _slice == 0 || i <= _slice ? i : size - (2 * _slice + 1 - i);
    };
    // Distance outside the rounded outline, measured from the rectangle's middle; the same
    // coverage rule as CornerMask.
    const float halfWidth = static_cast<float>(_width) * 0.5f;
    const float halfHeight = static_cast<float>(_height) * 0.5f;
    for (int y = 0; y < h; ++y) {
        const int wholeY = whole(y, fullHeight);
        const float py = std::abs(static_cast<float>(wholeY - _padding) + 0.5f - halfHeight) -
                         (halfHeight - radius);
        for (int x = 0; x < w; ++x) {
            const int wholeX = whole(x, fullWidth);
            const float px = std::abs(static_cast<float>(wholeX - _padding) + 0.5f - halfWidth) -
                             (halfWidth - radius);
            const float outside = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) +
                                            std::max(py, 0.0f) * std::max(py, 0.0f)) +
                                  std::min(std::max(px, py), 0.0f) - radius;
            const float coverage = std::clamp((feather * 0.5f - outside) / feather, 0.0f, 1.0f);
            _rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
}

}  // namespace Engine
