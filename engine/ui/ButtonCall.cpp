/*
 * Connects the onClick of the Button on the same object to a method looked up by name in the type
 * registry. The listener exists only while this component is enabled. A click runs Call, which
 * reads target and method at that moment, so changing either needs no new binding.
 */
#include "engine/ui/ButtonCall.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace eng {

int CallMethod(GameObject& target, const std::string& method) {
    // Copied first: the method may add or remove components.
    std::vector<Ref<Component>> components;
    for (const auto& c : target.components()) components.emplace_back(c.get());
    int called = 0;
    for (const auto& ref : components) {
        Component* c = ref.Get();
        // Looked up afresh on each turn, since a method called earlier in the loop may have
        // destroyed this component.
        if (!c || c->TypeName().empty()) continue;
        // A component that is not a Behaviour skips this test and goes on to the lookup.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        const TypeInfo* info = TypeRegistry::Find(c->TypeName());
        const MethodInfo* m = info && info->fields ? info->fields->FindMethod(method) : nullptr;
        if (!m) continue;
        m->call(c, MethodArg{});
        ++called;
    }
    return called;
}

void ButtonCall::Describe(TypeBuilder<ButtonCall>& t) {
    t.Field("target", &ButtonCall::target).Required().Field("method", &ButtonCall::method);
}

bool ButtonCall::Call() {
    GameObject* go = target.Get();
    if (go && CallMethod(*go, method) > 0) return true;
    Log::Errorf("ButtonCall on '{}': no behaviour on '{}' has a method '{}'", gameObject().name(),
                go ? go->name() : std::string("(none)"), method);
    return false;
}

void ButtonCall::OnEnable() {
    // The lambda holds a raw this, so it is added with this as owner for OnDisable to remove.
    if (auto* b = GetComponent<Button>()) b->onClick.Add([this] { Call(); }, this);
}

void ButtonCall::OnDisable() {
    if (auto* b = GetComponent<Button>()) b->onClick.RemoveOwner(this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::ButtonCall)
