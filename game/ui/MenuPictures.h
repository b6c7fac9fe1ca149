#pragma once
// Paints the menu's pictures at start, so no image files are needed: one picture per main
// chapter ("chapter_1" .. "chapter_4"), the toy icon ("ui_toy", also sprite 0 of the sheet
// "toys" that the unlock panel's counts draw), the lock, and the monster over the title.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

class MenuPictures : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<MenuPictures>& t);
    static void Register();  // once per sprite library; later calls keep what is there
    void Awake() override;
};
