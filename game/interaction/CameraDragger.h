#pragma once
// The look area: a screen region whose drags turn the camera. It keeps the delta of the latest
// drag event until the player's camera step reads and resets it. Deltas are screen pixels with
// y up (dragging up looks up), whatever the pointer's own convention. Finger drags are scaled by
// the player's touch look speed (the desktop mapping scales the mouse itself); invertY flips
// every vertical look.
#include "engine/data/Json.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/Singleton.h"

namespace Vex::Scripts::UI {

class CameraDragger : public Vex::Essentials::Scripts::Tools::HumbleSingleton<CameraDragger>, public eng::IDragHandler {
public:
    float touchSensitivity = 1;
    bool invertY = false;

    static void Describe(eng::TypeBuilder<CameraDragger>& t);

    float DeltaX() const { return deltaX_; }
    float DeltaY() const { return deltaY_; }
    void Reset() { deltaX_ = deltaY_ = 0; }

    // Overwrites the held delta with this event's (it does not add up).
    void OnDrag(eng::PointerEventData& e) override;
    // Looking follows the finger from its first motion.
    bool UseDragThreshold() const override { return false; }

private:
    float deltaX_ = 0;
    float deltaY_ = 0;
};

}  // namespace Vex::Scripts::UI
