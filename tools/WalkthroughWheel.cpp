// The bot's timing for the prize wheel: it watches the arrow sweep and picks the moment to
// launch a hand, as a player would, from the arrow's angle and how fast it moves.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tools/Walkthrough.h"

namespace tools {

namespace {
// The widest win segments of the dial, as arrow angles (z = -90 at one end, +90 at the other),
// around their middles, so a launch a frame early or late still lands inside.
struct Window {
    float from, to;
};
constexpr Window kWinWindows[] = {{51.f, 59.f}, {-59.f, -54.f}};

float SignedZ(const eng::Transform& arrow) {
    float z = eng::math::ToEulerDegrees(arrow.localRotation()).z;
    while (z > 180.f) z -= 360.f;
    while (z < -180.f) z += 360.f;
    return z;
}
}  // namespace

bool WalkthroughBot::WheelLaunchTime(const WalkStep& s, float dt) {
    eng::GameObject* arrow = FindNamed(s.target);
    if (!arrow || dt <= 0) return false;
    const float z = SignedZ(arrow->transform());
    const float last = wheelLastZ_;
    wheelLastZ_ = z;
    if (last > 360.f) return false;  // one more frame to see which way it turns
    const float speed = (z - last) / dt;
    // Stopped (a result is on show) or turning at an end of the sweep: no prediction.
    if (speed == 0.f || z - last > 30.f || last - z > 30.f) return false;
    const float at = z + speed * s.seconds;
    if (at < -88.f || at > 88.f) return false;  // it would have turned back by then
    for (const Window& w : kWinWindows)
        if (at >= w.from && at <= w.to) {
            wheelLastZ_ = 1000.f;
            return true;
        }
    return false;
}

}  // namespace tools
