#pragma once
// One card of the chapter list: its label, picture, highlight frame and dimming overlay. A
// chapter the player has not got to only scrolls into view when pressed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class ChapterListUI;

class ChapterItemUI : public eng::Behaviour {
public:
    static constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

    eng::Ref<eng::Text> textChapter;
    eng::Ref<eng::Image> imageChapter;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::GameObject> border;
    eng::Color greenColor{0.35f, 0.85f, 0.35f, 1};
    eng::Ref<eng::GameObject> hover;
    int _chapterId = 0;
    eng::Ref<ChapterListUI> _listUI;
    // The price of a chapter still locked, "<sprite=0>5"; hidden once it is unlocked.
    eng::Ref<eng::Text> priceText;

    static void Describe(eng::TypeBuilder<ChapterItemUI>& t);

    void OnClick();
    void ActiveUI(bool active);
    void SetId(int chapterId);
    void AddRefer(ChapterListUI* listUI);

    void Awake() override;
    void OnDestroy() override;
};
