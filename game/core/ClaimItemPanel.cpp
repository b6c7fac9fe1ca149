/*
 * Pauses the game while the panel is active and turns either button into a claim of the item last
 * given to UpdateUI. Both buttons lead to Claim, which stores the quantity, opens the item's info
 * and deactivates the panel; OnDisable then restores time and releases the cursor. UpdateUI must
 * run before a claim, or _itemId keeps its earlier value.
 */
#include "game/core/ClaimItemPanel.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"
#include "game/core/InfoPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/PanelAds.h"

void ClaimItemPanel::Describe(eng::TypeBuilder<ClaimItemPanel>& t) {
    t.Field("itemIcon", &ClaimItemPanel::itemIcon)
        .Field("noThankButton", &ClaimItemPanel::noThankButton)
        .Field("watchAdsButton", &ClaimItemPanel::watchAdsButton)
        .Field("_itemId", &ClaimItemPanel::_itemId)
        .Field("sprites", &ClaimItemPanel::sprites)
        .Sprite();
}

eng::Button* ClaimItemPanel::NoThankButton() const {
    return noThankButton ? noThankButton->GetComponent<eng::Button>() : nullptr;
}

void ClaimItemPanel::Awake() {
    // Registered with this as owner so OnDestroy can remove the handlers, which capture the raw
    // pointer.
    if (eng::Button* b = watchAdsButton.Get()) b->onClick.Add([this] { WatchAdsx3(); }, this);
    if (eng::Button* b = NoThankButton()) b->onClick.Add([this] { WatchAdsNoThank(); }, this);
}

void ClaimItemPanel::OnDestroy() {
    if (eng::Button* b = watchAdsButton.Get()) b->onClick.RemoveOwner(this);
    if (eng::Button* b = NoThankButton()) b->onClick.RemoveOwner(this);
}

void ClaimItemPanel::OnEnable() {
    eng::Time::SetTimeScale(0);
    eng::Input::HoldCursorFree(this, true);
    StartRoutine(ShowNoThankLater());
}

void ClaimItemPanel::OnDisable() {
    eng::Time::SetTimeScale(1);
    // Cancels a pending reveal, so reopening within half a second starts the delay afresh.
    StopAllRoutines();
    eng::Input::HoldCursorFree(this, false);
}

eng::Routine ClaimItemPanel::ShowNoThankLater() {
    if (noThankButton) noThankButton->SetActive(false);
    // Real time, because the time scale is 0 here and a scaled wait would not end.
    co_await eng::RealSeconds{kNoThankDelay};
    if (noThankButton) noThankButton->SetActive(true);
}

void ClaimItemPanel::UpdateUI(int itemId) {
    // Set before the checks, so an item without an icon or picture can still be claimed.
    _itemId = itemId;
    if (!itemIcon) return;
    if (itemId < 0 || itemId >= static_cast<int>(sprites.size())) {
        eng::Log::Errorf("ClaimItemPanel: no picture for item {}", itemId);
        return;
    }
    itemIcon->sprite = eng::Sprite{};  // draw the named sprite
    itemIcon->spriteName = sprites[static_cast<size_t>(itemId)];
}

void ClaimItemPanel::Claim(int quantity) {
    if (GameDataManager::Instance && GameDataManager::Instance->playerData)
        GameDataManager::Instance->playerData->CollectItem(_itemId, quantity);
    else
        eng::Log::Errorf("ClaimItemPanel: no saved data; item {} is not kept", _itemId);
    // Reached even when nothing was saved, so the panel still closes and time runs again.
    IngamePanelManager* panels = IngamePanelManager::Instance();
    if (panels && panels->infoPanel) panels->infoPanel->ActiveItem(_itemId);
    gameObject().SetActive(false);
}

void ClaimItemPanel::WatchAdsx3() {
    if (Constant::IS_TEST_MODE) {
        Claim(3);
        return;
    }
    // The reward comes frames later, after the ad has closed: the panel may be gone by then.
    eng::Ref<ClaimItemPanel> self(this);
    PanelAds::ShowRewarded(
        [self] {
            if (self) self->Claim(3);
        },
        nullptr, Constant::AdsTracking_ItemCollect);
}

void ClaimItemPanel::WatchAdsNoThank() {
    // The item is credited first, so it does not depend on the interstitial showing.
    Claim(1);
    PanelAds::ShowInterstitial(Constant::AdsTracking_ItemCollect);
}

ENG_REGISTER_COMPONENT(ClaimItemPanel)
