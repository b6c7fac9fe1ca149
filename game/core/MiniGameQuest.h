#pragma once
// Base of the connect quest and the machine mini-game quests: an optional exit door that
// opens when the quest is won (a code lock on it included), and SetUp_DefaultState, where each
// kind binds its objects.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/BaseQuest.h"

class Door;

class MiniGameQuest : public BaseQuest {
public:
    eng::Ref<Door> outDoor;  // may be empty

    static void Describe(eng::TypeBuilder<MiniGameQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    // Step 0 completes the quest, but only once its machine is won: a code-locked exit door
    // reports under the same number when the player walks into it.
    void OnDoStep(int indexInQuest) override;
    // Opens the exit and advances the chapter, once per run, never for a quest cleared before
    // the run: re-winning an earlier machine must not move the chapter past the current quest.
    void OnComplete() override;
    // Binds the exit door under number 0 (opened at once when the quest starts cleared).
    virtual void SetUp_DefaultState();

protected:
    // The quest's machine has been won in this run; mini-game quests answer for their machine.
    virtual bool MachineWon() const { return false; }

private:
    bool completed_ = false;
};
