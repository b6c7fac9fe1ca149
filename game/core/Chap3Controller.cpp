#include "game/core/Chap3Controller.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Fuzzle.h"
#include "game/interaction/StretchHand.h"
#include "game/ui/SoundManager.h"

namespace {
const int kRun = eng::Animator::StringToHash("Run");
}

void Chap3Controller::Describe(eng::TypeBuilder<Chap3Controller>& t) {
    t.Field("lanky", &Chap3Controller::lanky)
        .Required()
        .Field("lankyPosition", &Chap3Controller::lankyPosition)
        .Required();
}

void Chap3Controller::SetAwake(bool awake) {
    if (!lanky) {
        eng::Log::Error("Chap3Controller: no chaser to wake or put to sleep");
        return;
    }
    lanky->SetEnabled(awake);
    if (lanky->animator) {
        lanky->animator->SetEnabled(awake);
        lanky->animator->SetBool(kRun, awake);
    }
    if (lanky->collider) lanky->collider->SetEnabled(awake);
}

void Chap3Controller::SetShown(bool shown) {
    if (lanky) lanky->gameObject().SetActive(shown);
}

void Chap3Controller::ChaseStart() {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->Play_BGAudio(AudioKey::Bg_High);
        sound->Play_SFXAudio(AudioKey::Alert);
        sound->Play_SFXAudio(AudioKey::LankyStartChase);
        sound->Play_Vibrate(VibrationType::light);
    }
    if (lanky && lankyPosition) lanky->TransportTo(lankyPosition->position(), lankyPosition->rotation());
}

void Chap3Controller::OnInitQuest(int indexQuest) {
    // The file's hands end with NoneRight, and for quests 1 to 3 with Green, which brings the
    // right button back.
    ChapterController::OnInitQuest(indexQuest);
    if (indexQuest < kChaseQuest) {
        SetAwake(false);
        return;
    }
    ChaseStart();
    if (indexQuest == kChaseQuest) SetShown(true);
    SetAwake(true);
}

void Chap3Controller::OnQuestInteract(int indexQuest) {
    // A revive on the stairs finds the cell empty: the sleeper is not seen again until the chase.
    if (indexQuest == 0) SetShown(false);
    // The green hand (with the right button) is lent here; the lending machine's cable reaches
    // no further than the freezer hall door.
    if (indexQuest == kLendQuest || indexQuest == kReturnQuest)
        if (StretchHand* hands = PlayerHands())
            hands->ShowHand(indexQuest == kLendQuest ? Hand::Green : Hand::NoneRight);
    if (indexQuest == kChaseQuest) {
        ChaseStart();
        SetAwake(true);
        SetShown(true);
    }
    ChapterController::OnQuestInteract(indexQuest);
}

ENG_REGISTER_COMPONENT(Chap3Controller)
