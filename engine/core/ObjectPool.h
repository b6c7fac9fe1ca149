#pragma once
// Memory for objects and components: each size class (16-byte steps) comes from its own slabs,
// handed out in creation order, so objects of one kind made together sit together. A pass over
// many of them (a frame's behaviours, a scene's transforms, an unload) then reads memory in a
// row instead of hopping over everything else the heap held between them. Main thread only,
// like the objects themselves; freed blocks are kept for the next object of their size.
#include <cstddef>

namespace eng {

void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size);

// For the handles' shared blocks (std::allocate_shared).
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { PoolFree(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace eng
