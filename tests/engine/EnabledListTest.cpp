// The per-type lists of enabled components read as a scan of every object would: the same set,
// in creation order, however often things were switched off and on.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace {

using eng::Camera;
using eng::Light;

std::vector<Light*> Scanned(test::TestWorld& w) {
    std::vector<Light*> out;
    for (Light* l : w.engine.FindObjectsOfType<Light>())
        if (l->enabled()) out.push_back(l);
    return out;
}

TEST(EnabledList, MatchesAScanAfterSwitchingOffAndOn) {
    test::TestWorld w;
    std::vector<Light*> lights;
    for (int i = 0; i < 6; ++i) lights.push_back(w.Create("light")->AddComponent<Light>());
    // A second light on an early object: it comes after that object's first, before later objects.
    lights.push_back(lights[1]->gameObject().AddComponent<Light>());
    EXPECT_EQ(eng::EnabledList<Light>::Items(), Scanned(w));

    lights[0]->SetEnabled(false);
    lights[3]->gameObject().SetActive(false);
    EXPECT_EQ(eng::EnabledList<Light>::Items(), Scanned(w));
    lights[0]->SetEnabled(true);  // back at the front, not the end
    lights[3]->gameObject().SetActive(true);
    EXPECT_EQ(eng::EnabledList<Light>::Items(), Scanned(w));

    w.engine.DestroyImmediate(&lights[2]->gameObject());
    w.engine.DestroyImmediate(lights[6]);
    EXPECT_EQ(eng::EnabledList<Light>::Items(), Scanned(w));
    EXPECT_EQ(eng::EnabledList<Light>::Items().size(), 5u);
}

TEST(EnabledList, MainCameraIsTheTaggedOneElseTheFirstMade) {
    test::TestWorld w;
    Camera* first = w.Create("first")->AddComponent<Camera>();
    Camera* second = w.Create("second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first) << "re-enabled, the first made is first again";
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    w.engine.Destroy(&second->gameObject());
    EXPECT_EQ(Camera::main(), first) << "a camera being destroyed is not the main one";
}

}  // namespace
