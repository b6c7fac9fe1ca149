// The daily reminder over the local notification service, in the Berlin time zone so that
// daylight-saving changes are there to get wrong. Each TestWorld is one start of the game.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/services/NotificationBanner.h"
#include "game/ui/NotifyManager.h"
#include "platform/NotificationClock.h"

namespace {

using eng::LocalNotifications;
using notifytest::Local;

// Walks a table of moments and checks how far ahead NextFireTime lands from them. The result lies
// strictly after the given moment: at 19:45:00 sharp it is a whole day away, not zero seconds.
TEST(NotifyManagerFireTime, TheComing1945LocalOnTheCalendar) {
    // The zone is switched before the table below is built, since its entries are written as local
    // wall-clock times and would otherwise mean different instants.
    notifytest::ScopedTimeZone tz("Europe/Berlin");
    struct Case {
        const char* what;
        std::time_t now;
        long secondsLater;
    };
    // At midnight the distance is 19 h 45 min, 71100 s; one second before New Year it is 71101 s,
    // so the date has to roll over both month and year. From 20:00 to 19:45 is 23 h 45 min by the
    // wall clock, which becomes 22 h 45 min (81900 s) across the spring night and 24 h 45 min
    // (89100 s) across the autumn one.
    const Case cases[] = {
        {"a second before", Local(2026, 12, 25, 19, 44, 59), 1},
        {"exactly at 19:45", Local(2026, 12, 25, 19, 45, 0), 24 * 3600},
        {"just after", Local(2026, 12, 25, 19, 45, 1), 24 * 3600 - 1},
        {"midnight", Local(2026, 12, 25, 0, 0, 0), 19 * 3600 + 45 * 60},
        {"the year's last second", Local(2026, 12, 31, 23, 59, 59), 19 * 3600 + 45 * 60 + 1},
        // The clocks go forward in the night: the next evening is an hour nearer.
        {"before spring forward", Local(2026, 3, 28, 20, 0, 0), 22 * 3600 + 45 * 60},
        // And back: an hour further.
        {"before fall back", Local(2026, 10, 24, 20, 0, 0), 24 * 3600 + 45 * 60},
    };
    for (const Case& c : cases) {
        const std::time_t fire = NotifyManager::NextFireTime(c.now);
        EXPECT_EQ(fire - c.now, c.secondsLater) << c.what;
        // In a text such as 2026-12-25T19:45:00+01:00 the date fills the first ten characters, so
        // nine from index 10 give the time without date or offset. The check therefore holds in
        // summer and winter time alike.
        EXPECT_EQ(LocalNotifications::LocalTimeText(fire).substr(10, 9), "T19:45:00") << c.what;
    }
}

// Members are built in this order: the zone must be in force before the clock is given its local
// starting time. The directory lives as long as the test, so several starts within one test share
// the same record on disk.
struct ReminderTest : ::testing::Test {
    notifytest::ScopedTimeZone tz{"Europe/Berlin"};
    notifytest::ManualClock clock{Local(2026, 12, 25, 10, 0, 0)};
    storetest::ScratchDir dir;

    // One start of the game with the reminder's object; Start runs in the first frame.
    struct Start {
        test::TestWorld w;
        LocalNotifications& service;
        NotifyManager* manager;
        // The world exists first, then the service is opened on the directory, and then the
        // manager is created, as the members are declared. Reordering them would change that
        // sequence whatever the initialiser list says.
        explicit Start(const storetest::ScratchDir& dir, int frames = 1)
            : service(LocalNotifications::Open(dir.Str())),
              manager(w.Create("NotifyManager")->AddComponent<NotifyManager>()) {
            w.Step(frames);
        }
    };
    // Reads the file afresh, so tests see what has reached the disk and not what the service holds
    // in memory. The result is a snapshot; call again after a further start.
    eng::Json Record() { return eng::ParseJson(storetest::ReadBytes(dir.File(LocalNotifications::kRecordFile))); }
};

TEST_F(ReminderTest, RegistersItsChannelAndSchedulesTheReminderForTonight) {
    Start s(dir);
    const eng::NotificationChannel& c = s.manager->androidChanel;
    EXPECT_EQ(c.id, "tansyhorror2_channel");
    EXPECT_EQ(c.name, "TansyHorror Chanel");
    EXPECT_EQ(c.description, "Notify explore time");
    EXPECT_EQ(c.importance, 3);
    EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);
    EXPECT_TRUE(c.vibrationPattern.empty());
    EXPECT_EQ(c.lockScreenVisibility, 0);

    eng::Json r = Record();
    ASSERT_EQ(r["channels"].size(), 1u);
    // Comparing with the serialised channel covers its whole JSON form, beyond the fields checked
    // one by one above.
    EXPECT_EQ(r["channels"][0], eng::ToJson(c)) << "registered as built";
    ASSERT_EQ(r["scheduled"].size(), 1u);
    const eng::Json& sent = r["scheduled"][0];
    EXPECT_EQ(sent["id"], s.manager->_identifier);
    EXPECT_EQ(sent["channel"], "tansyhorror2_channel");
    const eng::Json& n = sent["notification"];
    EXPECT_EQ(n["title"], "Fuzzle's waiting you !");
    EXPECT_EQ(n["text"], "Can you explore all quests in this game ?");
    EXPECT_EQ(n["smallIcon"], "small_icon");
    EXPECT_EQ(n["largeIcon"], "large_icon");
    // The clock stands at 10:00, so 19:45 is still ahead on the same day, and December carries the
    // winter offset.
    EXPECT_EQ(n["fireTimeLocal"], "2026-12-25T19:45:00+01:00");
    EXPECT_EQ(n["repeatInterval"], 0) << "a single notification";
    EXPECT_EQ(n["style"], 0);
    EXPECT_EQ(n["number"], 0);
    EXPECT_EQ(n["shouldAutoCancel"], false);
    EXPECT_EQ(n["group"], "");
    EXPECT_EQ(n["intentData"], "");
    EXPECT_EQ(n["showTimestamp"], false);
}

// However often the game starts, the player has one reminder: the coming 19:45's.
TEST_F(ReminderTest, AnEarlierStartsReminderIsReplacedNotAddedTo) {
    // All three moments lie before 19:45 on one day, so nothing comes due in between and the
    // starts aim at the same fire time.
    const std::time_t starts[] = {Local(2026, 12, 25, 10, 0, 0), Local(2026, 12, 25, 10, 5, 0),
                                  Local(2026, 12, 25, 19, 44, 59)};
    int lastId = 0;
    for (std::time_t t : starts) {
        clock.Set(t);
        // The world goes at the end of the pass while the directory stays, which is how the next
        // start meets the earlier reminder.
        Start s(dir);
        ASSERT_EQ(s.service.scheduled().size(), 1u);
        EXPECT_GT(s.manager->_identifier, lastId) << "a new notification each start";
        lastId = s.manager->_identifier;
    }
    eng::Json r = Record();
    EXPECT_EQ(r["channels"].size(), 1u) << "registering the channel again keeps one";
    ASSERT_EQ(r["scheduled"].size(), 1u);
    EXPECT_EQ(r["scheduled"][0]["id"], lastId);
    EXPECT_EQ(r["scheduled"][0]["notification"]["fireTime"], Local(2026, 12, 25, 19, 45, 0));
    EXPECT_TRUE(r["delivered"].empty()) << "a replaced reminder was never shown";
}

// A reminder that came due while the game was closed opens the next start: logged once, shown
// on the banner, and tomorrow's reminder goes out.
TEST_F(ReminderTest, TheNextStartAfterADueReminderWasOpenedFromIt) {
    { Start s(dir); }
    // An hour and a quarter past the reminder's 19:45, with no world running when it came due.
    clock.Set(Local(2026, 12, 25, 21, 0, 0));
    eng::Prefs::Open(dir.Str());  // the banner finds the data folder through the store
    {
        // Capturing begins before the world exists, so the exact comparison below also rules out a
        // second line.
        eng::LogCapture log;
        test::TestWorld w;
        Orbis::NotificationBanner::Install();
        w.Create("NotifyManager")->AddComponent<NotifyManager>();
        w.Step(2);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Game was open with notification!!!!!!"});
        auto& banner = Orbis::NotificationBanner::Ensure();
        ASSERT_TRUE(banner.cardObject()->activeSelf());
        EXPECT_EQ(banner.title()->text, "Fuzzle's waiting you !");
        EXPECT_EQ(banner.body()->text, "Can you explore all quests in this game ?");
        w.Run(Orbis::NotificationBanner::kShowSeconds + 0.5);
        EXPECT_FALSE(banner.cardObject()->activeSelf()) << "a glance, then out of the way";
        const auto& scheduled = LocalNotifications::Get().scheduled();
        ASSERT_EQ(scheduled.size(), 1u);
        // At 21:00 the 19:45 of the 25th is past, so the replacement falls on the 26th.
        EXPECT_EQ(scheduled[0].notification.fireTime, Local(2026, 12, 26, 19, 45, 0));
    }
    eng::Prefs::Close();
    // At 21:01 the next reminder is still almost a day off, so this start has nothing to report.
    clock.Advance(60);
    eng::LogCapture log;
    Start again(dir);
    EXPECT_FALSE(log.Contains("Game was open with notification!!!!!!")) << "only the start after it came due";
}

TEST_F(ReminderTest, AReminderArrivingWhileTheGameRunsIsLoggedWithItsId) {
    clock.Set(Local(2026, 12, 25, 19, 44, 58));
    eng::LogCapture log;
    Start s(dir);
    // The id is known once the first frame has run, so the expected line is put together after the
    // start.
    const std::string line = "Notification id = " + std::to_string(s.manager->_identifier) + " is received!!!!";
    clock.Advance(1);
    s.w.Step();
    EXPECT_FALSE(log.Contains(line));
    // This second brings the clock to 19:45:00 exactly, which already counts as due. Three frames
    // follow, yet the line must appear once.
    clock.Advance(1);
    s.w.Step(3);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{line});
}

}  // namespace
