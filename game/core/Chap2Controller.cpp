#include "game/core/Chap2Controller.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/StretchHand.h"

void Chap2Controller::Describe(eng::TypeBuilder<Chap2Controller>& t) {
    t.Field("fxError", &Chap2Controller::fxError).Required();
}

void Chap2Controller::ShowError() {
    if (!fxError) return;
    StretchHand* hands = PlayerHands();
    if (hands && hands->redHand) {
        fxError->transform().SetParent(&hands->redHand->transform(), false);
        fxError->transform().SetLocalPosition({0, 0, 0});
    }
    fxError->SetActive(true);
}

void Chap2Controller::OnInitQuest(int indexQuest) {
    // The file's hands for quests 2 on end with NoneRight (and from 14 with Green, which
    // brings the right button back): the launcher comes back without its hand.
    ChapterController::OnInitQuest(indexQuest);
    if (indexQuest < kBreakQuest) {
        if (fxError) fxError->SetActive(false);
        return;
    }
    ShowError();
}

void Chap2Controller::OnQuestInteract(int indexQuest) {
    if (indexQuest == kBreakQuest) {
        // The live switch shorts the hand out mid-grab: it is gone and the launcher fires empty.
        if (StretchHand* hands = PlayerHands()) {
            hands->ShowHand(Hand::NoneRight);
            hands->Shot(Hand::Red);
        } else {
            eng::Log::Error("Chap2Controller: no player hands to break");
        }
        ShowError();
    }
    // BrokenHand and the humming at 2, the power at 1, 4 and 11, the steps at 9, the green
    // hand's hum at 14: all in the chapter file.
    ChapterController::OnQuestInteract(indexQuest);
}

ENG_REGISTER_COMPONENT(Chap2Controller)
