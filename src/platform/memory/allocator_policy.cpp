#include "platform/memory/allocator_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

bool AllocatorPolicy::MapLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting the threshold also stops the C library from moving it.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(LargeBlockBytes)) == 1;
#else
    return false;
#endif
}

}  // namespace Platform
