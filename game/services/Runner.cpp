#include "game/services/Runner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Startup.h"
#include "game/services/OrbisServices.h"
#include "game/services/ads/AdsManager.h"

namespace Orbis {

void Runner::Run() {
    OrbisServices::RegisterResourceFolder();
    // The manager's own creation step registers it as the persistent instance.
    eng::GameObject* go = eng::Engine::Get().CreateObject("[AdsManager]");
    go->AddComponent<Ads::AdsManager>();
}

}  // namespace Orbis

ENG_STARTUP_HOOK("Orbis.Runner", &Orbis::Runner::Run)
