#include "engine/core/ObjectPool.h"

#include <new>
#include <thread>
#include <vector>

#include "engine/core/Assert.h"

namespace eng {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;  // larger blocks go to the heap as usual
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlabBytes = 64 * 1024;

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
    std::thread::id owner = std::this_thread::get_id();
};

// Never destroyed: objects living in statics may be freed after every other static is gone.
Pools& P() {
    static Pools* pools = new Pools();
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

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
        c.next = static_cast<char*>(::operator new(kSlabBytes));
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
