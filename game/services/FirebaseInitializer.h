#pragma once
// Starts the app-platform SDK when its object is created: asks it to check and repair its
// native dependencies and logs what it answers. Nothing in the game waits for the answer.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace Orbis {

class FirebaseInitializer : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<FirebaseInitializer>& t);
    void Awake() override;
};

}  // namespace Orbis
