/*
 * Collects hooks in a list built on first use, since ENG_STARTUP_HOOK registers them during static
 * initialisation, and calls them in the order they were registered.
 */
#include "engine/core/Startup.h"

#include <utility>
#include <vector>

namespace eng {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& Hooks() {
    static std::vector<std::pair<std::string, std::function<void()>>> hooks;
    return hooks;
}
}  // namespace

bool Startup::Register(const std::string& name, std::function<void()> hook) {
    Hooks().emplace_back(name, std::move(hook));
    return true;
}

void Startup::RunAll() {
    for (auto& [name, hook] : Hooks()) hook();
}

}  // namespace eng
