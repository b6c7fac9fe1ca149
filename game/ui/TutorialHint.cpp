/*
 * Hides its own object once either enabled condition is met. Update polls both each frame;
 * switching the object off ends the polling, and OnEnable clears the start point so that a hint
 * shown again measures afresh.
 */
#include "game/ui/TutorialHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "game/core/GameManager.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/StretchHand.h"

namespace {

// Null while there is no game manager or it has no character; Update then skips the walking test
// for that frame.
eng::Transform* Player() {
    GameManager* gm = GameManager::Instance.Get();
    eng::KinematicCharacterMotor* motor = gm ? gm->character.Get() : nullptr;
    return motor ? &motor->transform() : nullptr;
}

}  // namespace

void TutorialHint::Describe(eng::TypeBuilder<TutorialHint>& t) {
    t.Field("hideAfterWalking", &TutorialHint::hideAfterWalking).Field("hideOnHandShot", &TutorialHint::hideOnHandShot);
}

void TutorialHint::OnEnable() { hasStart_ = false; }

void TutorialHint::Update() {
    bool done = false;
    if (hideAfterWalking > 0) {
        if (eng::Transform* player = Player()) {
            // Measured from the first frame it is up, after the chapter has placed the player.
            if (!hasStart_) {
                start_ = player->position();
                hasStart_ = true;
            }
            // Straight-line distance from the start, not path length, so walking in a circle adds
            // nothing. With a limit of 3, a move of (2, 5, 1) counts as about 2.24 and the hint
            // stays.
            eng::Vec3 moved = player->position() - start_;
            moved.y = 0;  // a fall or a jump teaches nothing about walking
            done = glm::length(moved) >= hideAfterWalking;
        }
    }
    if (hideOnHandShot && !done) {
        if (StretchHand* hands = StretchHand::OfPlayer())
            for (const eng::Ref<HandShot>& hand : {hands->blueHand, hands->redHand})
                if (hand && hand->IsShot()) done = true;
    }
    if (done) gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(TutorialHint)
