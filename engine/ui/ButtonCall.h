#pragma once
// Binds a button to a method by name from data: each click calls `method` (one registered
// with TypeBuilder::Method and taking no argument) on every enabled behaviour of `target`
// that has it, so a prefab can wire a button to a panel in another prefab or scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

class GameObject;

class ButtonCall : public Behaviour {
public:
    Ref<GameObject> target;
    std::string method;

    static void Describe(TypeBuilder<ButtonCall>& t);

    // Calls the method now; false (with an error line) when no behaviour of the target has it.
    bool Call();

    void OnEnable() override;
    void OnDisable() override;
};

// Calls a no-argument method registered by name on the enabled behaviours of `target`.
// Returns how many behaviours were called.
int CallMethod(GameObject& target, const std::string& method);

}  // namespace eng
