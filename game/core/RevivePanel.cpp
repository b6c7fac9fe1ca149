/*
 * Runs the choice offered at death: enabling the panel stops the clock and frees the pointer, and
 * disabling it undoes both. Revive waits for the ad's answer, and the reward callback announces
 * the revive, resets the quest and hides the panel. Quit and a failed ad both go through GoHome,
 * which asks for the home scene and then tells the OnNoRevive listeners.
 */
#include "game/core/RevivePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/services/ads/AdsManager.h"

namespace {
int CurrentLevel() { return GameManager::Instance ? GameManager::Instance->GetCurrentLevel() : 0; }
}  // namespace

void RevivePanel::Describe(eng::TypeBuilder<RevivePanel>& t) {
    t.Field("textTime", &RevivePanel::textTime)
        .Field("reviveButton", &RevivePanel::reviveButton)
        .Field("quitButton", &RevivePanel::quitButton);
}

void RevivePanel::Awake() {
    // Registered with this as owner, the key by which OnDestroy takes the handlers off again.
    if (reviveButton) reviveButton->onClick.Add([this] { Revive(); }, this);
    if (quitButton) quitButton->onClick.Add([this] { Quit(); }, this);
}

void RevivePanel::OnDestroy() {
    if (reviveButton) reviveButton->onClick.RemoveOwner(this);
    if (quitButton) quitButton->onClick.RemoveOwner(this);
}

// Everything on the scaled clock stops while the player decides, the chaser included.
void RevivePanel::OnEnable() {
    eng::Time::SetTimeScale(0);
    eng::Input::HoldCursorFree(this, true);  // the buttons need the pointer
}

void RevivePanel::OnDisable() {
    // Sets the scale to 1 whatever it was before the panel opened.
    eng::Time::SetTimeScale(1);
    eng::Input::HoldCursorFree(this, false);
}

void RevivePanel::Revive() {
    auto* ads = Orbis::Ads::AdsManager::Instance();
    if (!ads) {
        eng::Log::Error("RevivePanel: no ads manager; the revive ad cannot be shown");
        return;
    }
    // The answer comes frames after the ad closed; the scene may be gone by then.
    eng::Ref<RevivePanel> self(this);
    ads->ShowRewardedAd(
        [self] {
            // Hide comes last because disabling the panel restarts the clock, and the quest should
            // be reset by then. The first two steps do not use the panel, so they run even when it
            // is gone.
            RevivePanel::OnRevive.Invoke();
            if (GameManager::Instance) GameManager::Instance->ResetCurrentQuest();
            if (self) self->Hide();
        },
        [self] {
            if (self) self->GoHome();
        },
        CurrentLevel(), Orbis::LevelDifficulty::Normal, Constant::AdsTracking_Revive);
}

void RevivePanel::Quit() {
    eng::Log::Info("Go homeeeeeeeeeee");
    // The ad gets no callbacks, so leaving does not depend on how it ends.
    if (auto* ads = Orbis::Ads::AdsManager::Instance())
        ads->ShowInterstitialAd(nullptr, nullptr, CurrentLevel(), Orbis::LevelDifficulty::Normal,
                                Constant::AdsTracking_LoseChapter);
    GoHome();
    Hide();
}

void RevivePanel::GoHome() {
    eng::SceneManager::LoadScene("Home");
    OnNoRevive.Invoke();
}

void RevivePanel::Hide() { gameObject().SetActive(false); }

ENG_REGISTER_COMPONENT(RevivePanel)
