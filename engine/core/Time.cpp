/*
 * Gives game code static access to the clock, application, screen and scene state that the Engine
 * instance owns. Nearly everything forwards to that instance and keeps no copy, so a read gives
 * the value of the moment. The setters for the time scale and fixed step clamp their input first,
 * and loading by build index turns the index into a name before taking the same path as loading by
 * name.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

float Time::deltaTime() { return Engine::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
void Time::SetTimeScale(float s) { Engine::Get().time().timeScale = std::max(0.f, s); }
double Time::time() { return Engine::Get().time().time; }
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
// Zero or negative steps are raised to 0.0001, so the step stored here is above zero.
void Time::SetFixedDeltaTime(float dt) { Engine::Get().time().fixedDeltaTime = std::max(1e-4f, dt); }
long Time::frameCount() { return Engine::Get().time().frameCount; }

bool Application::isPlaying() { return Engine::Get().app().isPlaying; }
const std::string& Application::platform() { return Engine::Get().app().platform; }
const std::string& Application::version() { return Engine::Get().app().version; }
int Application::targetFrameRate() { return Engine::Get().app().targetFrameRate; }
// Stored as given, without the clamping the time setters do.
void Application::SetTargetFrameRate(int fps) { Engine::Get().app().targetFrameRate = fps; }
bool Application::isHeadless() { return Engine::Get().app().headless; }
// Only raises a flag: the call returns and the caller's code goes on.
void Application::Quit() { Engine::Get().app().quitRequested = true; }
bool Application::isPaused() { return Engine::Get().app().isPaused; }

int Screen::width() { return Engine::Get().screen().width; }
int Screen::height() { return Engine::Get().screen().height; }
float Screen::dpi() { return Engine::Get().screen().dpi; }
int Screen::refreshRate() { return Engine::Get().screen().refreshRate; }
bool Screen::fullScreen() { return Engine::Get().screen().fullScreen; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // rootHoles_ must match the number of null entries: 5 slots with 2 holes reserve room for 3.
    // Too high a count would wrap this unsigned subtraction.
    out.reserve(roots_.size() - rootHoles_);
    for (GameObject* go : roots_)
        if (go) out.push_back(go);
    return out;
}

void SceneManager::SetBuildList(std::vector<std::string> names) { Engine::Get().buildList = std::move(names); }
const std::vector<std::string>& SceneManager::BuildList() { return Engine::Get().buildList; }
void SceneManager::Register(const std::string& name, SceneBuilder b) {
    // Registering a name again replaces its earlier builder.
    Engine::Get().sceneBuilders[name] = std::move(b);
}
void SceneManager::SetResolver(SceneResolver r) { Engine::Get().sceneResolver = std::move(r); }
bool SceneManager::Exists(const std::string& name) { return static_cast<bool>(Engine::Get().FindScene(name)); }
bool SceneManager::LoadScene(const std::string& name) { return Engine::Get().LoadScene(name); }
bool SceneManager::LoadScene(int index) {
    const auto& list = BuildList();
    // With 3 scenes listed, 0 to 2 are valid and 3 is refused; an empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Errorf("Scene with build index {} couldn't be loaded: the build lists {} scenes", index, list.size());
        return false;
    }
    return Engine::Get().LoadScene(list[static_cast<size_t>(index)]);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Get().LoadSceneAsync(name);
}
Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

}  // namespace eng
