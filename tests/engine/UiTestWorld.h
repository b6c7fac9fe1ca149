#pragma once
// A headless engine with one canvas on a 1920x1080 screen (canvas scale 1, so canvas units
// are pixels with y flipped), and clean input state before and after each test.
#include <string>

#include "TestWorld.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace test {

class UiWorld {
public:
    explicit UiWorld(int screenW = 1920, int screenH = 1080) {
        eng::Input::State() = {};
        eng::Input::State().mousePosition = {-1000, -1000};  // hovers nothing unless a test moves it
        eng::SpriteLibrary::Clear();
        w.engine.screen().width = screenW;
        w.engine.screen().height = screenH;
        canvas = eng::Canvas::Create("Canvas");
    }
    ~UiWorld() {
        eng::Input::State() = {};
        eng::SpriteLibrary::Clear();
    }
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    // An element placed by its top-left corner in screen pixels (valid at canvas scale 1).
    eng::RectTransform* Element(const std::string& name, float x, float y, float width, float height,
                                eng::Transform* parent = nullptr) {
        auto* rt = eng::RectTransform::Create(name, parent ? parent : &canvas->transform());
        rt->Place({0, 1}, {x, -y}, {width, height});
        return rt;
    }
    // The same with an Image that takes hits.
    eng::Image* Box(const std::string& name, float x, float y, float width, float height,
                    eng::Transform* parent = nullptr) {
        return Element(name, x, y, width, height, parent)->gameObject().AddComponent<eng::Image>();
    }
    eng::EventSystem& events() { return eng::EventSystem::Get(); }
    void Layout() { eng::UiSystem::Get().Layout(); }

    TestWorld w;
    eng::Canvas* canvas = nullptr;
};

}  // namespace test
