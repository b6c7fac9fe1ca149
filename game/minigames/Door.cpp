#include "game/minigames/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"
#include "game/ui/SoundManager.h"

void Door::Describe(eng::TypeBuilder<Door>& t) {
    t.Field("needPassword", &Door::needPassword)
        .Field("leaf", &Door::leaf)
        .Required()
        .Field("openAngles", &Door::openAngles)
        .Field("openDuration", &Door::openDuration)
        .Field("doorCollider", &Door::doorCollider);
}

void Door::Awake() { RememberClosedPose(); }

void Door::RememberClosedPose() {
    if (leaf && !closedKnown_) {
        closedRotation_ = leaf->localRotation();
        closedKnown_ = true;
    }
}

void Door::OnRestored(bool done) {
    if (!done) return;
    // Open from the first frame: a leaf swinging open under a player who resumes right behind
    // the door would sweep them out of the doorway.
    if (leaf) {
        RememberClosedPose();
        eng::Tween::Kill(leaf.Get());
        leaf->SetLocalRotation(closedRotation_ * eng::math::FromEulerDegrees(openAngles));
    }
    if (doorCollider) doorCollider->SetEnabled(false);
}

void Door::OnInteract() {
    if (!AcceptsInteraction()) return;
    if (needPassword) {
        // A quest that answers the report by interacting with the door again while the code
        // is still asked for would go round for ever; one report per interaction.
        if (reporting_) return;
        reporting_ = true;
        ReportStep();
        reporting_ = false;
        return;
    }
    OpenDoor();
}

void Door::UnlockPasword() {
    needPassword = false;
    OnInteract();
}

void Door::OnTriggerEnter(eng::Collider& other) {
    // Only a locked door reacts to the player; an unlocked one waits for its quest.
    if (other.CompareTag(Tags::Player) && needPassword) OnInteract();
}

void Door::OpenDoor() {
    SwingLeaf(true);
    StartRoutine(ActualOpenIE());
}

eng::Routine Door::ActualOpenIE() {
    co_await eng::Seconds{0.3f};
    const bool blocking = !doorCollider || doorCollider->enabled();
    if (blocking && !_state) {
        if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Door_Open);
        _state = true;
    }
    if (doorCollider) doorCollider->SetEnabled(false);
}

void Door::CloseDoor() {
    SwingLeaf(false);
    if (doorCollider) doorCollider->SetEnabled(true);
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Door_Close);
}

void Door::SwingLeaf(bool open) {
    if (!leaf) return;
    RememberClosedPose();  // a quest may open the door before the door has woken
    const eng::Quat target = open ? closedRotation_ * eng::math::FromEulerDegrees(openAngles) : closedRotation_;
    eng::Tween::Kill(leaf.Get());
    eng::Tween::LocalRotate(leaf.Get(), eng::math::ToEulerDegrees(target), openDuration);
}

ENG_REGISTER_COMPONENT(Door)
