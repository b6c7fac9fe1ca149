/*
 * Flies the body to an anchor and on to a landing point as one tween sequence. Move switches off
 * the motor, the player and the controller so that they do not steer the body meanwhile, and the
 * sequence's completion callback switches them on again. isSwing is true from the start of the
 * flight until that callback.
 */
#include "game/interaction/CharacterSwing.h"

#include "engine/core/Ease.h"
#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/MyPlayer.h"

void CharacterSwing::Describe(eng::TypeBuilder<CharacterSwing>& t) {
    t.Field("velocity", &CharacterSwing::velocity)
        .Field("highDistance", &CharacterSwing::highDistance)
        .Field("_myCharacterController", &CharacterSwing::_myCharacterController)
        .Field("_motor", &CharacterSwing::_motor)
        .Field("_player", &CharacterSwing::_player);
}

void CharacterSwing::EnableCharacterControll(bool isActive) {
    if (_motor) _motor->SetEnabled(isActive);
    if (_player) _player->SetEnabled(isActive);
    if (_myCharacterController) _myCharacterController->SetEnabled(isActive);
}

void CharacterSwing::Move(const eng::Vec3& position, const eng::Vec3& endPos, bool isRotate) {
    eng::Transform& body = transform();
    // Only the height difference counts: with highDistance 2 and the body at y 1, an anchor at y
    // 2.9 is ignored and one at y 3 starts the swing.
    if (position.y - body.position().y < highDistance) return;
    isSwing = true;
    EnableCharacterControll(false);
    // Distance over speed gives the duration: 6 units at velocity 3 take 2 seconds. It divides by
    // velocity, which must therefore not be zero.
    const float approach = glm::length(position - body.position()) / velocity;
    // One flash: a single smooth rise and settle, not a body shaken back and forth.
    constexpr float kFlashes = 1.f;
    auto seq = eng::Sequence::Create()
                   .Append(eng::Tween::Move(&body, position, approach).SetEase(eng::Ease::Flash, kFlashes))
                   .Append(eng::Tween::Move(&body, endPos, kLandDuration).SetEase(eng::Ease::Flash, kFlashes));
    // Inserted at time 0, the full turn runs alongside the first move and lasts just as long.
    if (isRotate)
        seq.Insert(0, eng::Tween::Rotate(&body, {0, 360, 0}, approach, eng::RotateMode::FastBeyond360)
                          .SetEase(eng::Ease::Linear));
    // The callback runs later, when this component may be gone, so it holds a Ref and tests it
    // first.
    eng::Ref<CharacterSwing> self(this);
    seq.OnComplete([self, endPos] {
        if (!self) return;
        self->EnableCharacterControll(true);
        // The tweens moved the transform, not the motor, so the motor is told where the body
        // landed.
        if (self->_motor) self->_motor->SetPosition(endPos, true);
        self->isSwing = false;
    });
}

ENG_REGISTER_COMPONENT(CharacterSwing)
