#pragma once
// Code that runs once per start, after the engine exists and before the first scene loads
// (the game's services register theirs here).
#include <functional>
#include <string>

namespace eng {

class Startup {
public:
    static bool Register(const std::string& name, std::function<void()> hook);
    static void RunAll();
};

}  // namespace eng

#define ENG_STARTUP_HOOK(NAME, FN) \
    static const bool ENG_STARTUP_CONCAT(eng_startup_, __COUNTER__) = ::eng::Startup::Register(NAME, FN);
#define ENG_STARTUP_CONCAT_INNER(a, b) a##b
#define ENG_STARTUP_CONCAT(a, b) ENG_STARTUP_CONCAT_INNER(a, b)
