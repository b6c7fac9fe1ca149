#pragma once
// Holds the coloured balls of a scene's code board; no behaviour of its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

class PasswordBoard : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> _balls;

    static void Describe(eng::TypeBuilder<PasswordBoard>& t);
};
