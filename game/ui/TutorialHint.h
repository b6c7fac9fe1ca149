#pragma once
// A first-play hint that goes once the player has done what it teaches: walked a few metres, or
// fired a hand. Without it a tutorial stays up for the whole first chapter over the left of
// the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

class TutorialHint : public eng::Behaviour {
public:
    float hideAfterWalking = 0;   // metres walked from where it was shown; 0: walking does not hide it
    bool hideOnHandShot = false;  // a hand fired hides it

    static void Describe(eng::TypeBuilder<TutorialHint>& t);
    void OnEnable() override;
    void Update() override;

private:
    bool hasStart_ = false;
    eng::Vec3 start_;
};
