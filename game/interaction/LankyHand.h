#pragma once
// The long arm of chapter 1's ending: the chapter script starts its grab animation, whose
// events attach the character to the hand at the moment of the grab (with the scream and the
// ending track) and hide the arm when it is over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class LankyHand : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> Animator;  // plays the grab
    eng::Ref<eng::Transform> hand;     // the grabbing hand
    eng::Ref<eng::Transform> tansy;    // the character carried off; set by the scene placing the arm
    static const int Play;             // the grab trigger's parameter id

    static void Describe(eng::TypeBuilder<LankyHand>& t);

    void PlayAnim();
    // Clip event at the grab.
    void OnCatchingTansy();
    // Clip event at the end of the grab.
    void HideHand();
};
