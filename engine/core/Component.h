#pragma once
// Components and behaviours. A behaviour receives the lifecycle calls; which of Update,
// FixedUpdate and LateUpdate it overrides is found at compile time when it is added, so the
// engine only walks the lists that matter.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct RoutineRecord;
class Routine;

class Component : public Object {
public:
    Component() { kind_ = Kind::Component; }
    ~Component() override;
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The registered type name ("" for a type that was never registered).
    const std::string& TypeName() const { return *typeName_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    const std::string* typeName_ = &NoTypeName();
    static const std::string& NoTypeName();
};

enum CallbackMask : unsigned {
    kCallUpdate = 1u << 0,
    kCallFixedUpdate = 1u << 1,
    kCallLateUpdate = 1u << 2,
};

using RoutineId = uint64_t;

class Behaviour : public Component {
public:
    Behaviour() { kind_ = Kind::Behaviour; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Timed routines belong to their behaviour: they end when it is destroyed or its object
    // is deactivated. A routine runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    // The application was paused (true) or resumed (false); once per change, between frames.
    virtual void OnApplicationPause(bool /*paused*/) {}

    template <typename T>
    static unsigned CallbacksOf();

private:
    friend class Engine;
    friend class GameObject;
    friend class TypeRegistry;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable has run and OnDisable not since
    unsigned callbacks_ = kCallUpdate | kCallFixedUpdate | kCallLateUpdate;
    int listIndex_[3] = {-1, -1, -1};
    int startIndex_ = -1;  // slot in the engine's pending-start list
};

template <typename T>
unsigned Behaviour::CallbacksOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kCallLateUpdate;
    return m;
}

}  // namespace eng
