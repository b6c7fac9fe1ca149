#pragma once
// Releases a hanging bucket: a hand touching the button shows the bucket and lets it drop,
// with the same press as a machine's button.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/PressButton.h"

class FillMaterialButton : public PressButton {
public:
    eng::Ref<eng::GameObject> bucket;  // hidden, with its rigid body's gravity off, until released

    static void Describe(eng::TypeBuilder<FillMaterialButton>& t);

protected:
    void OnPressed() override;
};
