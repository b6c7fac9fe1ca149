#pragma once
// Template bodies of GameObject and Component; included from GameObject.h.
#include "engine/core/Engine.h"

namespace eng {

template <typename T, typename... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>)
        static_cast<Behaviour*>(raw)->callbacks_ = Behaviour::CallbacksOf<T>();
    AddComponentInstance(std::move(c), Engine::TypeNameOf<T>());
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject().activeInHierarchy())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <typename T, typename F>
void GameObject::VisitChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (Transform* child : transform_->children()) child->gameObject().VisitChildren<T>(includeInactive, f);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(includeInactive, [&](const GameObject& go) {
        if (!found) found = go.GetComponent<T>();
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitChildren<T>(includeInactive, [&](const GameObject& go) {
        for (T* c : go.GetComponents<T>()) out.push_back(c);
    });
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace eng

namespace eng {

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : objects_) {
        if (!go || go->IsDestroying()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) {
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    if (!includeInactive && !static_cast<Behaviour*>(t)->enabled()) continue;
                }
                return t;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
        if (!go || go->IsDestroying()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    return out;
}

}  // namespace eng
