#pragma once
// One monster of the hole game. It slides out to endPos when the game sends it; a hand passing
// through it knocks it back home and counts a hit; resting against the rim ("Border") for
// TIME_WAITING_TO_HIT seconds in a row loses the game.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"

class FuzzleHoleGame;

namespace eng {
class Collider;
}

class FuzzleInHole : public eng::Behaviour {
public:
    static constexpr float TIME_WAITING_TO_HIT = 5.f;
    static constexpr float kSlideOutSeconds = 2.f;
    static constexpr float kKnockBackSeconds = 0.5f;

    eng::Ref<eng::Transform> endPos;
    eng::Ref<FuzzleHoleGame> owner;
    eng::Vec3 originalPos{0, 0, 0};
    float timeWaiting = 0;

    static void Describe(eng::TypeBuilder<FuzzleInHole>& t);

    bool IsPushed() const { return isPushed_; }
    void Init(FuzzleHoleGame* holeGame) { owner = holeGame; }
    void MoveForward();
    // Home at once, any slide stopped.
    void MoveToOriginal();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    void RememberHome();

    bool isPushed_ = false;
    bool homeKnown_ = false;
    int rimContacts_ = 0;  // "Border" colliders overlapping now
};
