#pragma once
// The words shown for the effects that tell the player something (a creature's steps, its
// growl, the alert, a scream): which effects carry a caption, and the caption line for one
// heard from a place, "[heavy footsteps, left, close]".
#include <string>

#include "engine/core/Math.h"
#include "game/ui/AudioKey.h"

namespace eng {
class Transform;
}

struct SoundCaption {
    // Within this many metres of the listener a sound reads as close.
    static constexpr float kCloseDistance = 6;

    // The translation term naming the effect; empty for effects shown without a caption.
    static std::string Term(AudioKey effect);

    // The translated line for an effect heard at `position` by `listener`: the side it comes
    // from (left, right, ahead, behind) and whether it is close. `placed` false (a sound from
    // everywhere) or no listener gives the name alone.
    static std::string Line(AudioKey effect, bool placed, const eng::Vec3& position, const eng::Transform* listener);
};
