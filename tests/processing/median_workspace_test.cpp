// The median filter works in the workspace's own buffers: running it, even on
// a thread that never ran it before, allocates nothing.

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "processing/median.h"
#include "processing_fixture.h"

namespace {
thread_local bool countAllocations = false;
std::atomic<int> allocations{0};
}  // namespace

// Every allocation of this test program passes through here; only those of a
// thread that asked for it are counted.
void* operator new(std::size_t n) {
    if (countAllocations) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vesperin {
namespace {

class MedianWorkspace : public testing::ProcessingTest {};

TEST_F(MedianWorkspace, FiltersWithoutAllocatingOnAFreshThread) {
    randomImage(5);
    for (int radius = 1; radius <= 3; ++radius) {
        allocations = 0;
        std::thread([&] {
            countAllocations = true;
            adaptiveMedian(ws, radius, 6);
            countAllocations = false;
        }).join();
        EXPECT_EQ(allocations, 0) << "radius " << radius;
    }
}

}  // namespace
}  // namespace vesperin
