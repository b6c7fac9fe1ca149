// The bot's turn at the colour machine: it reads the sequence off the machine's screen as the
// colours appear, and once the screen falls back to grey hits the pad whose face has the
// nearest colour for each, alternating hands. The machine's answer is never looked at.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/ColorGame.h"
#include "game/minigames/ColorPad.h"
#include "tools/Walkthrough.h"

namespace tools {
namespace {

constexpr float kPressGap = 0.5f;   // between two shots, as a thumb moves
constexpr float kMissAfter = 1.5f;  // a pad not moving this long after a shot was missed
constexpr float kAimDeg = 2.f;      // a pad is a hand-width wide: a few degrees off still hits it

float Distance(const eng::Color& a, const eng::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool IsIdle(const eng::Color& c) { return Distance(c, ColorGame::kIdleColor) < 0.05f; }

}  // namespace

bool WalkthroughBot::PlayColors(const WalkStep& s, float dt) {
    if (game_.currentQuest && game_.currentQuest() >= s.quest) return true;
    if (colors_.step != step_) colors_ = ColorWatch{step_};
    eng::GameObject* machineGo = FindNamed(s.target);
    ColorGame* machine = machineGo ? machineGo->GetComponent<ColorGame>() : nullptr;
    if (!machine || !machine->colorPanelRenderer) return false;

    const eng::Color shown = machine->colorPanelRenderer->material()->GetColor("_Color");
    if (Distance(shown, colors_.last) > 0.01f) {
        colors_.last = shown;
        if (!IsIdle(shown)) colors_.seen.push_back(shown);
    }
    if (IsIdle(shown) && !colors_.seen.empty()) {
        colors_.toPress.insert(colors_.toPress.end(), colors_.seen.begin(), colors_.seen.end());
        colors_.seen.clear();
    }

    colors_.cooldown -= dt;
    ReleasePressed();  // a tap: the finger lifts the frame after it came down
    if (colors_.aimed) {
        // A pad that moved was hit; one that stays put was missed (the hand was still out)
        // and is shot at again with the other hand.
        colors_.aimedFor += dt;
        if (glm::length(colors_.aimed->localPosition() - colors_.aimedRest) > 1e-4f) {
            colors_.aimed = nullptr;
            colors_.toPress.erase(colors_.toPress.begin());
        } else if (colors_.aimedFor > kMissAfter) {
            colors_.aimed = nullptr;
        } else {
            return false;
        }
    }
    if (colors_.toPress.empty() || colors_.cooldown > 0) return false;
    // The pad whose face is closest in colour to the one to press.
    ColorPad* best = nullptr;
    float bestD = 1e9f;
    for (ColorPad* pad : machineGo->GetComponentsInChildren<ColorPad>()) {
        auto* face = pad->gameObject().GetComponentInChildren<eng::MeshRenderer>();
        if (!face) continue;
        const float d = Distance(face->material()->color(), colors_.toPress.front());
        if (d < bestD) {
            bestD = d;
            best = pad;
        }
    }
    if (!best || !Look(best->transform().position(), kAimDeg)) return false;
    eng::GameObject* button = FindNamed(colors_.blueNext ? "Controls/BlueHandButton" : "Controls/RightHandButton");
    // Without a right hand its button is hidden: the blue hand plays alone.
    if (!button) button = FindNamed("Controls/BlueHandButton");
    if (!button) return false;
    PressDown(*button);
    colors_.blueNext = !colors_.blueNext;
    colors_.aimed = &best->transform();
    colors_.aimedRest = best->transform().localPosition();
    colors_.aimedFor = 0;
    colors_.cooldown = kPressGap;
    return false;
}

}  // namespace tools
