#pragma once
// Services of the device the game runs on: opening a link in the browser and the display's
// metrics. Headless runs never leave the process: links are only logged.
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Platform {
public:
    // http, https, mailto and store links; anything else, or text with spaces or control
    // characters, is refused with an error line. Goes through SDL_OpenURL, never a shell.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);

    // The display the window is on (the first display before a window exists). Without a
    // video system these read the engine's Screen values.
    static int DisplayRefreshRate();
    static float DisplayDpi();
    static Vec2 DisplaySize();
};

}  // namespace eng
