/*
 * Fills one chapter card from the game data and answers its button. SetId stores the index and
 * sets picture and price; ActiveUI builds the label from that index, so it should run after SetId.
 * A press compares the index with the player's current chapter, then either scrolls the list to
 * the card or highlights it and tells the list, which is reached through the reference set by
 * AddRefer.
 */
#include "game/ui/ChapterItemUI.h"

#include <fmt/format.h>

#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"
#include "game/core/LocalizeTerm.h"
#include "game/ui/ChapterListUI.h"
#include "game/ui/UIScrollToRect.h"

namespace {
// Without a manager or player data the answer is 0, which leaves only the first card selectable.
int ReachedChapter() {
    const PlayerData* p = GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr;
    return p ? p->currentChapter : 0;
}
}  // namespace

void ChapterItemUI::Describe(eng::TypeBuilder<ChapterItemUI>& t) {
    t.Field("textChapter", &ChapterItemUI::textChapter)
        .Required()
        .Field("imageChapter", &ChapterItemUI::imageChapter)
        .Field("button", &ChapterItemUI::button)
        .Required()
        .Field("border", &ChapterItemUI::border)
        .Field("greenColor", &ChapterItemUI::greenColor)
        .Field("hover", &ChapterItemUI::hover)
        .Field("_chapterId", &ChapterItemUI::_chapterId)
        .Field("priceText", &ChapterItemUI::priceText);
}

void ChapterItemUI::Awake() {
    if (eng::Button* b = button.Get()) b->onClick.Add([this] { OnClick(); }, this);
}

void ChapterItemUI::OnDestroy() {
    // The click handler captures a bare this, so it must be removed before the component goes
    // away.
    if (eng::Button* b = button.Get()) b->onClick.RemoveOwner(this);
}

void ChapterItemUI::SetId(int chapterId) {
    // Stored before the checks below, so label and click use the new index even when no chapter
    // data is found.
    _chapterId = chapterId;
    if (!GameDataManager::Instance) return;
    const auto& chapters = GameDataManager::Instance->chapterInfor;
    if (chapterId < 0 || chapterId >= static_cast<int>(chapters.size())) return;
    const ChapterInforSO& info = chapters[static_cast<size_t>(chapterId)];
    if (imageChapter) {
        imageChapter->sprite = eng::Sprite{};
        imageChapter->spriteName = info.chapterImg;
    }
    if (!priceText) return;
    const PlayerData* p = GameDataManager::Instance->playerData;
    // Missing player data, or a stage list too short for this chapter, counts as unlocked and
    // hides the price.
    const bool locked = p && chapterId < static_cast<int>(p->stageData.size()) &&
                        !p->stageData[static_cast<size_t>(chapterId)].isUnlock;
    priceText->text = fmt::format("<sprite=0>{}", info.requiredToyAmount);
    priceText->gameObject().SetActive(locked);
}

void ChapterItemUI::AddRefer(ChapterListUI* listUI) { _listUI = eng::Ref<ChapterListUI>(listUI); }

void ChapterItemUI::OnClick() {
    // Both numbers start at 0: with a current chapter of 2, cards 0 to 2 can be chosen and card 3
    // only scrolls.
    if (_chapterId > ReachedChapter()) {
        if (_listUI && _listUI->uiScrollToRect)
            _listUI->uiScrollToRect->ScrollToTarget(GetComponent<eng::RectTransform>());
        return;
    }
    ActiveUI(true);
    if (_listUI) _listUI->OnChildClick(_chapterId);
}

void ChapterItemUI::ActiveUI(bool active) {
    if (textChapter) {
        const std::string chapter = eng::Localization::Get(LocalizeTerm::chapter);
        // The label counts from 1. With a current chapter of 2, index 1 is numbered 2 and gets the
        // "done" word, while index 2 is numbered 3 and does not.
        textChapter->text = _chapterId < ReachedChapter() ? fmt::format("{} {}: ... {}", chapter, _chapterId + 1,
                                                                        eng::Localization::Get(LocalizeTerm::done))
                                                          : fmt::format("{} {}: ...", chapter, _chapterId + 1);
        textChapter->color = active ? greenColor : kGrey;
    }
    if (border) border->SetActive(active);
    // Frame and overlay are opposites, so a card with both set shows exactly one of them.
    if (hover) hover->SetActive(!active);
}

ENG_REGISTER_COMPONENT(ChapterItemUI)
