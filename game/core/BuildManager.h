#pragma once
// Developer shortcut: F1 goes back to the build's first scene.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

class BuildManager : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<BuildManager>&) {}
    void Update() override;
};
