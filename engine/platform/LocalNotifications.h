#pragma once
// The device's local notification service, our own stand-in for what a phone's system does:
// channels, notifications scheduled for a wall-clock time, the arrival callback while the
// game runs, and the notification the game was launched from.
//
// Its state is the record notifications.json in the data folder, rewritten whole at each
// change ({"nextId", "channels", "scheduled", "launch", "delivered"}; times are seconds since
// the epoch, with a readable local time beside them). A desktop shows nothing while the game
// is closed, so a notification that came due meanwhile is delivered when the service opens
// at the next start, and the latest of those is the launch notification, as if the player
// had opened the game from it. Opened without a folder (tests, tools) it keeps all in memory.
//
// Presented() hears every notification the device shows: the launch one in the first frame,
// and each arrival while the game runs (the game draws these, a desktop has no tray of ours).
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/data/Json.h"

namespace eng {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the service's default
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<int64_t> vibrationPattern;
    int lockScreenVisibility = 0;  // 0 private, 1 public, -1 secret
    static void Describe(TypeBuilder<NotificationChannel>& t);
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTime = 0;        // seconds since the epoch
    std::string fireTimeLocal;   // written by the service for people reading the record
    int64_t repeatInterval = 0;  // seconds; 0 fires once
    int style = 0;
    int number = 0;
    bool shouldAutoCancel = false;
    std::string group;
    std::string intentData;
    bool showTimestamp = false;
    static void Describe(TypeBuilder<Notification>& t);
};

// A notification the service holds, as callbacks and queries hand it over.
struct NotificationData {
    int id = 0;
    std::string channel;
    Notification notification;
    int64_t deliveredAt = 0;    // 0 while still scheduled
    bool whileRunning = false;  // delivered in a running game, not at a later start
    static void Describe(TypeBuilder<NotificationData>& t);
};

class LocalNotifications : public Subsystem {
public:
    static constexpr const char* kRecordFile = "notifications.json";
    // Delivered notifications kept in the record, newest last.
    static constexpr size_t kDeliveredKept = 16;

    // The engine's service, opened on its record in `folder` ("" keeps it in memory). The
    // first call of a run decides; later ones return the same service.
    static LocalNotifications& Open(const std::string& folder);
    // The open service, opened in memory if none is.
    static LocalNotifications& Get();
    static LocalNotifications* TryGet();

    // Wall-clock seconds since the epoch; tests put their own clock (empty: the system's).
    static std::time_t Now();
    static void SetClock(std::function<std::time_t()> clock);
    // "2026-12-25T19:45:00+01:00" in the system's local time zone.
    static std::string LocalTimeText(std::time_t t);

    // A channel of the same id is replaced.
    void RegisterChannel(const NotificationChannel& channel);
    // Schedules `n` for its fireTime on a registered channel and returns its id, or -1 (with
    // an error line) when no such channel is registered.
    int SendNotification(Notification n, const std::string& channelId);
    // Drops every notification still scheduled on the channel; returns how many went.
    int CancelScheduledNotifications(const std::string& channelId);
    // The notification the game was launched from this run, if any.
    std::optional<NotificationData> GetLastNotificationIntent() const { return launch_; }

    // Called with each notification that arrives while the game runs; one slot, assigned.
    std::function<void(const NotificationData&)> OnNotificationReceived;
    Event<const NotificationData&>& Presented() { return presented_; }

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<NotificationData>& scheduled() const { return scheduled_; }
    const std::vector<NotificationData>& delivered() const { return delivered_; }
    // <folder>/notifications.json, or "" in memory.
    const std::string& recordPath() const { return path_; }

    void FrameUpdate(float dt, float unscaledDt) override;

private:
    void Load();
    void Save() const;
    void DeliverDue(std::time_t now, bool running);
    void Deliver(NotificationData d, std::time_t now, bool running);

    std::string path_;
    int nextId_ = 1;
    std::vector<NotificationChannel> channels_;
    std::vector<NotificationData> scheduled_;
    std::vector<NotificationData> delivered_;
    std::optional<NotificationData> launch_;
    std::vector<NotificationData> toPresent_;  // shown in the next frame
    Event<const NotificationData&> presented_;
};

}  // namespace eng
