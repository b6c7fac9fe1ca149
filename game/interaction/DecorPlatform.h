#pragma once
// A floor plate that shuts a door behind the player: the first time the player steps on it,
// the door closes. A revive puts the player back at the quest's start, which may lie behind
// that door; so a revive opens the door again and re-arms the plate, which shuts it again
// when the player next crosses.
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Collider;
}
class Door;

class DecorPlatform : public eng::Behaviour {
public:
    eng::Ref<Door> door;

    static void Describe(eng::TypeBuilder<DecorPlatform>& t);

    void Awake() override;  // hears every revive of the chapter run
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // The player was revived: reopens a door this plate closed.
    void OnRevived();

    bool IsClosed() const { return _isClose; }

private:
    bool _isClose = false;
};
