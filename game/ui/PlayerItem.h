#pragma once
// A collected-item badge: the item's icon and how many the player owns.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class PlayerItem : public eng::Behaviour {
public:
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Text> text;  // the count

    static void Describe(eng::TypeBuilder<PlayerItem>& t);

    // Shows or hides the badge; shown, it reads the saved count of item id (0 when none).
    void Show(bool show, int id);
};
