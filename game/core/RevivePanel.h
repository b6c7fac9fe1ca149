#pragma once
// The continue-or-quit panel offered when the player dies. It pauses the game while open. A
// watched rewarded ad puts the player back at the current quest's start (the save is left as it
// was); quitting, or closing the ad early, goes to the home scene.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class RevivePanel : public eng::Behaviour {
public:
    // Outlive the chapter scene: whoever subscribes removes its own handler.
    static inline eng::Event<> OnRevive;
    static inline eng::Event<> OnNoRevive;

    eng::Ref<eng::Text> textTime;  // a countdown slot the logic does not write
    eng::Ref<eng::Button> reviveButton;
    eng::Ref<eng::Button> quitButton;

    static void Describe(eng::TypeBuilder<RevivePanel>& t);

    // Asks for a rewarded ad; nothing happens while none can be shown, so the player may retry.
    void Revive();
    void Quit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Hide();
    void GoHome();
};
