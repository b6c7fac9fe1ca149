/*
 * Start records the hanging position that Delivered restores; clearing velocity and gravity there
 * keeps the old fall out of the next release.
 */
#include "game/interaction/HangingBucket.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void HangingBucket::Start() { originalPos = transform().position(); }

void HangingBucket::Delivered() {
    OnInteract();
    transform().SetPosition(originalPos);
    if (eng::Rigidbody* body = GetComponent<eng::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->useGravity = false;
    }
    gameObject().SetActive(false);
}
