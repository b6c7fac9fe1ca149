/*
 * Awake looks up the body on the same object and AddForce pushes it; without a body, the pushes
 * are ignored.
 */
#include "game/interaction/Cube.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

void Cube::Describe(eng::TypeBuilder<Cube>&) {}

void Cube::Awake() {
    _rigidbody = GetComponent<eng::Rigidbody>();
    if (!_rigidbody) eng::Log::Errorf("Cube '{}' has no rigid body to push", name());
}

void Cube::AddForce(const eng::Vec3& transformForward) {
    // The vector's length counts: length 1 gives a force of 100, length 2 gives 200.
    if (_rigidbody) _rigidbody->AddForce(transformForward * kForceScale, eng::ForceMode::Force);
}

ENG_REGISTER_COMPONENT(Cube)
