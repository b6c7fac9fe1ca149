#pragma once
// Presses UI buttons by name at set times, for walkthrough runs and smoke tests:
// "ShowInter@3,ShowReward@10". Each press goes through the event system at the button's
// centre (down, up, click), so a covered or hidden button fails as it would for a player.
// Times are real seconds since the start: a panel that pauses the game can still be pressed.
// A name with no active button at its time is an error the app turns into a failing exit.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

struct ScheduledPress {
    std::string name;
    double time = 0;  // real (unscaled) seconds
    bool operator==(const ScheduledPress&) const = default;
};

// Entries NAME@SECONDS separated by commas, spaces around them ignored. False with `error`
// naming the bad entry; an empty text is an empty schedule.
bool ParsePressSchedule(const std::string& text, std::vector<ScheduledPress>& out, std::string& error);

class UiAutomation final : public Subsystem {
public:
    static UiAutomation& Get();

    // Replaces the schedule; entries run in time order.
    void SetSchedule(std::vector<ScheduledPress> presses);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }  // every failure, "; "-separated
    bool Finished() const { return next_ >= schedule_.size(); }
    int PressedCount() const { return pressed_; }

    // Presses the active button named `name` now; false with the reason in `error`.
    static bool Press(const std::string& name, int pointerId, std::string& error);

    void Input() override;
    int Order() const override;

private:
    std::vector<ScheduledPress> schedule_;
    size_t next_ = 0;
    int pressed_ = 0;
    std::string error_;
};

}  // namespace eng
