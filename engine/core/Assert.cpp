/*
 * Ends the program on a failed check: one formatted message goes to the log and to stderr, then
 * the process aborts. A dereferenced empty Ref takes the same path, after its target type has been
 * turned into a readable name.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <typeindex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

void AssertFailed(const char* file, int line, const char* condition, std::string_view howToFix) {
    const std::string text = fmt::format("{}:{}: assertion failed: {}: {}", file, line, condition, howToFix);
    Log::Error(text);
    // Straight to stderr as well: no sink may be attached, and abort flushes nothing.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

void EmptyRefDereferenced(const std::type_info& target, const char* file, int line) {
    // An unregistered type falls back to its demangled short name, so eng::Foo still reads as Foo.
    const std::string type = Engine::TypeNameOf(std::type_index(target));
    const std::string condition = "Ref<" + type + "> is set";
    AssertFailed(file, line, condition.c_str(),
                 "the " + type +
                     " it names is unset or destroyed; set the field in the scene, or test the Ref "
                     "before using it");
}

}  // namespace eng
