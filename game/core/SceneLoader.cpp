/*
 * Loads a scene in the background while a timer, not the load itself, drives the progress shown.
 * Start leads from the boot scene to Home through LoadScene, which hands the work to the
 * CoLoadScene routine. The routine holds back the scene switch, adds up frame times to
 * fakeTimeLoad, then releases the switch and calls onLoadComplete.
 */
#include "game/core/SceneLoader.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace Vex::Network {

void SceneLoader::Describe(eng::TypeBuilder<SceneLoader>& t) {
    t.Field("present", &SceneLoader::present)
        .Field("loadingText", &SceneLoader::loadingText)
        .Field("fillImage", &SceneLoader::fillImage)
        .Field("fakeTimeLoad", &SceneLoader::fakeTimeLoad);
}

void SceneLoader::Start() { LoadScene("Home", LoadSceneMode::Single, nullptr); }

void SceneLoader::LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode,
                            std::function<void()> onLoadComplete) {
    StartRoutine(CoLoadScene(sceneName, loadSceneMode, std::move(onLoadComplete)));
}

// The name is taken by value because the routine goes on after LoadScene has returned, when a
// reference to the caller's string could dangle.
eng::Routine SceneLoader::CoLoadScene(std::string sceneName, LoadSceneMode loadSceneMode,
                                      std::function<void()> onLoadComplete) {
    co_await eng::NextFrame{};
    const std::string name = sceneName;
    co_await eng::NextFrame{};
    if (loadSceneMode == LoadSceneMode::Additive)
        eng::Log::Warningf("SceneLoader: '{}' is loaded in single mode; the engine keeps one scene at a time", name);
    std::shared_ptr<eng::AsyncOperation> op = eng::SceneManager::LoadSceneAsync(name);
    // On this path the bar is left untouched and onLoadComplete is not called.
    if (!op) co_return;  // the engine has logged why
    op->allowSceneActivation = false;

    float time = 0;
    if (present) {
        // With fakeTimeLoad at 0.5, a time of 0.25 gives a ratio of 0.5 and shows "50%". A length
        // of 0 skips the loop, so the division never meets it.
        while (time < fakeTimeLoad) {
            co_await eng::NextFrame{};
            time += eng::Time::deltaTime();
            const float ratio = time / fakeTimeLoad;
            loadingText->text = fmt::format("{}%", static_cast<int>(ratio * 100));
            fillImage->fillAmount = ratio;
        }
        // Same frame as the last step, so an overshoot such as "104%" is never drawn.
        loadingText->text = "100%";
        fillImage->fillAmount = 1;
    } else {
        while (time < fakeTimeLoad) {
            co_await eng::NextFrame{};
            time += eng::Time::deltaTime();
        }
    }

    op->allowSceneActivation = true;
    // Called as soon as the hold is lifted, without waiting for the new scene to come up.
    if (onLoadComplete) onLoadComplete();
}

}  // namespace Vex::Network

ENG_REGISTER_COMPONENT_NAMED(Vex::Network::SceneLoader, "SceneLoader")
