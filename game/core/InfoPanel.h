#pragma once
// The hint panel: the current quest's hint text and icon, the found items and the tutorials.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class PlayerItem;

class InfoPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> textQuestTest;  // shows the hint
    eng::Ref<eng::Text> textQuest;      // a second hint text the game does not write
    eng::Ref<eng::Image> questIcon;
    std::vector<eng::Ref<PlayerItem>> freeItems;       // item badges by item id; hidden until owned
    std::vector<eng::Ref<eng::GameObject>> tutorials;  // first-play hints, shown on the first play only

    static void Describe(eng::TypeBuilder<InfoPanel>& t);

    // icon: a sprite name (SpriteLibrary).
    void UpdateUI(const std::string& hint, const std::string& icon);
    void ShowTuto(bool show);
    // Shows the badge of item id with its current count; an id without a badge is logged.
    void ActiveItem(int index);
    // The badge of every item the player owns, in the order they were first collected.
    void ActiveAllItemCollected();

    // Owned items appear, and on the very first play the tutorials, which stay up until a
    // scene event hides them.
    void Start() override;
};
