/*
 * Maps a Hand value onto two launchers and two on-screen buttons. Blue has its own pair, while the
 * other forms, mace and green included, go through redHand and the Red button. Shot fires,
 * ShowHand changes which hand and button are shown, and OfPlayer finds the component for callers
 * that hold no reference to it. A missing launcher is skipped.
 */
#include "game/interaction/StretchHand.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "game/core/GameManager.h"
#include "game/interaction/InputSystem.h"
#include "game/interaction/MyCharacterController.h"

namespace {

void ToggleButton(Hand hand, bool isActive) {
    if (auto* input = Vex::InputManager::InputSystem::Instance()) input->ToggleUIHand(hand, isActive);
}

// Switches a launcher on; false when it already was.
bool Activate(const eng::Ref<HandShot>& launcher) {
    // A missing launcher counts like one already on, so ShowHand returns false and leaves the
    // button alone.
    if (!launcher || launcher->gameObject().activeInHierarchy()) return false;
    launcher->gameObject().SetActive(true);
    return true;
}

}  // namespace

void StretchHand::Describe(eng::TypeBuilder<StretchHand>& t) {
    t.Field("blueHand", &StretchHand::blueHand).Required().Field("redHand", &StretchHand::redHand).Required();
}

void StretchHand::Shot(Hand which) {
    switch (which) {
        case Hand::Blue:
            if (blueHand) blueHand->Shoot();
            break;
        case Hand::Red:
        case Hand::Green:
            if (redHand) redHand->Shoot();
            break;
        case Hand::Mace:
        case Hand::NoneRight:
            break;
    }
}

bool StretchHand::ShowHand(Hand which) {
    switch (which) {
        case Hand::Blue:
            if (!Activate(blueHand)) return false;
            ToggleButton(Hand::Blue, true);
            return true;
        case Hand::Red:
            if (!Activate(redHand)) return false;
            ToggleButton(Hand::Red, true);
            return true;
        // This and the two cases below skip Activate, so their result does not depend on what was
        // active: Mace returns true on every call, Green and NoneRight return false.
        case Hand::Mace:
            if (redHand) redHand->ShowSpecialHand(Hand::Mace);
            ToggleButton(Hand::Red, true);
            return true;
        case Hand::Green:
            if (redHand) redHand->ShowSpecialHand(Hand::Green);
            ToggleButton(Hand::Red, true);
            return false;
        case Hand::NoneRight:
            if (redHand) redHand->ShowSpecialHand(Hand::NoneRight);
            ToggleButton(Hand::Red, false);
            return false;
    }
    return false;
}

StretchHand* StretchHand::OfPlayer() {
    GameManager* gm = GameManager::Instance.Get();
    // Each link of the chain may be null, and a null is passed on to the end instead of being
    // dereferenced.
    eng::KinematicCharacterMotor* character = gm ? gm->character.Get() : nullptr;
    MyCharacterController* controller = character ? character->GetComponent<MyCharacterController>() : nullptr;
    return controller ? controller->stretchHand.Get() : nullptr;
}

ENG_REGISTER_COMPONENT(StretchHand)
