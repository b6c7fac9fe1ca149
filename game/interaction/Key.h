#pragma once
// The prop that reveals a door's colour code: touched by the player or a hand, it hands its
// code to the keypad and shows the code display. Every touch shows it again. No quest owns it;
// the escape quest reads its code when the player reaches the locked exit.
#include <vector>

#include "engine/data/Json.h"
#include "game/interaction/IPasswordKey.h"

namespace eng {
class Collider;
}

class Key : public IPasswordKey {
public:
    std::vector<int> passwords{0, 1, 2, 3};  // four keypad indices, 0..8
    bool isFixedPassword = false;            // false: a new code is drawn when the key first wakes

    static void Describe(eng::TypeBuilder<Key>& t);

    std::vector<int> GetPassword() const override { return passwords; }
    using IInteractableObject::SetUp_DefaultState;
    void SetUp_DefaultState(int index, bool defaultState) override;
    void OnInteract() override;
    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
