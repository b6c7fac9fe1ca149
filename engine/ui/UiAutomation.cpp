/*
 * Parses a list of timed button presses and plays it back through the event system. SetSchedule
 * sorts the entries, and Input runs those that have come due each frame, with next_ marking the
 * first one still to run. Press finds the button, checks that a pointer at its centre would reach
 * it, and then sends the events. A failed press is logged and added to the error text, and the
 * rest of the schedule carries on.
 */
#include "engine/ui/UiAutomation.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// On failure `out` still holds the entries read before the bad one, so use it only when this
// returns true.
bool ParsePressSchedule(const std::string& text, std::vector<ScheduledPress>& out, std::string& error) {
    out.clear();
    error.clear();
    if (Trim(text).empty()) return true;
    size_t start = 0;
    int index = 0;
    // The <= gives a trailing comma one more pass: "A@1," then fails because entry 2 is empty.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string entry =
            Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        ++index;
        if (entry.empty()) {
            error = "press schedule entry " + std::to_string(index) + " is empty";
            return false;
        }
        // The last '@' splits the entry, so a name may contain one: "a@b@3" presses "a@b" at 3.
        const size_t at = entry.rfind('@');
        if (at == std::string::npos) {
            error = "press schedule entry '" + entry + "' has no @SECONDS";
            return false;
        }
        const std::string name = Trim(entry.substr(0, at));
        const std::string when = Trim(entry.substr(at + 1));
        if (name.empty()) {
            error = "press schedule entry '" + entry + "' has no button name";
            return false;
        }
        char* end = nullptr;
        errno = 0;
        // strtod reports a range error through errno, which it never clears itself, hence the
        // reset above. The end pointer must reach the end of the string, which rejects "3s"; the
        // finite check rejects "inf" and "nan".
        const double t = when.empty() ? 0 : std::strtod(when.c_str(), &end);
        if (when.empty() || errno != 0 || end != when.c_str() + when.size() || !std::isfinite(t) || t < 0) {
            error = "press schedule entry '" + entry + "' has a bad time '" + when + "' (seconds, 0 or more)";
            return false;
        }
        out.push_back({name, t});
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

UiAutomation& UiAutomation::Get() {
    Engine& e = Engine::Get();
    if (auto* a = e.GetSubsystem<UiAutomation>()) return *a;
    return *e.AddSubsystem<UiAutomation>();
}

// One above UiSystem, so a frame's scheduled presses come after the UI's own input step.
int UiAutomation::Order() const { return UiSystem::kOrder + 1; }

void UiAutomation::SetSchedule(std::vector<ScheduledPress> presses) {
    // Stable, so presses set for the same time run in the order they were written.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const ScheduledPress& a, const ScheduledPress& b) { return a.time < b.time; });
    schedule_ = std::move(presses);
    // Restarts playback; the count of presses and the collected errors carry over from the earlier
    // schedule.
    next_ = 0;
}

// If several active buttons share the name, the first one found is taken, even if it turns out not
// to be interactable.
bool UiAutomation::Press(const std::string& name, int pointerId, std::string& error) {
    Button* button = nullptr;
    for (Button* b : Engine::Get().FindObjectsOfType<Button>())
        if (b->name() == name && b->isActiveAndEnabled()) {
            button = b;
            break;
        }
    if (!button) {
        error = "no active button named '" + name + "'";
        return false;
    }
    if (!button->interactable) {
        error = "button '" + name + "' is not interactable";
        return false;
    }
    EventSystem& es = EventSystem::Get();
    // Rects must be current before the centre is read, as UI may have moved or opened since the
    // last layout.
    UiSystem::Get().Layout();
    auto* rt = button->GetComponent<RectTransform>();
    const Vec2 at = rt ? rt->screenCenter() : Vec2(0, 0);
    GameObject* hit = es.Raycast(at);
    // A hit on something inside the button, such as its label, counts as the button.
    if (!hit || !hit->transform().IsChildOf(&button->transform())) {
        error = hit ? "button '" + name + "' is covered by '" + hit->name() + "'"
                    : "nothing takes pointer hits at the centre of button '" + name + "' (hidden or off the canvas)";
        return false;
    }
    es.PointerDown(pointerId, at);
    es.PointerUp(pointerId, at);
    return true;
}

void UiAutomation::Input() {
    const double now = Engine::Get().time().unscaledTime;
    // After a long frame several entries can be due, and they all run now, in time order. The tiny
    // margin absorbs rounding in the comparison.
    while (next_ < schedule_.size() && schedule_[next_].time <= now + 1e-9) {
        const ScheduledPress& p = schedule_[next_];
        // Each entry gets its own pointer id, -100, -101 and so on, so presses do not share
        // pointer state.
        const int pointer = -100 - static_cast<int>(next_);
        // Advanced before the press, so a failed entry is not tried again next frame.
        ++next_;
        std::string why;
        if (Press(p.name, pointer, why)) {
            ++pressed_;
            Log::Infof("UI automation: pressed '{}' at {:.2f} s", p.name, now);
            continue;
        }
        const std::string line = fmt::format("UI automation: could not press '{}' at {:.2f} s: {}", p.name, now, why);
        Log::Error(line);
        error_ += error_.empty() ? line : "; " + line;
    }
}

}  // namespace eng
