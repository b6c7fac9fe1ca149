// The local notification service over its record in a scratch data folder: each TestWorld is
// one run of the game, so a second world on the same folder is the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/LocalNotifications.h"
#include "platform/NotificationClock.h"

namespace {

using eng::LocalNotifications;
using notifytest::Local;

const char* kChannel = "test_channel";

struct NotifyRun {
    test::TestWorld w;
    LocalNotifications& service;
    explicit NotifyRun(const storetest::ScratchDir& dir) : service(LocalNotifications::Open(dir.Str())) {}
};

eng::NotificationChannel TestChannel(const char* id = kChannel) {
    eng::NotificationChannel c;
    c.id = id;
    c.name = "Test";
    return c;
}

eng::Notification At(std::time_t fire, const std::string& title = "t") {
    eng::Notification n;
    n.title = title;
    n.text = "body";
    n.fireTime = fire;
    return n;
}

eng::Json Record(const storetest::ScratchDir& dir) {
    return eng::ParseJson(storetest::ReadBytes(dir.File(LocalNotifications::kRecordFile)));
}

struct NotificationsTest : ::testing::Test {
    notifytest::ScopedTimeZone tz{"Europe/Berlin"};
    notifytest::ManualClock clock{Local(2026, 12, 25, 10, 0, 0)};
    storetest::ScratchDir dir;
};

// The record is what a test (or a person) reads: channels, scheduled notifications with their
// fire time in seconds and in local time, and ids that go on counting across starts.
TEST_F(NotificationsTest, TheRecordHoldsChannelsAndScheduledNotificationsAcrossStarts) {
    {
        NotifyRun run(dir);
        run.service.RegisterChannel(TestChannel());
        EXPECT_EQ(run.service.SendNotification(At(Local(2026, 12, 25, 19, 45, 0)), kChannel), 1);
    }
    eng::Json r = Record(dir);
    ASSERT_EQ(r["channels"].size(), 1u);
    EXPECT_EQ(r["channels"][0]["id"], kChannel);
    ASSERT_EQ(r["scheduled"].size(), 1u);
    EXPECT_EQ(r["scheduled"][0]["id"], 1);
    EXPECT_EQ(r["scheduled"][0]["channel"], kChannel);
    EXPECT_EQ(r["scheduled"][0]["notification"]["fireTime"], Local(2026, 12, 25, 19, 45, 0));
    EXPECT_EQ(r["scheduled"][0]["notification"]["fireTimeLocal"], "2026-12-25T19:45:00+01:00");
    EXPECT_TRUE(r["launch"].is_null());

    NotifyRun next(dir);
    ASSERT_EQ(next.service.channels().size(), 1u);
    ASSERT_EQ(next.service.scheduled().size(), 1u);
    next.service.RegisterChannel(TestChannel());  // again, same id: still one
    EXPECT_EQ(next.service.channels().size(), 1u);
    EXPECT_EQ(next.service.SendNotification(At(Local(2026, 12, 26, 19, 45, 0)), kChannel), 2);
    EXPECT_EQ(Record(dir)["nextId"], 3);
}

// A desktop shows nothing while the game is closed: what came due meanwhile is delivered at
// the next start, the latest of it is the launch notification, and the device presents it
// in the first frame. The start after that was not launched from anything.
TEST_F(NotificationsTest, DueWhileClosedBecomesTheLaunchNotificationOfTheNextStart) {
    {
        NotifyRun run(dir);
        run.service.RegisterChannel(TestChannel());
        run.service.SendNotification(At(Local(2026, 12, 25, 12, 0, 0), "noon"), kChannel);
        run.service.SendNotification(At(Local(2026, 12, 25, 19, 45, 0), "evening"), kChannel);
        run.service.SendNotification(At(Local(2026, 12, 27, 19, 45, 0), "later"), kChannel);
        EXPECT_FALSE(run.service.GetLastNotificationIntent());
    }
    clock.Set(Local(2026, 12, 25, 21, 0, 0));
    {
        NotifyRun run(dir);
        std::vector<std::string> presented;
        run.service.Presented().Add([&](const eng::NotificationData& d) { presented.push_back(d.notification.title); });
        bool received = false;
        run.service.OnNotificationReceived = [&](const eng::NotificationData&) { received = true; };
        const auto launch = run.service.GetLastNotificationIntent();
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->id, 2);
        EXPECT_EQ(launch->notification.title, "evening");
        EXPECT_FALSE(launch->whileRunning);
        ASSERT_EQ(run.service.scheduled().size(), 1u);
        EXPECT_EQ(run.service.scheduled()[0].notification.title, "later");
        EXPECT_EQ(run.service.delivered().size(), 2u);
        EXPECT_TRUE(presented.empty()) << "nothing is shown before the first frame";
        run.w.Step(2);
        EXPECT_EQ(presented, std::vector<std::string>{"evening"});
        EXPECT_FALSE(received) << "the arrival callback is for notifications arriving while the game runs";
        eng::Json r = Record(dir);
        EXPECT_EQ(r["launch"]["id"], 2);
        EXPECT_EQ(r["launch"]["deliveredAt"], Local(2026, 12, 25, 21, 0, 0));
    }
    clock.Advance(600);
    NotifyRun again(dir);
    EXPECT_FALSE(again.service.GetLastNotificationIntent());
    EXPECT_TRUE(Record(dir)["launch"].is_null());
}

// While the game runs, a notification arrives in the first frame at or after its time: the
// callback and the device's presentation once each, and the record says so.
TEST_F(NotificationsTest, ArrivesOnceWhileRunningWhenItsTimeComes) {
    NotifyRun run(dir);
    run.service.RegisterChannel(TestChannel());
    const int id = run.service.SendNotification(At(clock.now() + 2), kChannel);
    std::vector<int> received;
    int presented = 0;
    run.service.OnNotificationReceived = [&](const eng::NotificationData& d) { received.push_back(d.id); };
    run.service.Presented().Add([&](const eng::NotificationData&) { ++presented; });
    run.w.Step();
    clock.Advance(1);
    run.w.Step();
    EXPECT_TRUE(received.empty());
    clock.Advance(1);
    run.w.Step();
    clock.Advance(5);
    run.w.Step(3);
    EXPECT_EQ(received, std::vector<int>{id});
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(run.service.scheduled().empty());
    EXPECT_FALSE(run.service.GetLastNotificationIntent());
    eng::Json r = Record(dir);
    EXPECT_TRUE(r["scheduled"].empty());
    ASSERT_EQ(r["delivered"].size(), 1u);
    EXPECT_EQ(r["delivered"][0]["whileRunning"], true);
}

// A repeating notification is scheduled again for its first time still ahead, however many
// repeats the game slept through.
TEST_F(NotificationsTest, ARepeatIsScheduledForTheFirstTimeStillAhead) {
    {
        NotifyRun run(dir);
        run.service.RegisterChannel(TestChannel());
        eng::Notification n = At(Local(2026, 12, 25, 12, 0, 0));
        n.repeatInterval = 3600;
        run.service.SendNotification(n, kChannel);
    }
    clock.Set(Local(2026, 12, 25, 15, 30, 0));
    NotifyRun run(dir);
    ASSERT_TRUE(run.service.GetLastNotificationIntent());
    ASSERT_EQ(run.service.scheduled().size(), 1u);
    EXPECT_EQ(run.service.scheduled()[0].notification.fireTime, Local(2026, 12, 25, 16, 0, 0));
    EXPECT_EQ(run.service.scheduled()[0].id, run.service.GetLastNotificationIntent()->id);
}

TEST_F(NotificationsTest, CancellingTakesOnlyThatChannelsScheduledNotifications) {
    NotifyRun run(dir);
    run.service.RegisterChannel(TestChannel("a"));
    run.service.RegisterChannel(TestChannel("b"));
    run.service.SendNotification(At(clock.now() + 60), "a");
    run.service.SendNotification(At(clock.now() + 70), "a");
    run.service.SendNotification(At(clock.now() + 80), "b");
    EXPECT_EQ(run.service.CancelScheduledNotifications("a"), 2);
    ASSERT_EQ(run.service.scheduled().size(), 1u);
    EXPECT_EQ(run.service.scheduled()[0].channel, "b");
    EXPECT_EQ(Record(dir)["scheduled"].size(), 1u);
}

// Bad input gets an error line and a safe state, never a crash or a half-kept record.
TEST_F(NotificationsTest, AnUnknownChannelOrAnUnreadableRecordIsReportedAndPlayGoesOn) {
    storetest::WriteBytes(dir.File(LocalNotifications::kRecordFile), "{\"nextId\": 4, \"channels\": [");
    eng::LogCapture log;
    NotifyRun run(dir);
    EXPECT_TRUE(log.ContainsPart("is unreadable"));
    EXPECT_TRUE(run.service.channels().empty());
    EXPECT_EQ(run.service.SendNotification(At(clock.now() + 60), "nowhere"), -1);
    EXPECT_TRUE(log.ContainsPart("No channel 'nowhere' is registered"));
    EXPECT_TRUE(run.service.scheduled().empty());
    run.service.RegisterChannel(TestChannel());
    EXPECT_EQ(run.service.SendNotification(At(clock.now() + 60), kChannel), 1);
    EXPECT_EQ(Record(dir)["scheduled"].size(), 1u) << "the record is whole again";
}

}  // namespace
