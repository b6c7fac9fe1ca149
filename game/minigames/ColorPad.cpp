/*
 * Turns a hand's contact into one press reported to the parent ColorGame, then plays a tween that
 * keeps the pad locked until it ends.
 */
#include "game/minigames/ColorPad.h"

#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"
#include "game/minigames/ColorGame.h"

void ColorPad::Describe(eng::TypeBuilder<ColorPad>& t) {
    t.Field("parent", &ColorPad::parent).Field("padID", &ColorPad::padID);
}

void ColorPad::SetParent(ColorGame* colorGame) { parent = colorGame; }

void ColorPad::OnTriggerEnter(eng::Collider& other) {
    if (isPressed || !Tags::IsHand(other)) return;
    if (parent) parent->OnPressColorPad(padID);
    // Locks the pad for the whole sequence, 0.25 s in plus 0.15 s out, so further contacts within
    // 0.4 s are not reported as extra presses.
    isPressed = true;
    // Pushed in, then out a little further: the pad visibly answers every hit, judged or not.
    eng::Transform* t = &transform();
    eng::Sequence::Create()
        .Append(eng::Tween::LocalMove(t, {0, 0, 0.002f}, kPushTime))
        .Append(eng::Tween::LocalMove(t, {0, 0, 0.005f}, kReturnTime))
        .OnComplete([this] { isPressed = false; });
}

ENG_REGISTER_COMPONENT(ColorPad)
