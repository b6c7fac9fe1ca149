/*
 * Loads a whole screen from JSON and uses it as a game would. The file gives the objects, their
 * components and the references between them, and the test then checks the layout, the values read
 * into the fields and a click on the button. References such as "#jump" go by an object's id,
 * while the test finds the objects by name.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"

namespace {

// The registered fields are enough to build a working screen from a scene file.
TEST(UiScene, BuildsAScreenFromAFile) {
    test::UiWorld ui;
    // Set up before the load, so that a warning logged at any point up to the check is caught.
    eng::LogCapture log;
    std::string error;
    ASSERT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(R"({"objects":[
      {"name":"Hud","components":[{"type":"RectTransform"},
         {"type":"Canvas","referenceResolution":[1920,1080],"matchWidthOrHeight":0.5,"sortOrder":3}],
       "children":[
        {"name":"Jump","id":"jump","components":[
           {"type":"RectTransform","anchorMin":[1,0],"anchorMax":[1,0],"pivot":[1,0],
            "anchoredPosition":[-50,50],"sizeDelta":[200,100]},
           {"type":"Image","color":"#FF000080","fillMethod":1,"fillAmount":0.5},
           {"type":"Button","targetGraphic":"#jump","colors":{"pressed":[0.5,0.5,0.5,1]}}]},
        {"name":"Label","components":[
           {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
           {"type":"Text","text":"<color=#FF0>Go</color>","fontSize":40,"alignment":4,"raycastTarget":false}]},
        {"name":"Stick","id":"stick","components":[{"type":"RectTransform"},{"type":"Image"},
           {"type":"Joystick","radius":80}]},
        {"name":"Desk","components":[{"type":"RectTransform"},
           {"type":"DesktopControls","joystick":"#stick",
            "bindings":[{"button":"#jump","inputs":["Key.Space","Key.Jump"]}]}]}]}]})"),
                                         "hud.json", error))
        << error;
    // The screen rects are worked out by the layout, not by the load.
    ui.Layout();
    auto* jump = ui.w.engine.Find("Jump")->GetComponent<eng::Button>();
    ASSERT_NE(jump, nullptr);
    auto* rt = jump->GetComponent<eng::RectTransform>();
    // Anchor and pivot are the bottom right corner and the offset is (-50, 50) with y up, which
    // gives (1670, 930) counted from the top left.
    EXPECT_EQ(rt->screenRect(), (eng::Rect{1920 - 50 - 200, 1080 - 50 - 100, 200, 100}));
    auto* img = jump->GetComponent<eng::Image>();
    // The file holds the enum as a number, as it does for the label's alignment.
    EXPECT_EQ(img->fillMethod, eng::FillMethod::Horizontal);
    // The id names an object; the reference ends up at that object's Image.
    EXPECT_EQ(jump->targetGraphic.Get(), img);
    EXPECT_EQ(jump->colors.pressed, eng::Color(0.5f, 0.5f, 0.5f, 1));
    auto* label = ui.w.engine.Find("Label")->GetComponent<eng::Text>();
    EXPECT_EQ(label->alignment, eng::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);
    auto* desk = ui.w.engine.FindObjectOfType<eng::DesktopControls>();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->joystick->radius, 80);
    ASSERT_EQ(desk->bindings.size(), 1u);
    EXPECT_EQ(desk->bindings[0].button.Get(), jump);
    // The unknown name stays in the list next to the good one, so a bad entry does not cost the
    // binding.
    EXPECT_EQ(desk->bindings[0].inputs, (std::vector<std::string>{"Key.Space", "Key.Jump"}));
    EXPECT_TRUE(log.ContainsPart("unknown input 'Key.Jump'")) << "a misspelt input is reported, not silently dead";

    int clicks = 0;
    jump->onClick.Add([&] { ++clicks; });
    // The label stretches over the whole canvas and comes after the button, so its raycastTarget
    // of false is what lets the pointer through. Down and up use the same pointer and the same
    // point, which makes one click.
    ui.events().PointerDown(0, rt->screenCenter());
    ui.events().PointerUp(0, rt->screenCenter());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
