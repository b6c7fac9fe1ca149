#pragma once

namespace Orbis {

class Runner {
public:
    // Start-up hook of the services kit, run by the engine once per start before the first
    // scene loads: makes the kit's resources findable and creates "[AdsManager]".
    static void Run();
};

}  // namespace Orbis
