#pragma once
// The hole game: every few seconds one monster slides out of its hole towards the rim, and
// the player knocks it back with a launched hand. Enough hits win the quest step; a monster
// left against the rim too long loses the game and starts the death sequence.
//
// Entering the machine's trigger volume starts a round; hits add up across rounds of one
// scene run, so after a loss and a revive only the missing hits are needed. A won machine
// stays won: it neither restarts nor counts hits nor loses to a monster still at the rim.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/interaction/QuestBoundObject.h"
#include "game/minigames/HoleGameState.h"

class FuzzleInHole;

namespace eng {
class Collider;
}

class FuzzleHoleGame : public QuestBoundObject {
public:
    static constexpr float TIME_SPAWN_NEW = 5.f;  // seconds between two monsters sliding out
    static constexpr float NUMBER_WIN = 15.f;     // hits needed to win

    std::vector<eng::Ref<FuzzleInHole>> fuzzles;
    HoleGameState gState = HoleGameState::Waiting;
    int pressSuccess = 0;

    static void Describe(eng::TypeBuilder<FuzzleHoleGame>& t);

    void Play();
    // One monster was knocked back; counted only while a round runs.
    void UpdateSuccessPress();
    // A monster held the rim too long; only a running round is lost.
    void UpdateOutFuzzle();
    // The machine is played by entering its volume, not by interacting with it.
    void OnInteract() override;

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

protected:
    // A step already done shows the machine won, so it cannot report the win again.
    void OnRestored(bool done) override;

private:
    eng::Routine UpdateGame();
    void OnCollected();
    void StopSpawning();

    eng::RoutineId spawner_ = 0;
    bool spawning_ = false;
};
