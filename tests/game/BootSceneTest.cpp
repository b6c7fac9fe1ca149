// The shipped boot and home scenes in a headless world: boot hands over to "Home" with the
// persistent managers alive and the calm track playing, and F1 goes round again.
#include <gtest/gtest.h>

#include <string>

#include "SavedDataFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/ui/AudioKey.h"
#include "game/ui/SoundManager.h"

namespace {

struct BootWorld : gametest::SavedDataScope {
    BootWorld() {
        w.engine.buildList = {"Boot", "Home"};
        eng::SceneFile::InstallSceneResolver();
        EXPECT_TRUE(w.engine.LoadSceneNow("Boot"));
    }
    std::string scene() { return eng::SceneManager::GetActiveScene().name(); }
    eng::AudioSource* bg() { return SoundManager::Instance->bgAudioSource.Get(); }
};

TEST(BootScene, HandsOverToHomeWithThePersistentManagersAndTheCalmTrack) {
    BootWorld b;
    ASSERT_TRUE(GameDataManager::Instance);
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_EQ(gametest::SavedDataScope::Stored("PlayerData"), gametest::kFreshPlayerRecord);
    b.w.Step(32);  // two waiting frames and 0.5 s of progress
    EXPECT_EQ(b.scene(), "Boot");
    b.w.Step(2);
    ASSERT_EQ(b.scene(), "Home");

    ASSERT_TRUE(GameDataManager::Instance);
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_TRUE(b.bg()->isPlaying());
    EXPECT_EQ(b.bg()->clip->name(), "Bg_Normal");
    // What a player would hear: the mixer's output over a tenth of a second is not silence.
    std::vector<float> block(2 * 4410);
    eng::AudioSystem::Get().Mix(block.data(), 4410);
    EXPECT_GT(eng::AudioSystem::Get().LastPeak(), 0.01f);
    EXPECT_EQ(&b.bg()->transform().parent()->gameObject(), &SoundManager::Instance->gameObject())
        << "the sources are the manager's children and persist with it";
}

// The clip lists are read by position; the boot scene names none, so the manager fills them
// from the AudioKey names in key order.
TEST(BootScene, SoundManagerClipsFollowTheAudioKeyOrderAndTheLoopSourceIsLast) {
    BootWorld b;
    const SoundManager& m = *SoundManager::Instance;
    ASSERT_EQ(m.bgClips.size(), static_cast<size_t>(AudioKeys::kBackgroundCount));
    ASSERT_EQ(m.sfxClips.size(), static_cast<size_t>(AudioKeys::kEffectCount));
    for (int i = 0; i < AudioKeys::kBackgroundCount; ++i) {
        ASSERT_TRUE(m.bgClips[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(m.bgClips[static_cast<size_t>(i)]->name(), AudioKeys::BackgroundName(static_cast<AudioKey>(i)));
    }
    for (int i = 0; i < AudioKeys::kEffectCount; ++i) {
        ASSERT_TRUE(m.sfxClips[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(m.sfxClips[static_cast<size_t>(i)]->name(), AudioKeys::EffectName(static_cast<AudioKey>(i)));
    }
    ASSERT_GE(m.sfxAudioSources.size(), 3u) << "at least two one-shot sources besides the loop source";
    for (size_t i = 0; i < m.sfxAudioSources.size(); ++i) {
        ASSERT_TRUE(m.sfxAudioSources[i]) << i;
        EXPECT_EQ(m.sfxAudioSources[i]->loop, i + 1 == m.sfxAudioSources.size()) << i;
    }
}

TEST(BootScene, F1FromHomeRunsTheBootSceneAgainWithoutASecondSetOfManagers) {
    BootWorld b;
    b.w.Step(40);
    ASSERT_EQ(b.scene(), "Home");
    SoundManager* sound = SoundManager::Instance.Get();
    GameDataManager* data = GameDataManager::Instance.Get();
    eng::Input::SetKey(eng::Key::F1, true);
    b.w.Step();
    eng::Input::SetKey(eng::Key::F1, false);
    ASSERT_EQ(b.scene(), "Boot");
    b.w.Step();
    EXPECT_EQ(SoundManager::Instance.Get(), sound);
    EXPECT_EQ(GameDataManager::Instance.Get(), data);
    EXPECT_EQ(b.w.engine.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(b.w.engine.FindObjectsOfType<GameDataManager>().size(), 1u);
    int playing = 0;
    for (eng::AudioSource* a : b.w.engine.FindObjectsOfType<eng::AudioSource>()) playing += a->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 1) << "one background track";
    b.w.Step(40);
    EXPECT_EQ(b.scene(), "Home");
}

}  // namespace
