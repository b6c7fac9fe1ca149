#include "engine/core/Object.h"

#include "engine/core/ObjectPool.h"

namespace eng {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : life_(std::allocate_shared<char>(PoolAllocator<char>(), 0)), id_(g_nextInstanceId++) {}

void* Object::operator new(std::size_t size) { return PoolAllocate(size); }

void Object::operator delete(void* p, std::size_t size) { PoolFree(p, size); }

Object::~Object() = default;

}  // namespace eng
