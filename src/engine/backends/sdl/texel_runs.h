#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// A large picture's rows as runs, for copies that skip what needs no reading: stretches of
// transparent texels are left out (they leave the target as it is), long stretches of one
// texel repeated are kept as that texel, and the rest as "mixed" runs whose texels are read
// from the picture. A landscape of flat colours or a few translucent rays over a full screen
// is mostly the first two, so a copy touches a fraction of the picture's memory.
class TexelRuns {
public:
    struct Run {
        std::uint16_t start = 0;
        std::uint16_t length = 0;
        bool uniform = false;  // every texel of the run is the one at `start`
    };

    // The runs of RGBA32 texels (`pitch` texels a row), or null when the picture has too many
    // short runs for them to save anything.
    static std::unique_ptr<TexelRuns> Of(const std::uint32_t* texels, int pitch, int width,
                                         int height);

    std::span<const Run> Row(int y) const;

private:
    std::vector<Run> _runs;
    std::vector<std::uint32_t> _rowStarts;  // index of each row's first run, and the end
};

}  // namespace Engine
