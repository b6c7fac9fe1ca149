#pragma once
// The daily reminder: each start schedules one local notification for the coming 19:45 local
// time on the game's own channel, and logs the notifications that arrive while the game runs
// and the one it was opened from. It keeps no saved data: a reminder left by an earlier start
// is cancelled before the new one goes out, so the player gets one reminder, not one per start.
#include <ctime>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "engine/platform/LocalNotifications.h"

class NotifyManager : public eng::Behaviour {
public:
    static const std::string _chanelID;
    static const std::string small_icon;
    static const std::string large_icon;
    static constexpr int kFireHour = 19;
    static constexpr int kFireMinute = 45;

    eng::NotificationChannel androidChanel;
    int _identifier = -1;

    static void Describe(eng::TypeBuilder<NotifyManager>& t);

    // Today at 19:45:00 local time, or tomorrow's when `now` is at or past it. Days are
    // counted on the calendar, so a daylight-saving change in between keeps 19:45.
    static std::time_t NextFireTime(std::time_t now);
    static eng::NotificationChannel Channel();
    static eng::Notification Reminder(std::time_t fireTime);

    void Start() override;
};
