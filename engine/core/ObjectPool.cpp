#include "engine/core/ObjectPool.h"

#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/core/Assert.h"

namespace eng {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;  // larger blocks go to the heap as usual
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlabBytes = 64 * 1024;
// Slabs are cut from regions the kernel may back with huge pages. With 4 KiB pages a pass over
// thousands of objects (an unload, the exit) needs a fresh address translation every few
// objects of each kind, and past the translation caches that costs as much as the read itself.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[kClasses];
    char* regionNext = nullptr;
    char* regionEnd = nullptr;
    std::thread::id owner = std::this_thread::get_id();
};

// Never destroyed: objects living in statics may be freed after every other static is gone.
Pools& P() {
    static Pools* pools = new Pools();
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

char* NewSlab(Pools& pools) {
    if (pools.regionNext == pools.regionEnd) {
        void* region = std::aligned_alloc(kRegionBytes, kRegionBytes);
        if (!region) throw std::bad_alloc();
#if defined(__linux__)
        madvise(region, kRegionBytes, MADV_HUGEPAGE);  // only advice: small pages work as well
#endif
        pools.regionNext = static_cast<char*>(region);
        pools.regionEnd = pools.regionNext + kRegionBytes;
    }
    char* slab = pools.regionNext;
    pools.regionNext += kSlabBytes;
    return slab;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    Pools& pools = P();
    ENG_ASSERT(pools.owner == std::this_thread::get_id(), "objects are made on the main thread");
    SizeClass& c = pools.classes[ClassOf(size)];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        // The next pop reads that block's link: ask for it now, so a run of allocations (a
        // scene load over freed objects) overlaps its misses instead of taking them in turn.
        __builtin_prefetch(c.free, 1);
        return b;
    }
    const std::size_t block = (ClassOf(size) + 1) * kStep;
    if (c.next + block > c.end || !c.next) {
        // The slab's remainder is dropped; at most one block of each slab goes unused.
        c.next = NewSlab(pools);
        c.end = c.next + kSlabBytes - kSlabBytes % block;
    }
    void* p = c.next;
    c.next += block;
    return p;
}

void PoolFree(void* p, std::size_t size) {
    if (!p) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = P().classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
}

}  // namespace eng
