#pragma once
// A named object in a scene: tag, layer, activation and an ordered list of components, the
// first of which is always its Transform.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return *tag_; }
    void SetTag(const std::string& t);
    bool CompareTag(const std::string& t) const { return *tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; out of range is clamped with an error line
    // Bumped by every SetLayer that changes a layer (process-wide), so a mirror of layers
    // (physics) compares them only after one changed.
    static uint64_t LayerChanges();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    // Adds a component; on an active object its Awake and OnEnable run at once.
    template <typename T, typename... A>
    T* AddComponent(A&&... args);
    // For the scene loader: adds an already built component (name from the registry).
    Component* AddComponentInstance(std::unique_ptr<Component> c, const std::string& typeName);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInParent() const;  // itself first, then up the chain (active objects only)
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // itself first, depth first
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // From the object pools, as the objects are: a pass over many objects reads their lists in a row.
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    explicit GameObject(std::string name);
    void OnParentChanged(bool wasRoot);
    void RefreshActive();
    template <typename T, typename F>
    void VisitChildren(bool includeInactive, F&& f) const;

    // Slots let every removal go without a search. objectSlot_ comes first so it packs into
    // the base's padding; layer_ is a byte so slot_ packs beside the flags: the object stays
    // as small as it was.
    int objectSlot_ = -1;  // index in the engine's object list
    std::string name_;
    const std::string* tag_;  // interned (InternName)
    uint8_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool listedRoot_ = false;  // in scene_'s root list at slot_
    int slot_ = -1;            // index among the parent's children, or in the root list
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    ComponentList components_;
};

}  // namespace eng

#include "engine/core/GameObject.inl"
