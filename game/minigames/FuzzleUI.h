#pragma once
// The full-screen jump-scare shown with the die panel. Each showing starts its animation; the
// clip's events sound the scare and then hand over to the revive panel.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Animator;
}

class FuzzleUI : public eng::Behaviour {
public:
    static const int Enable;  // animator trigger starting the scare

    eng::Ref<eng::Animator> fuzzleAnim;

    static void Describe(eng::TypeBuilder<FuzzleUI>& t);

    void OnEnable() override;
    void OnAnimation_SoundFuzzle();
    void OnAnimation_Die();
};
