// The bot's hole-game play: it watches the machine's monsters as a player does, aims at the one
// that has come furthest out and fires a hand through it, then waits for the hand to come back.
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tools/Walkthrough.h"

namespace tools {

namespace {
constexpr float kOutBy = 0.12f;       // metres from home that read as "out"
constexpr float kHandBack = 1.1f;     // seconds between two shots
constexpr float kAimTolerance = 2.f;  // degrees
}  // namespace

bool WalkthroughBot::Whack(const WalkStep& s, float dt) {
    if (game_.currentQuest && game_.currentQuest() >= s.quest) return true;
    if (whackStep_ != step_) {
        whackStep_ = step_;
        whackHomes_.clear();
        whackWait_ = 0;
        eng::GameObject* machine = FindNamed(s.target);
        if (!machine) return false;
        for (eng::Transform* child : machine->transform().children())
            if (child->gameObject().name().rfind("Fuzzle", 0) == 0) whackHomes_.emplace_back(child, child->position());
    }
    if (pressedPointer_) ReleasePressed();  // a tap: down one frame, up the next
    whackWait_ -= dt;
    eng::Transform* out = nullptr;
    float furthest = kOutBy;
    for (const auto& [t, home] : whackHomes_) {
        const float d = glm::length(t->position() - home);
        if (d > furthest) {
            furthest = d;
            out = t;
        }
    }
    if (!out) return false;
    if (!Look(out->position(), kAimTolerance) || whackWait_ > 0) return false;
    if (eng::GameObject* hand = FindNamed(s.hand)) {
        PressDown(*hand);
        whackWait_ = kHandBack;
    }
    return false;
}

}  // namespace tools
