#include "engine/core/Object.h"

namespace eng {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<char>(0)), id_(g_nextInstanceId++) {}

Object::~Object() = default;

}  // namespace eng
