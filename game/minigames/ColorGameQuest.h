#pragma once
// The quest of the colour memory machine: won when the machine is.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/MiniGameQuest.h"

class ColorGame;

class ColorGameQuest : public MiniGameQuest {
public:
    eng::Ref<ColorGame> computer;

    static void Describe(eng::TypeBuilder<ColorGameQuest>& t);

    void SetUp_DefaultState() override;

protected:
    bool MachineWon() const override;
};
