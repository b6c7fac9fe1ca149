#pragma once
// Writes the saved-data store through to its file whenever the application is paused: a
// phone may kill a backgrounded game without another word, and nothing saved may be lost.
// The game adds it once after opening the store:
//
//   engine.AddSubsystem<eng::PrefsFlush>();
#include "engine/core/Engine.h"

namespace eng {

class PrefsFlush final : public Subsystem {
public:
    void ApplicationPause(bool paused) override;
};

}  // namespace eng
