#pragma once
// The boot scene's loader: loads a scene in the background behind a progress bar that is driven
// by time alone, holding the switch until fakeTimeLoad seconds have passed.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vex::Network {

// The engine keeps one scene loaded at a time; Additive is taken as Single (logged).
enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneLoader : public eng::Behaviour {
public:
    bool present = true;  // show the percentage and the bar
    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::Image> fillImage;  // fill 0..1
    float fakeTimeLoad = 0.5f;       // seconds of progress shown

    static void Describe(eng::TypeBuilder<SceneLoader>& t);

    // Hands the load to a routine on this loader and returns at once.
    void LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode, std::function<void()> onLoadComplete);

    void Start() override;

private:
    eng::Routine CoLoadScene(std::string sceneName, LoadSceneMode loadSceneMode, std::function<void()> onLoadComplete);
};

}  // namespace Vex::Network
