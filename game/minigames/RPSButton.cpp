/*
 * Turns a hand's touch into a choice on the owning machine, and animates the button's local
 * height. The button stays down after a hit until the machine calls ResetAnim at the end of the
 * round.
 */
#include "game/minigames/RPSButton.h"

#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"
#include "game/minigames/RPSComputer.h"
#include "game/ui/SoundManager.h"

void RPSButton::Describe(eng::TypeBuilder<RPSButton>& t) {
    t.Field("_owner", &RPSButton::_owner).Field("_index", &RPSButton::_index);
}

void RPSButton::Init(RPSComputer* owner, int index) {
    _owner = owner;
    _index = index;
}

void RPSButton::ResetAnim() { MoveTo(kUpHeight); }

void RPSButton::OnTriggerEnter(eng::Collider& other) {
    // A hit during a running round is dropped before the button moves, so only the chosen button
    // looks pressed.
    if (!Tags::IsHand(other) || !_owner || _owner->isLoadingResult) return;
    MoveTo(kPressedHeight);
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Switch);
    _owner->Choose(_index);
}

void RPSButton::MoveTo(float height) {
    eng::Vec3 p = transform().localPosition();
    p.y = height;
    // A press can come while the button is still rising, so the old move is stopped first.
    eng::Tween::Kill(&transform());
    eng::Tween::LocalMove(&transform(), p, kMoveSeconds).SetEase(eng::Ease::Linear);
}

ENG_REGISTER_COMPONENT(RPSButton)
