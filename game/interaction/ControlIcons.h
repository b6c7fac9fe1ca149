#pragma once
// Paints the on-screen controls' sprites when the controls are created and registers them by
// name, so the controls' scene file can name them: "ui_disc", "ui_ring", "ui_icon_hand",
// "ui_icon_jump", "ui_icon_crouch". White shapes; each image tints its own.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

class ControlIcons : public eng::Behaviour {
public:
    int size = 128;  // pixels per side of each sprite

    static void Describe(eng::TypeBuilder<ControlIcons>& t);
    // Paints and registers every sprite that is not registered yet.
    static void Register(int size = 128);

    void Awake() override;
};
