#pragma once
// Template bodies of Engine; included from Engine.h.
#include <algorithm>

namespace eng {

template <typename T>
std::string Engine::TypeNameOf() {
    return TypeNameOf(std::type_index(typeid(T)));
}

template <typename T, typename... A>
T* Engine::AddSubsystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    subsystemByType_[std::type_index(typeid(T))] = raw;
    subsystems_.push_back(std::move(s));
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    return raw;
}

template <typename T>
T* Engine::GetSubsystem() const {
    auto it = subsystemByType_.find(std::type_index(typeid(T)));
    return it == subsystemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace eng
