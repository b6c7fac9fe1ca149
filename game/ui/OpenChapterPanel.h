#pragma once
// The unlock panel of one chapter: the player's toys against its price. Short of toys it offers
// a toy for a rewarded ad and a replay of the last cleared chapter; with enough, unlocking
// spends them and starts the chapter. Opened by the menu and by the win panel for the next
// chapter; its close control only hides it in the menu and goes home from a chapter.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class OpenChapterPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> quantityTMP;
    eng::Ref<eng::GameObject> replayBtn;
    eng::Ref<eng::GameObject> receiveBtn;
    eng::Ref<eng::GameObject> unlockBtn;
    int stage = 0;
    eng::Ref<eng::Button> closeButton;
    eng::Ref<eng::Text> unlockLabel;  // "Unlock", or "Play" for a chapter already unlocked
    eng::Ref<eng::Text> titleText;    // the chapter the panel is about
    eng::Ref<eng::Text> notice;       // says when a chapter is not in this build

    static void Describe(eng::TypeBuilder<OpenChapterPanel>& t);

    void Open(int stageToOpen);
    void UpdateQuantity();
    void PlayAgain();
    void Quit();
    void Unlock();
    void GetToyWithAd();

    // The counts as the panel writes them: the toy icon, then have/need, have in red when short.
    static std::string QuantityText(int have, int need);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool StageKnown() const;
    bool StageUnlocked() const;
};
