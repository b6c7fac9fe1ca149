#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

using eng::Vec3;

// A camera at the origin looking along +Z, 60 degrees, 0.1..50 m, square view.
class RenderCulling : public testing::Test {
protected:
    RenderCulling() {
        auto* go = w.Create("Cam");
        cam = go->AddComponent<eng::Camera>();
        cam->fieldOfView = 60;
        cam->nearClip = 0.1f;
        cam->farClip = 50;
    }
    eng::MeshRenderer* Box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->mesh = "box";
        r->size = size;
        return r;
    }
    std::vector<std::string> Visible(int* culled = nullptr) {
        std::vector<std::string> names;
        for (auto* r : eng::Renderer::CollectVisible(*cam, 1.f, culled)) names.push_back(r->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TestWorld w;
    eng::Camera* cam = nullptr;
};

TEST_F(RenderCulling, KeepsWhatTheViewTouchesAndSkipsTheRest) {
    Box("Ahead", {0, 0, 5});
    Box("Behind", {0, 0, -5});
    Box("PastFar", {0, 0, 60});
    Box("FarOffSide", {20, 0, 5});       // 76 degrees off the axis
    Box("StraddlesEdge", {3.3f, 0, 5});  // centre just outside the 30 degree half-angle, a corner inside
    Box("AroundCamera", {0, 0, 0}, {20, 20, 20});
    Box("AboveView", {0, 10, 5});
    Box("LongWallBeside", {6, 0, 0}, {0.2f, 3, 40});  // centre beside the camera, runs into the view
    int culled = 0;
    EXPECT_EQ(Visible(&culled), (std::vector<std::string>{"Ahead", "AroundCamera", "LongWallBeside", "StraddlesEdge"}));
    EXPECT_EQ(culled, 4);
}

TEST_F(RenderCulling, FollowsTheCameraAndSkipsDisabledRenderers) {
    Box("Target", {0, 0, -5});
    auto* off = Box("Off", {0, 0, 5});
    off->SetEnabled(false);
    EXPECT_TRUE(Visible().empty());
    cam->transform().SetEulerAngles({0, 180, 0});  // turn round
    EXPECT_EQ(Visible(), std::vector<std::string>{"Target"});
    auto* parent = w.Create("Rig");
    cam->transform().SetParent(&parent->transform(), false);
    cam->transform().SetLocalEulerAngles({0, 0, 0});
    parent->transform().SetPosition({0, 0, -20});  // now behind the target, looking at it
    EXPECT_EQ(Visible(), std::vector<std::string>{"Target"});
}

// With linear fog and the fog's colour behind everything, all past twice the fog's end is drawn
// in the background's colour (lit surfaces are wholly fogged at its end, glows at twice it), so
// it is left out; nowhere else does the fog decide.
TEST_F(RenderCulling, LeavesOutWhatTheFogHidesWhollyAndOnlyThat) {
    Box("Near", {0, 0, 15});
    Box("Far", {0, 0, 30});
    Box("ReachesBack", {0, 0, 30}, {1, 1, 22});  // centre far, its near face at 19 m
    auto* rs = w.Create("Settings")->AddComponent<eng::RenderSettings>();
    rs->fogStart = 2;
    rs->fogEnd = 10;  // wholly fogged from 10 m, glows from 20 m
    struct Case {
        const char* what;
        bool fog;
        eng::FogMode mode;
        bool clearWithFog;
        std::vector<std::string> visible;
    };
    const std::vector<std::string> all{"Far", "Near", "ReachesBack"};
    const Case cases[] = {
        {"linear fog", true, eng::FogMode::Linear, true, {"Near", "ReachesBack"}},
        {"exponential fog never closes", true, eng::FogMode::Exponential, true, all},
        {"no fog", false, eng::FogMode::Linear, true, all},
        {"a background not of the fog's colour", true, eng::FogMode::Linear, false, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rs->fog = c.fog;
        rs->fogMode = c.mode;
        cam->clearWithFog = c.clearWithFog;
        EXPECT_EQ(Visible(), c.visible);
    }
}

TEST(RenderFrustum, PointsAgainstThePlanes) {
    const eng::Mat4 proj = glm::perspective(glm::radians(90.f), 1.f, 1.f, 10.f);
    const eng::Frustum f = eng::Frustum::FromMatrix(proj);  // GL view: looks down -Z
    EXPECT_TRUE(f.Contains({0, 0, -5}));
    EXPECT_FALSE(f.Contains({0, 0, -0.5f}));  // before the near plane
    EXPECT_FALSE(f.Contains({0, 0, -11}));
    EXPECT_TRUE(f.Contains({4.9f, 0, -5}));  // 90 degrees: the sides are at |x| = -z
    EXPECT_FALSE(f.Contains({5.1f, 0, -5}));
    EXPECT_FALSE(f.Intersects({{5.2f, -1, -5}, {6, 1, -4}}));  // beside the view at every depth it spans
    EXPECT_TRUE(f.Intersects({{4.8f, -1, -5}, {6, 1, -4}}));
}

// The scene data is laid out with forward +Z and right +X: a camera looking along its
// forward must show things on its +X side on the right half of the screen.
TEST(RenderCamera, ObjectsOnTheRightShowOnTheRight) {
    test::TestWorld w;
    auto* go = w.Create("Cam");
    auto* cam = go->AddComponent<eng::Camera>();
    const eng::Vec2 screen(1280, 720);
    struct Case {
        Vec3 euler;
        Vec3 point;
        bool right;
        bool top;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 1, 10}, true, true},       {{0, 0, 0}, {-2, -1, 10}, false, false},
        {{0, 90, 0}, {10, -1, -2}, true, false},    // yawed to look along +X: its right is -Z
        {{0, -90, 0}, {-10, 1, -2}, false, true},   // looking along -X: its right is +Z
        {{-30, 0, 0}, {0.5f, 0, 10}, true, false},  // pitched up: the horizon drops below centre
    };
    for (const Case& c : cases) {
        go->transform().SetEulerAngles(c.euler);
        const eng::Vec3 s = cam->WorldToScreenPoint(c.point, screen);
        EXPECT_GT(s.z, 0) << "in front";
        EXPECT_EQ(s.x > screen.x / 2, c.right) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(s.y < screen.y / 2, c.top) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(RenderCamera, ScreenRayGoesBackThroughThePoint) {
    test::TestWorld w;
    auto* go = w.Create("Cam");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetEulerAngles({10, 35, 0});
    auto* cam = go->AddComponent<eng::Camera>();
    const eng::Vec2 screen(1280, 720);
    const Vec3 target(4, 1, 12);
    const Vec3 s = cam->WorldToScreenPoint(target, screen);
    const eng::CameraRay ray = cam->ScreenPointToRay({s.x, s.y}, screen);
    const Vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
    const eng::CameraRay centre = cam->ScreenPointToRay(screen * 0.5f, screen);
    EXPECT_GT(glm::dot(centre.direction, go->transform().forward()), 0.99999f);
}

}  // namespace
