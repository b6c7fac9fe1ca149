/*
 * Numbers the chapter items, picks one at start and keeps the whole list in step with the item
 * that was clicked. Start gives each item its index and this list to report to, then clicks the
 * starting item. OnChildClick takes the id, raises the static OnItemClick, scrolls to the chosen
 * item and switches the others off.
 */
#include "game/ui/ChapterListUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/UIScrollToRect.h"

void ChapterListUI::Describe(eng::TypeBuilder<ChapterListUI>& t) {
    t.Field("chapterItemUis", &ChapterListUI::chapterItemUis)
        .Field("uiScrollToRect", &ChapterListUI::uiScrollToRect)
        .Required();
}

int ChapterListUI::InitialSelection(int stagesCleared, int currentChapter) {
    if (stagesCleared < 1) return 0;
    // Once every chapter is done currentChapter can equal MAX_MAIN_CHAPTER; the clamp turns that
    // into the last index.
    return std::clamp(currentChapter, 0, Constant::MAX_MAIN_CHAPTER - 1);
}

void ChapterListUI::Start() {
    for (size_t i = 0; i < chapterItemUis.size(); ++i) {
        if (!chapterItemUis[i]) continue;
        chapterItemUis[i]->SetId(static_cast<int>(i));
        chapterItemUis[i]->AddRefer(this);
    }
    const PlayerData* p = GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr;
    const int first = p ? InitialSelection(p->GetStageCleared(), p->currentChapter) : 0;
    // Clicked only after the loop, when the item has its id and its list. A short list or an empty
    // slot starts with nothing selected.
    if (first < static_cast<int>(chapterItemUis.size()) && chapterItemUis[static_cast<size_t>(first)])
        chapterItemUis[static_cast<size_t>(first)]->OnClick();
}

void ChapterListUI::OnChildClick(int id) {
    OnItemClick.Invoke(id);
    for (size_t i = 0; i < chapterItemUis.size(); ++i) {
        ChapterItemUI* item = chapterItemUis[i].Get();
        if (!item) continue;
        if (static_cast<int>(i) == id) {
            if (uiScrollToRect) uiScrollToRect->ScrollToTarget(item->GetComponent<eng::RectTransform>());
        } else {
            item->ActiveUI(false);
        }
    }
}

ENG_REGISTER_COMPONENT(ChapterListUI)
