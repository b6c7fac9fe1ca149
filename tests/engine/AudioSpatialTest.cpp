// Placed sources heard from a listener: the mixed block's channels for near and far sources,
// either side, and the same source after the listener turns round.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {

using eng::AudioSource;
using eng::Vec3;

struct Channels {
    float left = 0;
    float right = 0;
};

class AudioSpatialTest : public ::testing::Test {
protected:
    AudioSpatialTest() { ear = w.Create("ear")->AddComponent<eng::AudioListener>(); }
    // A looping constant 0.5 at `at`, fully placed, full volume within 1 m, silent beyond 11 m.
    AudioSource* Source(const Vec3& at) {
        auto* s = w.Create("speaker")->AddComponent<AudioSource>();
        s->transform().SetPosition(at);
        s->clip = eng::AudioClip::Create("hum", std::vector<float>(4410, 0.5f));
        s->loop = true;
        s->spatialBlend = 1;
        s->minDistance = 1;
        s->maxDistance = 11;
        s->Play();
        return s;
    }
    Channels Heard() {
        std::vector<float> out(2 * 64);
        eng::AudioSystem::Get().Mix(out.data(), 64);
        return {out[0], out[1]};
    }
    test::TestWorld w;
    eng::AudioListener* ear = nullptr;
};

TEST_F(AudioSpatialTest, NearerIsLouderAndBeyondTheRangeIsSilent) {
    AudioSource* s = Source({0, 0, 0.5f});  // ahead, inside minDistance
    EXPECT_FLOAT_EQ(Heard().left, 0.5f);
    EXPECT_FLOAT_EQ(Heard().right, 0.5f);
    s->transform().SetPosition({0, 0, 6});  // halfway through the fade
    EXPECT_NEAR(Heard().left, 0.25f, 1e-5f);
    s->transform().SetPosition({0, 0, 20});
    EXPECT_EQ(Heard().left, 0.f);
    EXPECT_EQ(Heard().right, 0.f);
}

TEST_F(AudioSpatialTest, SideFollowsTheListenersFacing) {
    Source({-3, 0, 0});  // on the left of a listener facing +z
    const Channels facing = Heard();
    EXPECT_GT(facing.left, 0.f);
    EXPECT_EQ(facing.right, 0.f) << "fully to one side";

    ear->transform().SetEulerAngles({0, 180, 0});  // turned round: now on the right
    const Channels turned = Heard();
    EXPECT_FLOAT_EQ(turned.right, facing.left);
    EXPECT_EQ(turned.left, 0.f);
}

TEST_F(AudioSpatialTest, FlatSourcesAndNoListenerIgnoreThePlace) {
    AudioSource* s = Source({-20, 0, 0});
    s->spatialBlend = 0;
    EXPECT_FLOAT_EQ(Heard().left, 0.5f);
    EXPECT_FLOAT_EQ(Heard().right, 0.5f);
    s->spatialBlend = 0.5f;  // half placed: half the fade, half the pan
    const Channels half = Heard();
    EXPECT_NEAR(half.left, 0.25f, 1e-5f);
    EXPECT_NEAR(half.right, 0.125f, 1e-5f);
    s->spatialBlend = 1;
    ear->SetEnabled(false);
    EXPECT_FLOAT_EQ(Heard().left, 0.5f) << "nobody listening from anywhere";
}

}  // namespace
