#pragma once
// The player's pair of launchers: which button fires which launcher, and which hands the
// player has been given.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/Hand.h"
#include "game/interaction/HandShot.h"

class StretchHand : public eng::Behaviour {
public:
    eng::Ref<HandShot> blueHand;  // the left launcher
    eng::Ref<HandShot> redHand;   // the right launcher

    static void Describe(eng::TypeBuilder<StretchHand>& t);

    // Blue fires the left launcher; Red and Green the right one; Mace and NoneRight nothing.
    void Shot(Hand which);
    // Gives the player a hand and shows its button. True when a hand was newly given (the
    // pickup then plays its sound): a launcher switched on, or the mace model.
    bool ShowHand(Hand which);

    // The chapter player's launchers, through the game manager's character; null without one.
    static StretchHand* OfPlayer();
};
