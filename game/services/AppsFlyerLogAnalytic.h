#pragma once
// The analytics back end the game uses: each call becomes one named event with text
// parameters, handed to the attribution analytics service.
#include "game/services/ILogAnalytic.h"

namespace Orbis {

class AppsFlyerLogAnalytic : public ILogAnalytic {
public:
    void Send(AnalyticsEventId id, const std::vector<std::string>& args) override;
};

}  // namespace Orbis
