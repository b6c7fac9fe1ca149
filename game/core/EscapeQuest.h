#pragma once
// A run through doors that open one by one as the player reaches them; the exit (door 0)
// opens at once, or, with a key, after the key's code is entered on the keypad.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/BaseQuest.h"

class Door;
class IPasswordKey;

class EscapeQuest : public BaseQuest {
public:
    std::vector<eng::Ref<Door>> doors;  // door 0 is the exit; numbered by position
    eng::Ref<IPasswordKey> key;         // the code's key; empty: the exit needs no code

    static void Describe(eng::TypeBuilder<EscapeQuest>& t);

    void Start() override;
    void OnDestroy() override;
    void Init(int questIndex, bool isCleared) override;
    void OnDoStep(int indexInQuest) override;
    // Also raised by any keypad's correct code; only the current quest acts on it.
    void OnComplete() override;
};
