/*
 * Moves one monster between its home and the rim with tweens, and turns trigger contacts into
 * calls on its owner. The game sends it out, a hand leaving its trigger sends it back and reports
 * a hit, and time added up in physics steps while it touches the border reports a loss.
 */
#include "game/minigames/FuzzleInHole.h"

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"
#include "game/minigames/FuzzleHoleGame.h"
#include "game/ui/SoundManager.h"

void FuzzleInHole::Describe(eng::TypeBuilder<FuzzleInHole>& t) {
    t.Field("endPos", &FuzzleInHole::endPos).Required().Field("owner", &FuzzleInHole::owner);
}

void FuzzleInHole::Awake() { RememberHome(); }

void FuzzleInHole::RememberHome() {
    // Home is recorded once. A later call may come in mid-slide, and would otherwise take that
    // spot as home.
    if (homeKnown_) return;
    originalPos = transform().position();
    homeKnown_ = true;
}

void FuzzleInHole::MoveForward() {
    if (!endPos) return;
    RememberHome();  // the game may send a monster before it has woken
    eng::Tween::Kill(&transform());
    eng::Tween::Move(&transform(), endPos->position(), kSlideOutSeconds);
}

void FuzzleInHole::MoveToOriginal() {
    eng::Tween::Kill(&transform());
    isPushed_ = false;
    transform().SetPosition(originalPos);
}

void FuzzleInHole::FixedUpdate() {
    if (rimContacts_ <= 0) return;
    timeWaiting += eng::Time::fixedDeltaTime();
    if (timeWaiting >= TIME_WAITING_TO_HIT && owner) owner->UpdateOutFuzzle();
}

void FuzzleInHole::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag(Tags::Border)) ++rimContacts_;
}

void FuzzleInHole::OnTriggerExit(eng::Collider& other) {
    if (other.CompareTag(Tags::Border)) {
        // An exit without a counted enter must not push the count below zero, or the next real
        // contact would go unnoticed.
        if (rimContacts_ > 0) --rimContacts_;
        timeWaiting = 0;
        return;
    }
    // A hit is a hand that has passed through the monster, whether it was out or not.
    if (!Tags::IsHand(other)) return;
    RememberHome();
    isPushed_ = true;
    // The slide out is stopped first, so that two tweens do not pull on the same position.
    eng::Tween::Kill(&transform());
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Ting);
    eng::Tween::Move(&transform(), originalPos, kKnockBackSeconds).OnComplete([this] { isPushed_ = false; });
    if (owner) owner->UpdateSuccessPress();
}

ENG_REGISTER_COMPONENT(FuzzleInHole)
