#pragma once
// The key prop that reveals a door code, as the escape quest sees it: the quest hands the
// key's code to the keypad when the player reaches its code-locked exit.
#include <vector>

#include "game/interaction/IInteractableObject.h"

class IPasswordKey : public IInteractableObject {
public:
    // Four keypad indices, each 0..8.
    virtual std::vector<int> GetPassword() const = 0;
};
