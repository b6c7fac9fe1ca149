#pragma once
// One of the three big buttons of the rock-paper-scissors machine: a launched hand hitting it
// chooses its hand and starts a round, unless a round is still being played out.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Collider;
}

class RPSComputer;

class RPSButton : public eng::Behaviour {
public:
    eng::Ref<RPSComputer> _owner;
    int _index = 0;  // the hand number, 1..3

    static constexpr float kPressedHeight = 0.717f;  // local height while pressed
    static constexpr float kUpHeight = 0.746f;
    static constexpr float kMoveSeconds = 0.3f;

    static void Describe(eng::TypeBuilder<RPSButton>& t);

    void Init(RPSComputer* owner, int index);
    void ResetAnim();
    void OnTriggerEnter(eng::Collider& other) override;

private:
    void MoveTo(float height);
};
