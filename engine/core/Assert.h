#pragma once
// Checks for programmer mistakes, not for bad data: a failed ENG_ASSERT logs where it failed,
// the condition and how to fix it, then aborts. Active in builds with TANSY_ASSERTS (Debug and
// the test build); elsewhere the condition is not evaluated.
//
//   ENG_ASSERT(index < size(), "ask count() before indexing");
#include <string_view>
#include <typeinfo>

namespace eng {

[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, std::string_view howToFix);
// A Ref of the given target type was dereferenced while empty.
[[noreturn]] void EmptyRefDereferenced(const std::type_info& target, const char* file, int line);

}  // namespace eng

#if defined(TANSY_ASSERTS) && TANSY_ASSERTS
#define ENG_ASSERT(cond, howToFix) \
    ((cond) ? static_cast<void>(0) : ::eng::AssertFailed(__FILE__, __LINE__, #cond, howToFix))
#else
#define ENG_ASSERT(cond, howToFix) static_cast<void>(0)
#endif
