// The start-up services over the stand-ins of the app-platform and social SDKs, and the boot
// scene that carries them with the daily reminder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/store/Prefs.h"
#include "game/services/FBSDKIntializer.h"
#include "game/services/FirebaseInitializer.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/SocialSdk.h"
#include "game/ui/NotifyManager.h"

namespace {

// The store (and so the data folder) in a scratch folder for the test.
struct DataFolder {
    storetest::ScratchDir dir;
    DataFolder() { eng::Prefs::Open(dir.Str()); }
    ~DataFolder() { eng::Prefs::Close(); }
};

// Both outcomes, and a settings file the stand-in cannot read (named, then ignored): the one
// line is written in a later frame, never in the frame of the check, and only once.
TEST(FirebaseInitializer, LogsTheDependencyCheckOutcomeOnceInALaterFrame) {
    struct Case {
        const char* file;  // app_platform.json, or null for none
        std::vector<std::string> lines;
        std::vector<eng::LogLevel> levels;
    };
    const Case cases[] = {
        {nullptr, {"Firebase initialized"}, {eng::LogLevel::Info}},
        {R"({"dependencyStatus": "Available"})", {"Firebase initialized"}, {eng::LogLevel::Info}},
        {R"({"dependencyStatus": "Missing"})",
         {"Could not resolve all Firebase dependencies: Missing"},
         {eng::LogLevel::Error}},
        {R"({"dependencyStatus": "OutOfDate"})",
         {"Could not resolve all Firebase dependencies: OutOfDate"},
         {eng::LogLevel::Error}},
    };
    for (const Case& c : cases) {
        DataFolder data;
        if (c.file) storetest::WriteBytes(data.dir.File("app_platform.json"), c.file);
        test::TestWorld w;
        eng::LogCapture log;
        w.Create("FirebaseInitializer")->AddComponent<Orbis::FirebaseInitializer>();
        EXPECT_TRUE(log.Lines().empty()) << "the answer is not in the call";
        w.Step(5);
        std::vector<eng::LogLevel> levels;
        for (const auto& l : log.Lines()) levels.push_back(l.level);
        EXPECT_EQ(log.Texts(), c.lines) << (c.file ? c.file : "no file");
        EXPECT_EQ(levels, c.levels) << (c.file ? c.file : "no file");
    }
}

TEST(FirebaseInitializer, AnUnreadableSettingsFileIsNamedAndTheCheckPasses) {
    for (const char* text : {"{ not json", R"({"dependencyStatus": "Broken"})", R"({"dependencyStatus": true})"}) {
        DataFolder data;
        storetest::WriteBytes(data.dir.File("app_platform.json"), text);
        test::TestWorld w;
        eng::LogCapture log;
        w.Create("FirebaseInitializer")->AddComponent<Orbis::FirebaseInitializer>();
        w.Step(2);
        ASSERT_EQ(log.Lines().size(), 2u) << text;
        EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error) << text;
        EXPECT_NE(log.Lines()[0].text.find("app_platform.json"), std::string::npos) << text;
        EXPECT_EQ(log.Lines()[1].text, "Firebase initialized") << text;
    }
}

// The queue the stand-ins answer through: work queued during a frame waits for the next one.
TEST(MainThreadQueue, WorkRunsInTheFrameAfterItWasQueued) {
    test::TestWorld w;
    std::vector<long> ranIn;
    Orbis::MainThreadQueue::Post([&] {
        ranIn.push_back(w.engine.time().frameCount);
        Orbis::MainThreadQueue::Post([&] { ranIn.push_back(w.engine.time().frameCount); });
    });
    w.Step(4);
    EXPECT_EQ(ranIn, (std::vector<long>{1, 2}));
    EXPECT_EQ(Orbis::MainThreadQueue::Pending(), 0u);
}

TEST(SocialSdk, InitCompletesInALaterFrameAndHearsTheGameHiddenAndShown) {
    test::TestWorld w;
    int completed = 0;
    std::vector<bool> shown;
    Orbis::SocialSdk::Init([&] { ++completed; }, [&](bool s) { shown.push_back(s); });
    EXPECT_FALSE(Orbis::SocialSdk::IsInitialized());
    EXPECT_EQ(completed, 0);
    w.Step(3);
    EXPECT_TRUE(Orbis::SocialSdk::IsInitialized());
    EXPECT_EQ(completed, 1);
    w.engine.SetApplicationPaused(true);
    w.engine.SetApplicationPaused(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(FBSDKIntializer, InitialisesTheSocialSdkWhenItsObjectFirstBecomesActive) {
    test::TestWorld w;
    eng::GameObject* go = w.Create("FBSDKIntializer");
    go->SetActive(false);
    go->AddComponent<Orbis::FBSDKIntializer>();
    w.Step(3);
    EXPECT_FALSE(Orbis::SocialSdk::IsInitialized());
    go->SetActive(true);
    w.Step(3);
    EXPECT_TRUE(Orbis::SocialSdk::IsInitialized());
}

// The shipped boot scene starts the three services once per start of the game.
TEST(BootSceneServices, StartTheDependencyCheckTheSocialSdkAndTheReminder) {
    DataFolder data;
    test::TestWorld w;
    eng::LocalNotifications::Open(data.dir.Str());
    w.engine.buildList = {"Boot", "Home"};
    eng::SceneFile::InstallSceneResolver();
    eng::LogCapture log;
    ASSERT_TRUE(w.engine.LoadSceneNow("Boot"));
    w.Step(3);
    EXPECT_TRUE(log.Contains("Firebase initialized"));
    EXPECT_TRUE(Orbis::SocialSdk::IsInitialized());
    const auto& scheduled = eng::LocalNotifications::Get().scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].channel, NotifyManager::_chanelID);
}

}  // namespace
