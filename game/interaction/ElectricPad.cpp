/*
 * Narrows the collectable's touch to the red hand and asks the right launcher for charge before
 * going on to OnInteract. The launcher is looked up at each touch, so the pad keeps no reference
 * to it.
 */
#include "game/interaction/ElectricPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/StretchHand.h"
#include "game/interaction/Tags.h"
#include "game/ui/SoundManager.h"

void ElectricPad::Describe(eng::TypeBuilder<ElectricPad>& t) { t.Inherit<CollectableObject>(); }

HandShot* ElectricPad::RightLauncher() {
    StretchHand* hands = StretchHand::OfPlayer();
    HandShot* right = hands ? hands->redHand.Get() : nullptr;
    if (!right) eng::Log::Error("ElectricPad: no right launcher on the game manager's character");
    return right;
}

void ElectricPad::OnTriggerEnter(eng::Collider& other) {
    // The base OnTriggerEnter is not called: it would also accept the player's body.
    if (!other.CompareTag(Tags::RedHand)) return;
    HandShot* right = RightLauncher();
    if (!right || !right->HasElectric()) return;
    OnInteract();
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::ElectricDischarge);
}

ENG_REGISTER_COMPONENT(ElectricPad)
