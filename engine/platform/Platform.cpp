/*
 * Answers display queries from SDL while its video subsystem is up, then falls back to the
 * engine's screen values and last to fixed defaults. Links take a separate path: the scheme and
 * character check runs first, then the headless test, and what passes both goes to SDL.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

// Finds the window through the current GL context; without one, display 0 is used.
int DisplayIndex() {
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
        const int i = SDL_GetWindowDisplayIndex(w);
        if (i >= 0) return i;
    }
    return 0;
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Platform::IsOpenableURL(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "mailto:", "market://", "itms-apps://"};
    bool schemeOk = false;
    for (const char* s : schemes) {
        const std::string p(s);
        if (url.size() > p.size() && std::equal(p.begin(), p.end(), url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            schemeOk = true;
    }
    if (!schemeOk) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned cast keeps UTF-8 bytes from 0x80 up from comparing as negative, so they
        // pass.
        return u <= 0x20 || u == 0x7F;
    });
}

bool Platform::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Errorf("Refusing to open '{}': not an http(s), mailto or store link", url);
        return false;
    }
    Engine* e = Engine::TryGet();
    if (!e || e->app().headless) {
        Log::Infof("Open URL (headless, not opened): {}", url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Errorf("Cannot open '{}': {}", url, SDL_GetError());
        return false;
    }
    Log::Infof("Opened URL: {}", url);
    return true;
}

int Platform::DisplayRefreshRate() {
    SDL_DisplayMode mode{};
    // SDL gives a rate of 0 when it does not know it.
    if (VideoUp() && SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    Engine* e = Engine::TryGet();
    return e ? e->screen().refreshRate : 60;
}

float Platform::DisplayDpi() {
    float ddpi = 0;
    if (VideoUp() && SDL_GetDisplayDPI(DisplayIndex(), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    Engine* e = Engine::TryGet();
    return e ? e->screen().dpi : 96.f;
}

Vec2 Platform::DisplaySize() {
    SDL_DisplayMode mode{};
    if (VideoUp() && SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) == 0)
        return {static_cast<float>(mode.w), static_cast<float>(mode.h)};
    Engine* e = Engine::TryGet();
    return e ? Vec2(static_cast<float>(e->screen().width), static_cast<float>(e->screen().height)) : Vec2(1280, 720);
}

}  // namespace eng
