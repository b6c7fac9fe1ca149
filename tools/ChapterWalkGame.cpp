// The walkthrough bot bound to this game's chapter flow and panels.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/IngamePanelManager.h"
#include "game/minigames/PasswordEnterPanel.h"
#include "game/minigames/PasswordShowPanel.h"
#include "tools/Walkthrough.h"

namespace tools {

WalkGame ChapterWalkGame() {
    WalkGame g;
    g.currentQuest = [] { return GameManager::Instance ? GameManager::Instance->CurrentQuest() : -1; };
    // Asked every frame: the panel manager is looked for again only once the one found has
    // gone, been switched off or left the hierarchy (a scan of every object costs more than
    // the rest of the bot's frame).
    g.finished = [found = std::make_shared<eng::Ref<IngamePanelManager>>()] {
        IngamePanelManager* panels = found->Get();
        if (!panels || panels->IsDestroying() || panels->gameObject().IsDestroying() || !panels->isActiveAndEnabled()) {
            panels = eng::Engine::Get().FindObjectOfType<IngamePanelManager>();
            *found = panels;
        }
        return panels && panels->winPanel && panels->winPanel->activeInHierarchy();
    };
    g.player = []() -> eng::Transform* {
        if (!GameManager::Instance || !GameManager::Instance->character) return nullptr;
        return &GameManager::Instance->character->transform();
    };
    g.shownCode = [] {
        std::vector<eng::Color> out;
        // Only a code that is on screen can be read.
        auto* show = eng::Engine::Get().FindObjectOfType<PasswordShowPanel>();
        if (!show) return out;
        for (const auto& img : show->pwdImage)
            if (img) out.push_back(img->color);
        return out;
    };
    g.keypad = [] {
        std::vector<eng::GameObject*> out;
        auto* enter = eng::Engine::Get().FindObjectOfType<PasswordEnterPanel>();
        if (!enter) return out;
        for (const auto& b : enter->buttons)
            if (b) out.push_back(&b->gameObject());
        return out;
    };
    return g;
}

}  // namespace tools
