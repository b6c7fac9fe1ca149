#include "game/core/Chap1Controller.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/interaction/InputSystem.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/StretchHand.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/SoundManager.h"

namespace {

StretchHand* PlayerHands() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->character) return nullptr;
    auto* controller = gm->character->GetComponent<MyCharacterController>();
    return controller ? controller->stretchHand.Get() : nullptr;
}

}  // namespace

void Chap1Controller::OnInitQuest(int indexQuest) {
    if (auto* input = Vex::InputManager::InputSystem::Instance()) {
        input->ToggleUIHand(Hand::Blue, true);
        input->ToggleUIHand(Hand::Red, true);
    }
    if (StretchHand* hands = PlayerHands()) {
        hands->ShowHand(Hand::Blue);
        hands->ShowHand(Hand::Red);
    }
    if (indexQuest == 0 && SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::FindNewPlayMate);
}

void Chap1Controller::OnQuestInteract(int indexQuest) {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        if (indexQuest == 1 || indexQuest == 5 || indexQuest == 8) sound->Play_SFXAudio(AudioKey::FootSound, 5);
        if (indexQuest == 7) {
            sound->Play_SFXAudio(AudioKey::ElectricOn);
            sound->Play_Vibrate(VibrationType::heavy);
        }
        if (indexQuest == 12) sound->Play_Vibrate(VibrationType::light);
    }
    if (std::find(_questContainsAds.begin(), _questContainsAds.end(), indexQuest) == _questContainsAds.end()) return;
    if (auto* ads = Orbis::Ads::AdsManager::Instance())
        ads->ShowInterstitialAd(nullptr, nullptr, GameManager::Instance ? GameManager::Instance->GetCurrentLevel() : 0,
                                Orbis::LevelDifficulty::Normal, Constant::AdsTracking_ClearQuest);
}

ENG_REGISTER_COMPONENT(Chap1Controller)
