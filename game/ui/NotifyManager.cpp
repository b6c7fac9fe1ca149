/*
 * Computes the next evening slot, builds the channel and the message, and hands them to the
 * platform's notification service. Start drives it all in a fixed order: register the channel,
 * clear what was scheduled, send the new reminder, then hook the receive handler and look at the
 * launch intent. NextFireTime, Channel and Reminder are static and touch no instance state, so
 * they depend on nothing but their arguments and the constants.
 */
#include "game/ui/NotifyManager.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

const std::string NotifyManager::_chanelID = "tansyhorror2_channel";
const std::string NotifyManager::small_icon = "small_icon";
const std::string NotifyManager::large_icon = "large_icon";

void NotifyManager::Describe(eng::TypeBuilder<NotifyManager>&) {}

std::time_t NotifyManager::NextFireTime(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    auto at = [&](int daysAhead) {
        // Works on a copy because mktime rewrites its argument, and a second call needs the
        // original date. It also carries an overflowing day into the next month: 31 January plus
        // one day is passed as 32 January and comes back as 1 February.
        std::tm t = local;
        t.tm_mday += daysAhead;
        t.tm_hour = kFireHour;
        t.tm_min = kFireMinute;
        t.tm_sec = 0;
        t.tm_isdst = -1;  // whichever offset that day has at 19:45
        return std::mktime(&t);
    };
    const std::time_t today = at(0);
    // At 19:44:59 the answer is today; at exactly 19:45:00 it is already tomorrow.
    return now >= today ? at(1) : today;
}

eng::NotificationChannel NotifyManager::Channel() {
    eng::NotificationChannel c;
    c.id = _chanelID;
    c.name = "TansyHorror Chanel";
    c.description = "Notify explore time";
    c.importance = 3;
    c.canBypassDnd = false;
    c.canShowBadge = false;
    c.enableLights = false;
    c.enableVibration = false;
    c.vibrationPattern.clear();
    c.lockScreenVisibility = 0;
    return c;
}

eng::Notification NotifyManager::Reminder(std::time_t fireTime) {
    eng::Notification n;
    n.title = "Fuzzle's waiting you !";
    n.text = "Can you explore all quests in this game ?";
    n.smallIcon = small_icon;
    n.largeIcon = large_icon;
    n.fireTime = static_cast<int64_t>(fireTime);
    return n;
}

void NotifyManager::Start() {
    eng::LocalNotifications& service = eng::LocalNotifications::Get();
    androidChanel = Channel();
    service.RegisterChannel(androidChanel);

    // Without this, every start (and every return to the boot scene) would add a reminder
    // for the same evening.
    service.CancelScheduledNotifications(_chanelID);
    _identifier = service.SendNotification(Reminder(NextFireTime(eng::LocalNotifications::Now())), _chanelID);

    // The slot outlives this object (the boot scene goes), so the handler keeps no pointer to it.
    service.OnNotificationReceived = [](const eng::NotificationData& data) {
        eng::Log::Infof("Notification id = {} is received!!!!", data.id);
    };
    if (service.GetLastNotificationIntent()) eng::Log::Info("Game was open with notification!!!!!!");
}

ENG_REGISTER_COMPONENT(NotifyManager)
