// The prize wheel: where on the dial a stop lands, lamps and the quest's completion, the
// interstitial after a miss, and the arrow's single sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/core/Tween.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/Wheel.h"
#include "game/minigames/WheelButton.h"
#include "game/minigames/WheelComputer.h"
#include "game/minigames/WheelQuest.h"
#include "tests/game/AdsTestSupport.h"

namespace {

using flowtest::ChapterWorld;

// Local Euler angles as the stopped arrow reports them (0..360) for a dial angle z.
eng::Vec3 Arrow(float z) { return {0, 0, std::fmod(z + 360.f, 360.f)}; }

struct SegmentCase {
    float z;
    int segment;
};

TEST(WheelComputer, SegmentAtEachBoundary) {
    const std::vector<float> widths = WheelComputer().resultValue;
    // Bounds 15, 22.2, 42.2, 44.8, 73.2, 87.7 % fall at z = -63, -50.04, -14.04, -9.36,
    // 41.76, 67.86; the last segment ends where the dial does.
    for (const SegmentCase c : {SegmentCase{-90.f, 0},
                                {-63.05f, 0},
                                {-62.95f, 1},
                                {-50.1f, 1},
                                {-50.f, 2},
                                {-14.1f, 2},
                                {-14.f, 3},
                                {-9.4f, 3},
                                {-9.3f, 4},
                                {41.7f, 4},
                                {41.8f, 5},
                                {67.8f, 5},
                                {67.9f, 6},
                                {90.f, 6},
                                // past either end of the dial: the first segment
                                {-100.f, 0},
                                {90.5f, 0}})
        EXPECT_EQ(WheelComputer::SegmentAt(Arrow(c.z), widths), c.segment) << c.z;

    WheelComputer machine;
    EXPECT_EQ(machine.CheckPos(Arrow(-60.f)), MiniGameResult::Win);
    EXPECT_EQ(machine.CheckPos(Arrow(0.f)), MiniGameResult::Lose);
    EXPECT_EQ(machine.CheckPos(Arrow(50.f)), MiniGameResult::Win);
    machine.resultValue = {10.f};
    EXPECT_EQ(machine.CheckPos(Arrow(0.f)), MiniGameResult::Draw);
}

// A wheel machine as its quest's only object, with three lamps; a plain quest follows it.
struct WheelWorld {
    ChapterWorld world;
    WheelQuest* quest = nullptr;
    WheelComputer* computer = nullptr;
    Wheel* wheel = nullptr;
    WheelButton* button = nullptr;
    eng::Transform* arrow = nullptr;
    std::vector<eng::MeshRenderer*> lamps;
    eng::MaterialPtr off = eng::Material::Create("test_lamp_off");
    eng::MaterialPtr lit = eng::Material::Create("test_lamp_lit");

    explicit WheelWorld(int questsBefore = 0) {
        world.AddPlainQuests(questsBefore);
        quest = world.AddQuest<WheelQuest>("WheelQuest");
        world.AddPlainQuests(1);
        eng::GameObject* machineGo = world.w.Create("Wheel", &quest->transform());
        computer = machineGo->AddComponent<WheelComputer>();
        eng::GameObject* dial = world.w.Create("Dial", &machineGo->transform());
        wheel = dial->AddComponent<Wheel>();
        arrow = &world.w.Create("Arrow", &dial->transform())->transform();
        wheel->arrow = arrow;
        button = world.w.Create("Button", &machineGo->transform())->AddComponent<WheelButton>();
        for (int i = 0; i < 3; ++i) {
            auto* lamp = world.w.Create("Lamp", &machineGo->transform())->AddComponent<eng::MeshRenderer>();
            lamp->materials = {off};
            lamps.push_back(lamp);
            computer->_renderers.emplace_back(lamp);
        }
        computer->_material = {off, lit};
        computer->wheelButton = button;
        computer->wheel = wheel;
        computer->speed = 2.f;
        computer->startPos = {0, 0, -90};
        computer->endPos = {0, 0, 90};
        quest->computer = computer;
        world.StartChapter(0);
        world.w.Step();
    }

    // The arrow is at dial angle z when a hand hits the button.
    void HitAt(float z, eng::Collider* hand = nullptr) {
        arrow->SetLocalRotation(eng::math::FromEulerDegrees({0, 0, z}));
        button->OnTriggerEnter(hand ? *hand : *world.blueHand);
    }
    int LitLamps() const {
        int n = 0;
        for (auto* l : lamps) n += l->sharedMaterial() == lit;
        return n;
    }
    int CurrentQuest() const { return world.gm->CurrentQuest(); }
};

int CountOf(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& e : v) n += e == s;
    return n;
}

TEST(WheelComputer, ThreeWinsLightTheLampsInOrderAndCompleteTheQuest) {
    WheelWorld ww;
    ww.HitAt(-60.f, ww.world.untagged);  // only a hand presses the button
    EXPECT_FALSE(ww.computer->isLoadingResult);

    ww.HitAt(-60.f, ww.world.redHand);
    ww.world.w.Run(1.0);
    ww.HitAt(50.f);  // the button is dead for the 2 s after a win
    ww.world.w.Run(1.1);
    EXPECT_EQ(ww.LitLamps(), 1);
    EXPECT_EQ(ww.lamps[0]->sharedMaterial(), ww.lit);

    ww.HitAt(50.f);
    ww.world.w.Run(2.1);
    EXPECT_EQ(ww.lamps[1]->sharedMaterial(), ww.lit);
    EXPECT_EQ(ww.CurrentQuest(), 0);
    ww.world.Silence();

    ww.HitAt(-12.f);  // the narrow segment
    ww.world.w.Run(2.1);
    EXPECT_EQ(ww.LitLamps(), 3);
    EXPECT_EQ(CountOf(ww.world.Sounding(), "Win"), 1);
    EXPECT_EQ(ww.CurrentQuest(), 1);

    // Won: the button is dead for good and the arrow rests where it stopped.
    ww.world.Silence();
    ww.HitAt(0.f);
    ww.world.w.Run(1.0);
    EXPECT_TRUE(ww.world.Sounding().empty());
    EXPECT_FALSE(ww.wheel->IsSweeping());
    EXPECT_EQ(ww.CurrentQuest(), 1);
}

// The hint counts the lamps lit; a miss leaves it.
TEST(WheelQuest, TheHintCountsTheLampsLit) {
    WheelWorld ww;
    auto count = [&] {
        const std::string& t = ww.world.hintText->text;
        const size_t open = t.rfind('(');
        return open == std::string::npos ? std::string() : t.substr(open);
    };
    EXPECT_EQ(count(), "(0/3)");
    ww.HitAt(-60.f);
    ww.world.w.Run(2.1);
    EXPECT_EQ(count(), "(1/3)");
    ww.HitAt(-88.f);  // the first segment loses
    ww.world.w.Run(2.1);
    EXPECT_EQ(count(), "(1/3)");
    ww.HitAt(50.f);
    ww.world.w.Run(2.1);
    EXPECT_EQ(count(), "(2/3)");
}

TEST(WheelComputer, AWinBeforeTheChapterReachesTheQuestCountsNothing) {
    WheelWorld ww(1);
    ww.HitAt(-60.f);
    ww.world.w.Run(2.1);
    EXPECT_EQ(ww.LitLamps(), 0);
    EXPECT_EQ(ww.computer->intTrueAnswer, 0);
    EXPECT_TRUE(ww.wheel->IsSweeping());  // sweeping again
}

TEST(WheelComputer, AMissSoundsTheLossAndRequestsAnInterstitial) {
    adstest::KitGuard guard;
    auto state = std::make_shared<adstest::ScriptedAds::State>();
    Orbis::Ads::AdsManager::testMode = false;
    Orbis::Ads::AdsManager::adapterFactory = [state] { return std::make_unique<adstest::ScriptedAds>(state); };
    WheelWorld ww;
    ww.world.w.Create("[AdsManager]")->AddComponent<Orbis::Ads::AdsManager>();
    ww.world.w.Step();
    ww.world.Silence();

    ww.HitAt(0.f);
    EXPECT_EQ(CountOf(ww.world.Sounding(), "Lose"), 1);
    ww.world.w.Run(0.3);
    ww.HitAt(-60.f);  // dead until the ad is asked for
    EXPECT_EQ(state->Count("ShowInterstitial"), 0);
    ww.world.w.Run(0.3);
    EXPECT_EQ(state->Count("ShowInterstitial"), 1);
    EXPECT_FALSE(ww.computer->isLoadingResult);
    EXPECT_TRUE(ww.wheel->IsSweeping());
    ww.world.w.Run(2.5);
    EXPECT_EQ(ww.LitLamps(), 0);
}

TEST(Wheel, TheArrowSweepsOnOneTweenThoughItsQuestSetsItUpTwice) {
    WheelWorld ww;
    ww.world.w.Run(1.0);
    EXPECT_NEAR(eng::math::ToEulerDegrees(ww.arrow->localRotation()).z, 0.f, 2.f);
    ww.world.w.Run(1.5);  // on its way back
    EXPECT_NEAR(eng::math::ToEulerDegrees(ww.arrow->localRotation()).z, 45.f, 2.f);
    EXPECT_EQ(eng::Tween::Kill(ww.wheel) + eng::Tween::Kill(ww.arrow), 1);
}

TEST(Wheel, DisablingTheDialStopsTheArrow) {
    WheelWorld ww;
    ww.wheel->gameObject().SetActive(false);
    EXPECT_FALSE(ww.wheel->IsSweeping());
}

}  // namespace
