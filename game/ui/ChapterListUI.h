#pragma once
// The scrolling list of the main chapters. The item of the reached chapter starts selected;
// selecting one raises OnItemClick, which the menu hears to name it in its header.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

class ChapterItemUI;
class UIScrollToRect;

class ChapterListUI : public eng::Behaviour {
public:
    std::vector<eng::Ref<ChapterItemUI>> chapterItemUis;  // one per chapter, in chapter order
    eng::Ref<UIScrollToRect> uiScrollToRect;
    static inline eng::Event<int> OnItemClick;

    static void Describe(eng::TypeBuilder<ChapterListUI>& t);

    // The item the list starts on: the reached chapter once one is cleared (never past the
    // last), else the first.
    static int InitialSelection(int stagesCleared, int currentChapter);

    void OnChildClick(int id);
    void Start() override;
};
