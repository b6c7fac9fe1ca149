/*
 * Keeps channels and notifications in memory, mirrors them to a JSON record, and delivers those
 * whose time has come. Open loads the record, delivers what fell due since the last run and saves;
 * from then on FrameUpdate looks for due entries. Both go through DeliverDue, which takes entries
 * out of the schedule, and Deliver, which files them, schedules the next repeat and either calls
 * the listeners or picks the launch notification.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

// The function-local static is built on first use, so SetClock works at any point of start-up.
// While it is empty, Now reads the system clock.
std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock;
    return clock;
}

// What the record holds besides the launch notification, which each start works out afresh.
struct Record {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<NotificationData> scheduled;
    std::vector<NotificationData> delivered;
    static void Describe(TypeBuilder<Record>& t) {
        // The strings here and in the Describe methods below are the record's keys; they must stay
        // the same for records of earlier runs to be read back.
        t.Field("nextId", &Record::nextId)
            .Field("channels", &Record::channels)
            .Field("scheduled", &Record::scheduled)
            .Field("delivered", &Record::delivered);
    }
};

}  // namespace

void NotificationChannel::Describe(TypeBuilder<NotificationChannel>& t) {
    t.Field("id", &NotificationChannel::id)
        .Field("name", &NotificationChannel::name)
        .Field("description", &NotificationChannel::description)
        .Field("importance", &NotificationChannel::importance)
        .Field("canBypassDnd", &NotificationChannel::canBypassDnd)
        .Field("canShowBadge", &NotificationChannel::canShowBadge)
        .Field("enableLights", &NotificationChannel::enableLights)
        .Field("enableVibration", &NotificationChannel::enableVibration)
        .Field("vibrationPattern", &NotificationChannel::vibrationPattern)
        .Field("lockScreenVisibility", &NotificationChannel::lockScreenVisibility);
}

void Notification::Describe(TypeBuilder<Notification>& t) {
    t.Field("title", &Notification::title)
        .Field("text", &Notification::text)
        .Field("smallIcon", &Notification::smallIcon)
        .Field("largeIcon", &Notification::largeIcon)
        .Field("fireTime", &Notification::fireTime)
        .Field("fireTimeLocal", &Notification::fireTimeLocal)
        .Field("repeatInterval", &Notification::repeatInterval)
        .Field("style", &Notification::style)
        .Field("number", &Notification::number)
        .Field("shouldAutoCancel", &Notification::shouldAutoCancel)
        .Field("group", &Notification::group)
        .Field("intentData", &Notification::intentData)
        .Field("showTimestamp", &Notification::showTimestamp);
}

void NotificationData::Describe(TypeBuilder<NotificationData>& t) {
    t.Field("id", &NotificationData::id)
        .Field("channel", &NotificationData::channel)
        .Field("notification", &NotificationData::notification)
        .Field("deliveredAt", &NotificationData::deliveredAt)
        .Field("whileRunning", &NotificationData::whileRunning);
}

// ---------------------------------------------------------------- clock

std::time_t LocalNotifications::Now() {
    if (Clock()) return Clock()();
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

void LocalNotifications::SetClock(std::function<std::time_t()> clock) { Clock() = std::move(clock); }

std::string LocalNotifications::LocalTimeText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    // One hour ahead, the text ends in +0100: the sign is fifth from the end, and the colon goes
    // in before the last two digits. When %z yields nothing, the fifth character from the end is a
    // minute digit, so no colon is added.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &tm);
    std::string s = buf;
    // %z gives +0100; the record reads better as +01:00.
    if (s.size() >= 5 && (s[s.size() - 5] == '+' || s[s.size() - 5] == '-')) s.insert(s.size() - 2, ":");
    return s;
}

// ---------------------------------------------------------------- opening

LocalNotifications& LocalNotifications::Open(const std::string& folder) {
    Engine& e = Engine::Get();
    if (auto* n = e.GetSubsystem<LocalNotifications>()) return *n;
    auto* n = e.AddSubsystem<LocalNotifications>();
    // The path must be set before Load, which does nothing without one. If Get ran before Open,
    // the service already exists in memory and a folder given later is ignored.
    if (!folder.empty()) n->path_ = (std::filesystem::path(folder) / kRecordFile).string();
    n->Load();
    // Whatever came due while the game was closed was "shown" meanwhile; the latest of it is
    // what the player opened the game from.
    n->DeliverDue(Now(), false);
    n->Save();
    return *n;
}

LocalNotifications& LocalNotifications::Get() { return Open(""); }

LocalNotifications* LocalNotifications::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSubsystem<LocalNotifications>() : nullptr;
}

void LocalNotifications::Load() {
    if (path_.empty()) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // the first start
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Parsing into a separate Record leaves the members at their starting values when it fails.
    Record r;
    try {
        OverwriteFromJson(r, text);
    } catch (const JsonError& err) {
        Log::Errorf("[Notifications] {} is unreadable ({}); starting with no channels or notifications", path_,
                    err.what());
        return;
    }
    // Ids start at 1, which keeps them apart from the -1 that SendNotification returns on failure.
    nextId_ = std::max(1, r.nextId);
    channels_ = std::move(r.channels);
    scheduled_ = std::move(r.scheduled);
    delivered_ = std::move(r.delivered);
}

void LocalNotifications::Save() const {
    if (path_.empty()) return;
    // The order must match Record's fields; scheduled_ and delivered_ share a type, so the
    // compiler would not catch a swap.
    Record r{nextId_, channels_, scheduled_, delivered_};
    Json j = ToJson(r);
    j["launch"] = launch_ ? ToJson(*launch_) : Json(nullptr);
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw and lose the
    // save.
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // Written aside and renamed over, so a crash mid-write never leaves half a record.
    const std::string tmp = path_ + ".tmp";
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the test flushes the buffer, so a full disk shows up in ok and the old
        // record stays in place.
        out.close();
        ok = static_cast<bool>(out);
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path_, ec);
    if (!ok || ec) Log::Errorf("[Notifications] Could not write {}", path_);
}

// ---------------------------------------------------------------- operations

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
    Save();
}

// Checks the channel before taking an id, so a dropped notification uses none up. A fireTime
// already past is accepted and delivered at the next FrameUpdate.
int LocalNotifications::SendNotification(Notification n, const std::string& channelId) {
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    if (!known) {
        Log::Errorf("[Notifications] No channel '{}' is registered; the notification '{}' is dropped", channelId,
                    n.title);
        return -1;
    }
    n.fireTimeLocal = LocalTimeText(static_cast<std::time_t>(n.fireTime));
    NotificationData d;
    d.id = nextId_++;
    d.channel = channelId;
    d.notification = std::move(n);
    scheduled_.push_back(std::move(d));
    Save();
    return scheduled_.back().id;
}

// Repeating notifications stop too, since their next occurrence is an ordinary scheduled entry.
// Delivered ones stay in the record.
int LocalNotifications::CancelScheduledNotifications(const std::string& channelId) {
    const size_t before = scheduled_.size();
    std::erase_if(scheduled_, [&](const NotificationData& d) { return d.channel == channelId; });
    const int gone = static_cast<int>(before - scheduled_.size());
    if (gone > 0) Save();
    return gone;
}

// ---------------------------------------------------------------- delivery

void LocalNotifications::Deliver(NotificationData d, std::time_t now, bool running) {
    d.deliveredAt = now;
    d.whileRunning = running;
    Notification& n = d.notification;
    if (n.repeatInterval > 0) {
        // The copy keeps its id, so every repeat goes under the one SendNotification returned.
        NotificationData next = d;
        next.deliveredAt = 0;
        next.whileRunning = false;
        // Missed repeats are not made up: the next one is the first still ahead.
        const int64_t late = now - n.fireTime;
        // Relies on fireTime <= now, which makes the result strictly later than now. With fireTime
        // 1000, interval 60 and now 1130, late is 130, 130 / 60 + 1 is 3, and the next is 1180.
        next.notification.fireTime += (late / n.repeatInterval + 1) * n.repeatInterval;
        next.notification.fireTimeLocal = LocalTimeText(static_cast<std::time_t>(next.notification.fireTime));
        scheduled_.push_back(std::move(next));
    }
    delivered_.push_back(d);
    if (delivered_.size() > kDeliveredKept)
        delivered_.erase(delivered_.begin(), delivered_.end() - static_cast<long>(kDeliveredKept));
    if (running) {
        if (OnNotificationReceived) OnNotificationReceived(d);
        presented_.Invoke(d);
    } else if (!launch_ || launch_->notification.fireTime <= d.notification.fireTime) {
        launch_ = d;
    }
}

void LocalNotifications::DeliverDue(std::time_t now, bool running) {
    // Due entries move to their own list before any is delivered: Deliver adds repeats to
    // scheduled_, and callbacks may schedule or cancel, which would upset a loop over it. An entry
    // already moved is delivered even if a callback cancels its channel.
    std::vector<NotificationData> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->notification.fireTime <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(), [](const NotificationData& a, const NotificationData& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    for (auto& d : due) Deliver(std::move(d), now, running);
    // Of everything that came due while closed, only the launch notification is presented; the
    // rest go to delivered_ without a callback.
    if (!running && launch_) toPresent_.push_back(*launch_);
    if (running) Save();  // at opening the caller saves once
}

void LocalNotifications::FrameUpdate(float, float) {
    // Nobody can subscribe before Open has created the service, so the launch notification waits
    // for the first frame. The list is emptied before the calls, so it is shown once.
    if (!toPresent_.empty()) {
        const auto shown = std::move(toPresent_);
        toPresent_.clear();
        for (const auto& d : shown) presented_.Invoke(d);
    }
    if (scheduled_.empty()) return;
    DeliverDue(Now(), true);
}

}  // namespace eng
