#pragma once
// Initialises the social SDK when its object first becomes active. Both handlers do nothing:
// the SDK is made ready for what it does on its own.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace Orbis {

class FBSDKIntializer : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<FBSDKIntializer>& t);
    void Start() override;

private:
    static void OnInitComplete() {}
    static void OnHideUnity(bool /*isGameShown*/) {}
};

}  // namespace Orbis
