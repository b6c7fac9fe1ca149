#pragma once
// Game clock, application facts and screen metrics. In headless runs the caller sets all of
// them (frame length, refresh rate, screen size), so tests control every value.
#include <string>

namespace eng {

struct TimeState {
    double time = 0;          // game time at the start of this frame
    double unscaledTime = 0;  // real time at the start of this frame
    double fixedTime = 0;
    float deltaTime = 0;  // scaled; the fixed step while fixed steps run
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 1.f / 60.f;
    int maxFixedStepsPerFrame = 5;
    long frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative is taken as 0
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static long frameCount();
};

struct AppState {
    bool isPlaying = true;
    std::string platform = "Linux";
    std::string version = TANSY_VERSION;
    int targetFrameRate = 60;
    bool headless = true;
    bool quitRequested = false;
    bool isPaused = false;  // the last pause state behaviours were told of
};

class Application {
public:
    static bool isPlaying();
    static const std::string& platform();
    static const std::string& version();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isHeadless();
    static void Quit();
    // True between an OnApplicationPause(true) and the OnApplicationPause(false) after it.
    static bool isPaused();
};

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    int refreshRate = 60;
    bool fullScreen = false;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static int refreshRate();
    static bool fullScreen();
};

}  // namespace eng
