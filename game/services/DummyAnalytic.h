#pragma once
// A test back end: one log line per call, nothing sent.
#include "game/services/ILogAnalytic.h"

namespace Orbis {

class DummyAnalytic : public ILogAnalytic {
public:
    void Send(AnalyticsEventId id, const std::vector<std::string>& args) override;
};

}  // namespace Orbis
