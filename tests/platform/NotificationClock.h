#pragma once
// Time for the notification tests: a local time zone set for the test, a wall clock the test
// moves by hand, and local dates turned into seconds since the epoch.
#include <ctime>
#include <optional>
#include <string>

#include "engine/StoreScratch.h"
#include "engine/platform/LocalNotifications.h"

namespace notifytest {

// TZ for the scope; the old zone comes back after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& tz) : env_(std::in_place, "TZ", tz) { tzset(); }
    ~ScopedTimeZone() {
        env_.reset();
        tzset();
    }

private:
    std::optional<storetest::ScopedEnv> env_;
};

// The service's clock for the scope, set with Set() and moved with Advance().
class ManualClock {
public:
    explicit ManualClock(std::time_t start) : now_(start) {
        eng::LocalNotifications::SetClock([this] { return now_; });
    }
    ~ManualClock() { eng::LocalNotifications::SetClock({}); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    void Set(std::time_t t) { now_ = t; }
    void Advance(std::time_t seconds) { now_ += seconds; }
    std::time_t now() const { return now_; }

private:
    std::time_t now_;
};

// A wall-clock time in the current zone (month 1..12).
inline std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

}  // namespace notifytest
