/*
 * Shows the price of one chapter and turns the player's choice into a purchase, an ad or a scene
 * change. Open stores the stage and calls UpdateQuantity, which reads the toy count and the price
 * and decides which buttons appear; a purchase and an ad reward both come back through it so the
 * panel matches the saved data. The button handlers are added in Awake and removed in OnDestroy,
 * with the panel itself as their owner key. The stage is zero-based throughout and gets one added
 * where it is written out.
 */
#include "game/ui/OpenChapterPanel.h"

#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"
#include "game/services/LevelDifficulty.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/ChapterScenes.h"

namespace {

// Null while there is no data manager or it has no player data, so callers test the result or go
// through StageKnown first.
PlayerData* Player() { return GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr; }

void Show(const eng::Ref<eng::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

void OnClick(const eng::Ref<eng::GameObject>& go, OpenChapterPanel* owner, void (OpenChapterPanel::*f)()) {
    eng::Button* b = go ? go->GetComponent<eng::Button>() : nullptr;
    // The second argument tags the handler with its owner; Unhook passes the same pointer to take
    // it off again, so the button cannot call into a destroyed panel.
    if (b) b->onClick.Add([owner, f] { (owner->*f)(); }, owner);
}

void Unhook(const eng::Ref<eng::GameObject>& go, const void* owner) {
    if (eng::Button* b = go ? go->GetComponent<eng::Button>() : nullptr) b->onClick.RemoveOwner(owner);
}

}  // namespace

void OpenChapterPanel::Describe(eng::TypeBuilder<OpenChapterPanel>& t) {
    t.Field("quantityTMP", &OpenChapterPanel::quantityTMP)
        .Required()
        .Field("replayBtn", &OpenChapterPanel::replayBtn)
        .Required()
        .Field("receiveBtn", &OpenChapterPanel::receiveBtn)
        .Required()
        .Field("unlockBtn", &OpenChapterPanel::unlockBtn)
        .Required()
        .Field("stage", &OpenChapterPanel::stage)
        .Field("closeButton", &OpenChapterPanel::closeButton)
        .Field("unlockLabel", &OpenChapterPanel::unlockLabel)
        .Field("titleText", &OpenChapterPanel::titleText)
        .Field("notice", &OpenChapterPanel::notice);
}

void OpenChapterPanel::Awake() {
    OnClick(receiveBtn, this, &OpenChapterPanel::GetToyWithAd);
    OnClick(replayBtn, this, &OpenChapterPanel::PlayAgain);
    OnClick(unlockBtn, this, &OpenChapterPanel::Unlock);
    if (eng::Button* b = closeButton.Get()) b->onClick.Add([this] { Quit(); }, this);
}

void OpenChapterPanel::OnDestroy() {
    Unhook(receiveBtn, this);
    Unhook(replayBtn, this);
    Unhook(unlockBtn, this);
    if (eng::Button* b = closeButton.Get()) b->onClick.RemoveOwner(this);
}

// Every way out of the panel inside a chapter changes the scene, and the menu wants the mouse
// free, so the mouse is left free on close.
void OpenChapterPanel::OnEnable() { eng::Input::HoldCursorFree(this, true); }
void OpenChapterPanel::OnDisable() { eng::Input::LeaveCursorFree(this); }

std::string OpenChapterPanel::QuantityText(int have, int need) {
    // With 2 of 5 this gives <sprite=0><color=#A73333>2<color=#FFFF>/5: the second colour tag ends
    // the red before the slash. Equal counts, such as 5 of 5, take the plain form below.
    if (have < need) return fmt::format("<sprite=0><color=#A73333>{}<color=#FFFF>/{}", have, need);
    return fmt::format("<sprite=0><color=#FFFF>{}/{}", have, need);
}

bool OpenChapterPanel::StageKnown() const {
    const PlayerData* p = Player();
    // The stage has to exist both in the chapter table and in the player's saved list, since the
    // two can differ in length and both are indexed by it. A true result also means that Player()
    // is not null, which StageUnlocked, UpdateQuantity and Unlock rely on. The sizes are cast to
    // int so that the comparison with the signed stage stays signed.
    return p && GameDataManager::Instance && stage >= 0 &&
           stage < static_cast<int>(GameDataManager::Instance->chapterInfor.size()) &&
           stage < static_cast<int>(p->stageData.size());
}

bool OpenChapterPanel::StageUnlocked() const {
    return StageKnown() && Player()->stageData[static_cast<size_t>(stage)].isUnlock;
}

void OpenChapterPanel::Open(int stageToOpen) {
    // The stage is set before UpdateQuantity reads it, and the object is switched on last, so the
    // panel appears with its new texts and without a notice left from an earlier visit.
    stage = stageToOpen;
    if (notice) notice->gameObject().SetActive(false);
    UpdateQuantity();
    gameObject().SetActive(true);
}

void OpenChapterPanel::UpdateQuantity() {
    // All three buttons start hidden, so each branch below names just the ones it offers and
    // nothing stays over from the previous state.
    Show(unlockBtn, false);
    Show(receiveBtn, false);
    Show(replayBtn, false);
    if (!StageKnown()) {
        // Past the last chapter (the win panel of the last one asks for the next): nothing to
        // buy, only the replay and the way out.
        eng::Log::Warningf("OpenChapterPanel: no chapter {} to unlock", stage + 1);
        if (quantityTMP) quantityTMP->text.clear();
        if (titleText) titleText->text.clear();
        Show(replayBtn, true);
        return;
    }
    const int have = Player()->GetAmount_Toy();
    const int need = GameDataManager::Instance->chapterInfor[static_cast<size_t>(stage)].requiredToyAmount;
    if (titleText)
        titleText->text = fmt::format(
            "{} {}: {}", eng::Localization::Get("chapter"), stage + 1,
            eng::Localization::Get(GameDataManager::Instance->chapterInfor[static_cast<size_t>(stage)].chapterTitle));
    if (quantityTMP) quantityTMP->text = QuantityText(have, need);
    eng::Log::Infof("Unlock panel of chapter {}: {}", stage + 1, QuantityText(have, need));
    // A chapter bought before is played, never sold twice.
    const bool unlocked = StageUnlocked();
    if (unlockLabel) unlockLabel->text = eng::Localization::Get(unlocked ? "play" : "unlock");
    // The unlocked test comes first because the toys may already be spent: a chapter bought for 5
    // with 0 left still gets its play button.
    if (unlocked || have >= need) {
        Show(unlockBtn, true);
        return;
    }
    Show(receiveBtn, true);
    Show(replayBtn, true);
}

void OpenChapterPanel::Unlock() {
    PlayerData* p = Player();
    // This check must come before p is used, as it is what rules out a null player.
    if (!StageKnown()) return;
    // No toys are spent on a chapter this build cannot start; Play says so.
    if (!StageUnlocked() && ChapterScenes::InBuild(stage)) {
        // Too few toys ends the click here, so the chapter is not started either.
        if (!p->CheckCanUnlock(stage)) return;
        p->UnlockStage(stage);
        // The purchase changes both the toy count and the button's label, so the panel is redrawn
        // before the chapter is started.
        UpdateQuantity();
    }
    ChapterScenes::Play(stage, notice.Get());
}

void OpenChapterPanel::GetToyWithAd() {
    auto* ads = Orbis::Ads::AdsManager::Instance();
    if (!ads) return;
    // The reward callback can run after the panel is gone, so it holds a Ref it can test instead
    // of a bare this.
    eng::Ref<OpenChapterPanel> self(this);
    ads->ShowRewardedAd(
        [self] {
            PlayerData* p = Player();
            if (!p) return;
            // The player is looked up again when the reward arrives, and the item is credited
            // before the panel is tested, so losing the panel does not lose the reward.
            p->CollectItem(0, 1);
            if (self) self->UpdateQuantity();
        },
        nullptr, 0, Orbis::LevelDifficulty::Normal, Constant::AdsTracking_ItemCollect);
}

void OpenChapterPanel::PlayAgain() {
    const PlayerData* p = Player();
    // Without player data the replay falls back to stage 0, the first chapter.
    ChapterScenes::Play(p ? p->GetLastStageActive() : 0, notice.Get());
}

void OpenChapterPanel::Quit() {
    gameObject().SetActive(false);
    // In the menu, hiding the panel is enough; reloading Home from Home would restart the scene
    // for nothing.
    if (eng::SceneManager::GetActiveScene().name() != "Home") eng::SceneManager::LoadScene("Home");
}

ENG_REGISTER_COMPONENT(OpenChapterPanel)
