#include "engine/core/Object.h"

#include <new>

#include "engine/core/ObjectPool.h"

namespace eng {
namespace {
uint64_t g_nextInstanceId = 1;
}

LifeBlock* LifeBlock::Make() { return new (PoolAllocate(sizeof(LifeBlock))) LifeBlock{1, true}; }

void LifeBlock::Free() { PoolFree(this, sizeof(LifeBlock)); }

Object::Object() : life_(LifeBlock::Make()), id_(g_nextInstanceId++) {}

void* Object::operator new(std::size_t size) { return PoolAllocate(size); }

void Object::operator delete(void* p, std::size_t size) { PoolFree(p, size); }

Object::~Object() {
    // Last of the destructors: handles read empty only once every part of the object is gone.
    life_->alive = false;
    life_->Release();
}

}  // namespace eng
