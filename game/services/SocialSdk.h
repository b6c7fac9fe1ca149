#pragma once
// Our stand-in for the social SDK: initialising it is all the game does. The init-complete
// callback arrives on the main thread in a later frame; the visibility callback hears the
// game hidden and shown again (the application's pause and resume), as the real SDK tells
// its host when its own screens cover the game. One SDK lives per engine.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace Orbis {

class SocialSdk : public eng::Subsystem {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    // A second call while initialised only replaces the callbacks.
    static void Init(InitDelegate onInitComplete, HideDelegate onHideUnity, const std::string& authResponse = "");
    static bool IsInitialized();

    void ApplicationPause(bool paused) override;

private:
    static SocialSdk& Get();
    bool initialized_ = false;
    HideDelegate onHide_;
};

}  // namespace Orbis
