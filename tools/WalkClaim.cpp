// The bot at a pickup: up to it, the last step onto it, a moment to read the claim panel, then
// the answer the walkthrough chose.
#include <cstdio>

#include "engine/core/GameObject.h"
#include "tools/Walkthrough.h"

namespace tools {

namespace {
constexpr float kStepOnSeconds = 1.2f;  // the last stretch, straight ahead, once near
constexpr float kReadSeconds = 0.8f;    // the panel is read before it is answered
}  // namespace

bool WalkthroughBot::Claim(const WalkStep& s, float dt) {
    if (claimStep_ != step_) {
        claimStep_ = step_;
        claimPhase_ = 0;
        if (!FindNamed(s.target)) {
            std::printf("%s is already taken: walked past\n", s.target.c_str());
            return true;
        }
    }
    eng::GameObject* answer = FindNamed(s.press);  // null while the panel is closed
    if (claimPhase_ < 2 && answer) {
        SetJoystick({0, 0});
        claimPhase_ = 2;
        claimTimer_ = kReadSeconds;
        return false;
    }
    switch (claimPhase_) {
        case 0:
            if (FindNamed(s.target) && !Goto(s, dt)) return false;
            claimPhase_ = 1;
            claimTimer_ = kStepOnSeconds;
            return false;
        case 1:
            SetJoystick({0, 1});
            claimTimer_ -= dt;
            if (claimTimer_ <= 0) SetJoystick({0, 0});
            return false;  // the panel opening ends it; the step's timeout stops a pickup that never asks
        case 2:
            claimTimer_ -= dt;
            if (!answer || claimTimer_ > 0) return false;
            PressDown(*answer);
            claimPhase_ = 3;
            return false;
        default:
            ReleasePressed();
            return !answer;
    }
}

}  // namespace tools
