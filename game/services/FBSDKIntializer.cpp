#include "game/services/FBSDKIntializer.h"

#include "engine/data/TypeRegistry.h"
#include "game/services/SocialSdk.h"

namespace Orbis {

void FBSDKIntializer::Describe(eng::TypeBuilder<FBSDKIntializer>&) {}

// Static handlers: the SDK keeps them past this object's life.
void FBSDKIntializer::Start() { SocialSdk::Init(&FBSDKIntializer::OnInitComplete, &FBSDKIntializer::OnHideUnity); }

}  // namespace Orbis

ENG_REGISTER_COMPONENT_NAMED(Orbis::FBSDKIntializer, "FBSDKIntializer")
