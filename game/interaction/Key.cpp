/*
 * Draws the key's code on waking unless it is fixed, and on each touch passes that code to the
 * keypad panel before showing it.
 */
#include "game/interaction/Key.h"

#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/Tags.h"
#include "game/minigames/PasswordEnterPanel.h"

void Key::Describe(eng::TypeBuilder<Key>& t) {
    t.Field("passwords", &Key::passwords).Field("isFixedPassword", &Key::isFixedPassword);
}

void Key::Awake() {
    if (isFixedPassword) return;
    passwords.assign(PasswordEnterPanel::kCodeLength, 0);
    // The upper bound is exclusive. Each index is drawn on its own, so repeats such as 4, 4, 0, 7
    // can occur.
    for (int& p : passwords) p = eng::Random::Range(0, 9);
}

void Key::SetUp_DefaultState(int, bool) {}

void Key::OnInteract() {
    IngamePanelManager* panels = IngamePanelManager::Instance();
    if (!panels) return;
    if (panels->passwordEnterPanel) panels->passwordEnterPanel->SetCurrentPassword(passwords);
    panels->ActivePasswordPanel(true);
}

void Key::OnTriggerEnter(eng::Collider& other) {
    if (Tags::IsPlayerOrHand(other)) OnInteract();
}

ENG_REGISTER_COMPONENT(Key)
