#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/HierarchyChanges.h"
#include "engine/core/ObjectNames.h"

namespace eng {
namespace {
uint64_t layerChanges = 0;

// Handlers may reparent children while the list is walked.
std::vector<Transform*> Snapshot(const Transform::ChildList& children) { return {children.begin(), children.end()}; }
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    kind_ = Kind::GameObject;
    static const std::string& untagged = InternName("Untagged");
    tag_ = &untagged;
    // The Transform and usually one more: two entries take the pools' smallest block either way.
    components_.reserve(2);
}

void GameObject::SetTag(const std::string& t) { tag_ = &InternName(t); }

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Errorf("Layer {} of '{}' is out of 0..31", layer, name_);
        layer = std::clamp(layer, 0, 31);
    }
    if (layer_ == layer) return;
    layer_ = static_cast<uint8_t>(layer);
    ++layerChanges;
}

uint64_t GameObject::LayerChanges() { return layerChanges; }

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c, const std::string& typeName) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeName_ = &InternName(typeName);
    components_.push_back(std::move(c));
    if (Engine* e = Engine::TryGet()) e->OnComponentAdded(raw);
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::OnParentChanged(bool wasRoot) {
    Engine& e = Engine::Get();
    NoteHierarchyChange();
    const bool isRoot = transform_->parent() == nullptr;
    if (wasRoot != isRoot) e.SetRoot(this, isRoot);
    e.SpareIfDetached(this);
    if (!isRoot) {
        // A child lives in its parent's scene (a child of a persistent object persists).
        Scene* s = transform_->parent()->gameObject().scene_;
        std::function<void(GameObject*)> move = [&](GameObject* g) {
            g->scene_ = s;
            for (Transform* c : g->transform().children()) move(&c->gameObject());
        };
        move(this);
    }
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* p = transform_->parent();
    const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    Engine* e = Engine::TryGet();
    if (now) {
        // Parent's behaviours wake before the children's.
        if (e) e->OnObjectActivated(this);
        for (Transform* c : Snapshot(transform_->children())) c->gameObject().RefreshActive();
    } else {
        // Children go quiet first, then the parent, mirroring activation.
        for (Transform* c : Snapshot(transform_->children())) c->gameObject().RefreshActive();
        if (e) e->OnObjectDeactivated(this);
    }
}

}  // namespace eng
