#include "platform/memory/allocator_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {
namespace {

// Only the GNU C library takes the policy; elsewhere the allocator keeps its own rules.
#if defined(__GLIBC__)

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool SanitizerAllocator = true;
#else
constexpr bool SanitizerAllocator = false;
#endif
#else
constexpr bool SanitizerAllocator = false;
#endif

// Where the blocks go, so the compiler keeps every allocation of the test.
void* volatile sink = nullptr;

void* Touched(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    sink = block;
    return block;
}

// A block of a picture's size, made after a larger one was freed, still gets pages of its own,
// which go back to the system when it is freed, instead of a place in the heap.
TEST(AllocatorPolicyTest, APictureSizedBlockIsMappedApartEvenAfterALargerOneWasFreed) {
    if (SanitizerAllocator) {
        GTEST_SKIP() << "the sanitizer's allocator has its own rules";
    }
    ASSERT_TRUE(AllocatorPolicy::MapLargeBlocksApart());
    // Left to itself, the C library would take the size of this one as its new limit.
    std::free(Touched(8u << 20));
    const std::size_t mappedBefore = mallinfo2().hblks;
    void* picture = Touched(AllocatorPolicy::LargeBlockBytes * 8);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(picture);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    // Small blocks stay in the heap.
    void* small = Touched(AllocatorPolicy::LargeBlockBytes / 4);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    std::free(small);
}
#endif

}  // namespace
}  // namespace Platform
