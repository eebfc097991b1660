#pragma once

#include <cstddef>

namespace Platform {

// How the C library's allocator gives memory back to the system. Pictures, glyph pages and the
// screen surface are blocks of hundreds of kilobytes to megabytes that come and go with the
// screens; kept in the heap, the freed ones stay resident as holes between live blocks.
class AllocatorPolicy {
public:
    // Blocks from this size up get pages of their own.
    static constexpr std::size_t LargeBlockBytes = 128 * 1024;

    // Puts every block of LargeBlockBytes or more in pages of its own, handed back to the
    // system when it is freed. The C library would otherwise raise that limit to the size of
    // each such block freed (up to 32 MiB), after which pictures and pages come from the heap.
    // Call it at start-up, before other threads run. False where the allocator offers no such
    // setting (it then does what it does by default).
    static bool MapLargeBlocksApart();
};

}  // namespace Platform
