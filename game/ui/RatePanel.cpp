/*
 * Turns a click on a star into a rating, redraws the row and then either thanks the player or
 * opens the store. Awake gives each star button its number, OnClick paints the stars and passes
 * the number to Rate, and Rate picks the outcome and records the review. Both outcomes end in
 * Close, directly or after the thanks, and switching the object off releases the mouse through
 * OnDisable.
 */
#include "game/ui/RatePanel.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"

void RatePanel::Describe(eng::TypeBuilder<RatePanel>& t) {
    t.Field("goThanks", &RatePanel::goThanks)
        .Field("stars", &RatePanel::stars)
        .Field("minStarToOpenStore", &RatePanel::minStarToOpenStore)
        .Field("_rateStar", &RatePanel::_rateStar)
        .Field("sprites", &RatePanel::sprites)
        .Sprite()
        .Field("closeButton", &RatePanel::closeButton);
}

std::string RatePanel::StoreLink() { return "market://details?id=" + Constant::StorePackageId; }

void RatePanel::Awake() {
    for (size_t i = 0; i < stars.size(); ++i) {
        eng::Button* b = stars[i] ? stars[i]->GetComponent<eng::Button>() : nullptr;
        // A fresh constant for each pass, captured by value, so every button keeps its own number;
        // capturing i by reference would leave the handlers with a dead variable.
        const int star = static_cast<int>(i) + 1;
        if (b) b->onClick.Add([this, star] { OnClick(star); }, this);
    }
    if (eng::Button* b = closeButton.Get()) b->onClick.Add([this] { Close(); }, this);
}

void RatePanel::OnDestroy() {
    for (const auto& s : stars)
        if (eng::Button* b = s ? s->GetComponent<eng::Button>() : nullptr) b->onClick.RemoveOwner(this);
    if (eng::Button* b = closeButton.Get()) b->onClick.RemoveOwner(this);
}

void RatePanel::OnEnable() { eng::Input::HoldCursorFree(this, true); }

void RatePanel::OnDisable() { eng::Input::HoldCursorFree(this, false); }

void RatePanel::OnClick(int star) {
    _rateStar = star;
    for (size_t i = 0; i < stars.size(); ++i) {
        eng::Image* image = stars[i].Get();
        // For a rating of 3 in a row of five, indexes 0 to 2 take the full sprite and 3 and 4 the
        // empty one. A missing image or sprite entry leaves that star as it was.
        const size_t which = static_cast<int>(i) < star ? 1 : 0;
        if (!image || which >= sprites.size()) continue;
        image->sprite = eng::Sprite{};
        image->spriteName = sprites[which];
    }
    Rate(_rateStar);
}

void RatePanel::Rate(int rateStar) {
    _rateStar = rateStar;
    // Zero means no rating: the panel stays open and the review is not marked.
    if (rateStar == 0) return;
    // With the default threshold of 4, a 3 is thanked for here and a 4 goes to the store.
    if (rateStar < minStarToOpenStore) {
        StartRoutine(ThankThenClose());
    } else {
        Close();
        eng::Platform::OpenURL(StoreLink());
    }
    // Runs as soon as the routine is started, not when the thanks end, so closing the panel early
    // still counts as reviewed.
    MarkReviewed();
}

void RatePanel::MarkReviewed() {
    if (GameDataManager::Instance && GameDataManager::Instance->settingData)
        GameDataManager::Instance->settingData->Set_SettingData(SettingType::Review, true);
    else
        eng::Log::Error("RatePanel: no saved settings; the review is not remembered");
}

eng::Routine RatePanel::ThankThenClose() {
    if (goThanks) goThanks->SetActive(true);
    // Waiting in real time means a time scale of 0 cannot leave the thanks on screen.
    co_await eng::RealSeconds{kThanksSeconds};
    if (goThanks) goThanks->SetActive(false);
    Close();
}

void RatePanel::Close() { gameObject().SetActive(false); }

ENG_REGISTER_COMPONENT(RatePanel)
