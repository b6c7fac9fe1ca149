/*
 * Reads a walkthrough script and plays it through the game's own controls: joystick input, drags
 * that turn the camera, and pointer presses. Input does one frame of work: it notes quest
 * progress, begins the current step if needed and hands it to Run, which picks the action by the
 * step's kind and returns true once the step is over. Actions are therefore polled, and whatever
 * must last between frames is kept in members. The walk ends when done_ is set or error_ holds a
 * message. ParseWalkScript must have accepted the script first, because Run relies on its checks.
 */
#include "tools/Walkthrough.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tools {
namespace {

// Drags use this pointer id and presses the one below it, -41, so a press does not disturb a drag
// in progress. Both are non-zero, which leaves 0 free to mean that nothing is pressed.
constexpr int kBotPointer = -40;

// Degrees around the vertical axis: 0 along +z, 90 along +x.
float YawOf(const eng::Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
// Degrees above the horizontal: the direction (0, 1, 1) gives 45, and a downward one is negative.
float PitchOf(const eng::Vec3& d) { return glm::degrees(std::atan2(d.y, glm::length(eng::Vec2(d.x, d.z)))); }

}  // namespace

// Takes a zero-based index and prints it from 1: index 4 with kind "goto" and target "Door" gives
// "step 5 (goto Door)".
std::string WalkStep::Describe(size_t index) const {
    // fmt rather than chained string additions: GCC 12 at -O3 reports a false -Wrestrict on those.
    std::string s = fmt::format("step {} ({}", index + 1, kind);
    if (!target.empty()) fmt::format_to(std::back_inserter(s), " {}", target);
    if (kind == "quest") fmt::format_to(std::back_inserter(s), " {}", quest);
    if (kind == "scene") fmt::format_to(std::back_inserter(s), " {}", scene);
    s += ')';
    return s;
}

// CheckWalkthrough takes an empty result to mean that the scene has no walkthrough.
std::string WalkScriptPath(const std::string& sceneName) {
    return eng::Resources::Locate("scenes/" + sceneName + ".walk");
}

// Returns an empty string on success, else a message that starts with the label. The caller must
// set out.campaign beforehand, as it decides which steps are kept. Steps are appended, so out
// should start without any, and after an error it may hold those read before the bad one.
std::string ParseWalkScript(const eng::Json& doc, const std::string& label, WalkScript& out) {
    try {
        // Names the file leaves out keep the values out came with.
        if (auto c = doc.find("controls"); c != doc.end()) {
            out.joystick = c->value("joystick", out.joystick);
            out.dragArea = c->value("dragArea", out.dragArea);
        }
        const std::string goal = doc.value("goal", std::string("win"));
        if (goal != "win" && goal != "steps") return label + ": goal '" + goal + "' is neither 'win' nor 'steps'";
        out.untilWin = goal == "win";
        // A missing "steps" or "do" makes at() throw; the catch below turns that into the returned
        // message.
        const auto& steps = doc.at("steps");
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto& j = steps[i];
            // Campaign steps are dropped before they are checked. Messages here number a step by
            // its place in the file, while Describe counts only the kept steps.
            if (j.value("campaign", false) && !out.campaign) continue;
            WalkStep s;
            s.kind = j.at("do").get<std::string>();
            s.target = j.value("target", j.value("button", std::string()));
            // The present value serves as the default, so a step that omits these keeps what
            // WalkStep sets.
            s.within = j.value("within", s.within);
            s.seconds = j.value("seconds", s.seconds);
            s.timeout = j.value("timeout", s.timeout);
            // 0 means no quest condition: Run ends a step early only for a number above 0.
            s.quest = j.value("reached", 0);
            s.scene = j.value("scene", std::string());
            s.hand = j.value("hand", std::string("Controls/BlueHandButton"));
            s.press = j.value("press", std::string());
            // An array with fewer than two numbers throws and is reported like any other bad
            // entry.
            if (auto js = j.find("joystick"); js != j.end())
                s.joystick = {js->at(0).get<float>(), js->at(1).get<float>()};
            // Each of these names has a branch in Run. A name added here without one would be
            // accepted, and its step would then wait until it times out.
            static const char* kinds[] = {"goto",  "look",   "press", "hold",  "wait",  "quest", "code",   "move",
                                          "shown", "hidden", "near",  "scene", "wheel", "whack", "colors", "claim"};
            if (std::find_if(std::begin(kinds), std::end(kinds), [&](const char* k) { return s.kind == k; }) ==
                std::end(kinds))
                return label + ": step " + std::to_string(i + 1) + ": unknown action '" + s.kind + "'";
            // These kinds act on or look for a named object, so an empty target is refused now and
            // not discovered by a timeout in the middle of a walk.
            if ((s.kind == "goto" || s.kind == "look" || s.kind == "press" || s.kind == "hold" || s.kind == "shown" ||
                 s.kind == "hidden" || s.kind == "near" || s.kind == "whack" || s.kind == "colors" ||
                 s.kind == "claim") &&
                s.target.empty())
                return label + ": step " + std::to_string(i + 1) + ": '" + s.kind + "' needs a target";
            if (s.kind == "claim" && s.press.empty())
                return label + ": step " + std::to_string(i + 1) + ": 'claim' needs the panel button to 'press'";
            if (s.kind == "scene" && s.scene.empty())
                return label + ": step " + std::to_string(i + 1) + ": 'scene' needs a scene name";
            out.steps.push_back(s);
        }
    } catch (const std::exception& e) {
        return label + ": " + e.what();
    }
    return "";
}

WalkthroughBot::WalkthroughBot(WalkScript script, WalkGame game) : script_(std::move(script)), game_(std::move(game)) {}

namespace {

// The active object at rest (a "Child/Grandchild" path) below t. Siblings may share a name (a
// stand-in panel beside the real one); a player sees only the shown one, and so does the bot.
eng::Transform* FindShown(eng::Transform& t, const std::string& rest) {
    const size_t slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    for (eng::Transform* child : t.children()) {
        if (child->gameObject().name() != name || !child->gameObject().activeInHierarchy()) continue;
        if (slash == std::string::npos) return child;
        // If this child lacks the rest of the path, the search goes on to the next sibling of the
        // same name.
        if (eng::Transform* found = FindShown(*child, rest.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace

// Finds the root by name and the rest among active children only. Null is an ordinary answer, such
// as a panel not open yet; most step actions just try again on the next frame.
eng::GameObject* WalkthroughBot::FindNamed(const std::string& path) const {
    const size_t slash = path.find('/');
    eng::GameObject* root = eng::Engine::Get().Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    eng::Transform* t = FindShown(root->transform(), path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

eng::Transform* WalkthroughBot::Camera() const {
    eng::Camera* c = eng::Camera::main();
    return c ? &c->transform() : nullptr;
}

// Does nothing if the joystick is not found. Movements send {0, 0} when they end, so the player
// stops.
void WalkthroughBot::SetJoystick(eng::Vec2 v) {
    if (eng::GameObject* j = FindNamed(script_.joystick))
        if (auto* joy = j->GetComponent<eng::Joystick>()) joy->SetExternalInput(v);
}

void WalkthroughBot::PressDown(eng::GameObject& button) {
    // The layout is brought up to date first, so the press lands on the button's present centre.
    eng::UiSystem::Get().Layout();
    auto* rt = button.GetComponent<eng::RectTransform>();
    // The position is kept so that ReleasePressed lifts the finger where it came down, even if the
    // button has moved or vanished since.
    pressedAt_ = rt ? rt->screenCenter() : eng::Vec2(0, 0);
    pressedPointer_ = kBotPointer - 1;
    eng::EventSystem::Get().PointerDown(pressedPointer_, pressedAt_);
}

void WalkthroughBot::ReleasePressed() {
    // Makes a release without a press harmless, so callers need not know whether a button is held.
    if (!pressedPointer_) return;
    eng::EventSystem::Get().PointerUp(pressedPointer_, pressedAt_);
    pressedPointer_ = 0;
}

// Turns the camera towards a point with at most one drag per call and returns true once yaw and
// pitch are both within the tolerance. The first calls of a walk go to calibration.
bool WalkthroughBot::Look(const eng::Vec3& point, float toleranceDeg) {
    eng::Transform* cam = Camera();
    eng::GameObject* drag = FindNamed(script_.dragArea);
    if (!cam || !drag) return false;
    const eng::Vec3 fwd = cam->forward();
    const eng::Vec3 want = point - cam->position();
    auto& es = eng::EventSystem::Get();
    // Measure once how far a dragged pixel turns the view, sign included.
    if (calibrate_ == 0) {
        calibStart_ = {YawOf(fwd), PitchOf(fwd)};
        // The effect of a drag is read on the next call, so each calibration stage sends its drag
        // and returns.
        es.InjectDrag(kBotPointer, *drag, {40, 0});
        calibrate_ = 1;
        return false;
    }
    if (calibrate_ == 1) {
        // Degrees per pixel: if the 40 pixels turned the view by 8 degrees, the rate is 0.2. The
        // new start angles are taken afterwards, so the sideways turn does not count in the pitch
        // measurement.
        yawPerPx_ = eng::math::DeltaAngle(calibStart_.x, YawOf(fwd)) / 40.f;
        calibStart_ = {YawOf(fwd), PitchOf(fwd)};
        es.InjectDrag(kBotPointer, *drag, {0, 40});
        calibrate_ = 2;
        return false;
    }
    if (calibrate_ == 2) {
        pitchPerPx_ = (PitchOf(fwd) - calibStart_.y) / 40.f;
        calibrate_ = 3;
        // The rates are divisors below, so one near zero would give meaningless drags. Setting
        // error_ ends the walk.
        if (std::abs(yawPerPx_) < 1e-4f || std::abs(pitchPerPx_) < 1e-4f) {
            error_ = "dragging the drag area '" + script_.dragArea + "' does not turn the camera";
            return false;
        }
    }
    // Yaw wraps around the full circle and needs DeltaAngle; pitch stays between -90 and 90, so
    // plain subtraction does.
    const float yawErr = eng::math::DeltaAngle(YawOf(fwd), YawOf(want));
    const float pitchErr = PitchOf(want) - PitchOf(fwd);
    if (std::abs(yawErr) < toleranceDeg && std::abs(pitchErr) < toleranceDeg) {
        es.EndInjectedDrag(kBotPointer);
        return true;
    }
    // Close most of the gap each frame, in steps a thumb could make.
    const float dx = std::clamp(0.7f * yawErr / yawPerPx_, -120.f, 120.f);
    // At 0.2 degrees per pixel, an error of 30 asks for 105 pixels, which turns 21 degrees and
    // leaves 9 for later frames. An error of 60 would ask for 210 and is cut to 120.
    const float dy = std::clamp(0.7f * pitchErr / pitchPerPx_, -120.f, 120.f);
    es.InjectDrag(kBotPointer, *drag, {dx, dy});
    return false;
}

// Steers towards the target for one frame and returns true within s.within of it. The path is
// computed anew on each call, so a moving target is followed.
bool WalkthroughBot::Goto(const WalkStep& s, float dt) {
    eng::GameObject* target = FindNamed(s.target);
    eng::Transform* body = game_.player ? game_.player() : nullptr;
    eng::Transform* cam = Camera();
    if (!target || !body || !cam) return false;
    const eng::Vec3 from = body->position();
    const eng::Vec3 to = target->transform().position();
    // Height is left out, so a target above or below the player still counts as reached.
    const eng::Vec3 flat(to.x - from.x, 0, to.z - from.z);
    if (glm::length(flat) <= s.within) {
        SetJoystick({0, 0});
        return true;
    }
    eng::NavMeshPath path;
    eng::Vec3 next = to;
    // Without a usable path the bot heads straight for the target.
    if (eng::NavMesh::CalculatePath(from, to, path) && path.corners.size() >= 2) {
        next = path.corners[1];
        // Skip corners already reached.
        for (size_t i = 1; i < path.corners.size(); ++i) {
            next = path.corners[i];
            // Takes the first corner more than 0.3 away; if all are nearer, the last one stands.
            if (glm::length(eng::Vec2(next.x - from.x, next.z - from.z)) > 0.3f) break;
        }
    }
    eng::Vec3 dir(next.x - from.x, 0, next.z - from.z);
    // A zero vector cannot be normalized, so this frame is skipped.
    if (glm::length(dir) < 1e-4f) return false;
    dir = glm::normalize(dir);
    // Face the way we go (keeps the camera useful when the next step aims), then walk.
    Look(eng::Vec3(cam->position().x + dir.x * 5, cam->position().y, cam->position().z + dir.z * 5), 4.f);
    // Look's result is not waited for. The stick is worked out from the camera's present axes, so
    // the direction is right even while the view is still turning.
    eng::Vec3 camF = cam->forward();
    camF.y = 0;
    eng::Vec3 camR = cam->right();
    camR.y = 0;
    if (glm::length(camF) < 1e-4f) return false;
    camF = glm::normalize(camF);
    camR = glm::normalize(camR);
    // Splits the walking direction into camera right and forward: with the camera facing along the
    // direction this is (0, 1), and with the direction to its right (1, 0).
    eng::Vec2 stick(glm::dot(dir, camR), glm::dot(dir, camF));
    if (glm::length(stick) > 1) stick = glm::normalize(stick);
    SetJoystick(stick);
    // A body that does not move for a while is stuck; a hop often frees it.
    stuck_ = glm::length(from - lastPos_) < 0.2f * dt ? stuck_ + dt : 0;
    lastPos_ = from;
    return false;
}

// Presses at most one key per call and returns true once each shown colour has been keyed in.
bool WalkthroughBot::EnterCode() {
    if (codeDelay_ > 0) return false;
    // Either callback may be unset; an empty list means the code or keypad is not there yet, and
    // the step waits.
    const auto shown = game_.shownCode ? game_.shownCode() : std::vector<eng::Color>{};
    const auto keys = game_.keypad ? game_.keypad() : std::vector<eng::GameObject*>{};
    if (shown.empty() || keys.empty()) return false;
    if (codeIndex_ >= static_cast<int>(shown.size())) return true;
    // The key whose colour is closest to the shown one.
    const eng::Color want = shown[static_cast<size_t>(codeIndex_)];
    eng::GameObject* best = nullptr;
    float bestD = 1e9f;
    for (eng::GameObject* k : keys) {
        auto* g = k ? k->GetComponentInChildren<eng::Graphic>() : nullptr;
        if (!g) continue;
        const eng::Color c = g->color;
        // The sum of the channel differences, without alpha: for a wanted (1, 0, 0), a key of
        // (0.9, 0.1, 0) scores 0.2 and beats (0, 0, 1) with 2.
        const float d = std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b);
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    if (!best) return false;
    PressDown(*best);
    // Down and up come in the same call, so pressedPointer_ is free again for the next key.
    ReleasePressed();
    ++codeIndex_;
    // Input counts this pause down, keeping the key presses 0.3 s apart.
    codeDelay_ = 0.3f;
    return codeIndex_ >= static_cast<int>(shown.size());
}

void WalkthroughBot::Input() {
    if (done_ || failed()) return;
    // A full-screen ad pauses the game; a player waits for it to close before going on, and
    // so does the bot: no step advances and no wait counts down beneath it.
    if (eng::Application::isPaused()) return;
    // Step timers count down in unscaled time, while timeouts and printed times use Time::time.
    const float dt = eng::Time::unscaledDeltaTime();
    const double now = eng::Time::time();
    if (!resumeChecked_ && game_.currentQuest) {
        // A save at quest k: the walk goes on from its "quest reached k" step.
        resumeChecked_ = true;
        const int start = game_.currentQuest();
        for (size_t i = 0; start > 0 && i < script_.steps.size(); ++i) {
            // Looks for the first quest step at or beyond the saved quest. If it is at index 6,
            // step_ becomes 7, printed as step 8. If none fits, the walk starts at the beginning.
            if (script_.steps[i].kind != "quest" || script_.steps[i].quest < start) continue;
            std::printf("Resumed at quest %d: the walk starts at step %zu\n", start, i + 2);
            std::fflush(stdout);
            step_ = i + 1;
            break;
        }
    }
    if (game_.currentQuest) {
        const int q = game_.currentQuest();
        // A negative lastQuest_ means no reading so far, so quests done before the walk are not
        // printed. A jump from 2 to 4 prints 2 and 3.
        if (lastQuest_ >= 0 && q > lastQuest_) {
            for (int i = lastQuest_; i < q; ++i) std::printf("Quest %d completed at %.2f s\n", i, now);
            // At once: a run killed a moment later still shows how far it got.
            std::fflush(stdout);
        }
        lastQuest_ = q;
    }
    // Tested before the steps, so a win ends the walk even if some are left.
    if (game_.finished && game_.finished()) {
        std::printf("Win panel opened at %.2f s\n", now);
        std::fflush(stdout);
        SetJoystick({0, 0});
        done_ = true;
        return;
    }
    if (step_ >= script_.steps.size()) {
        SetJoystick({0, 0});
        if (!script_.untilWin) {
            if (!script_.quiet) std::printf("Walk over at %.2f s\n", now);
            std::fflush(stdout);
            done_ = true;
        }
        return;  // a chapter walk must finish by itself (or time out)
    }
    // Resets what the last step left behind, so its start time, hold time and code position do not
    // leak into this one.
    if (!begun_) {
        begun_ = true;
        stepStart_ = now;
        holdLeft_ = script_.steps[step_].seconds;
        codeIndex_ = 0;
    }
    codeDelay_ -= dt;
    const WalkStep& s = script_.steps[step_];
    if (Run(dt)) {
        // Lifts the finger a press or hold step left down; the next step begins on the next frame.
        ReleasePressed();
        ++step_;
        begun_ = false;
        return;
    }
    // Run may have failed by itself, as Look does when dragging has no effect; that message must
    // not be overwritten by a timeout.
    if (!failed() && now - stepStart_ > s.timeout) {
        error_ = s.Describe(step_) + " timed out after " + fmt::format("{:.0f}", s.timeout) + " s";
        // Where the player got to says most about a walk that went wrong.
        if (eng::Transform* body = game_.player ? game_.player() : nullptr) {
            const eng::Vec3 p = body->position();
            fmt::format_to(std::back_inserter(error_), " (player at {:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
        }
    }
    // Input returns at once after a failure, so this is the last chance to stop the player.
    if (failed()) SetJoystick({0, 0});
}

// Runs one frame of the current step and returns true when it is over. False means to try again
// next frame, until the timeout in Input.
bool WalkthroughBot::Run(float dt) {
    const WalkStep& s = script_.steps[step_];
    // Any step with "reached": N is over once the chapter has reached quest N: the tries of a
    // game of chance stop when it is won.
    if (s.quest > 0 && s.kind != "quest" && game_.currentQuest && game_.currentQuest() >= s.quest) return true;
    if (s.kind == "goto") return Goto(s, dt);
    if (s.kind == "look") {
        eng::GameObject* t = FindNamed(s.target);
        return t && Look(t->transform().position(), 1.0f);
    }
    if (s.kind == "press" || s.kind == "hold") {
        // No held pointer means the finger has yet to come down. A button that is not shown is
        // looked for again each frame.
        if (!pressedPointer_) {
            eng::GameObject* b = FindNamed(s.target);
            if (!b) return false;
            PressDown(*b);
            // A press gets no hold time, so the next call finds the timer used up and ends the
            // step.
            holdLeft_ = s.kind == "hold" ? s.seconds : 0;
            return false;  // released on a later frame, as a finger lifts
        }
        holdLeft_ -= dt;
        return holdLeft_ <= 0;
    }
    if (s.kind == "wait") {
        holdLeft_ -= dt;
        return holdLeft_ <= 0;
    }
    if (s.kind == "quest") return game_.currentQuest && game_.currentQuest() >= s.quest;
    if (s.kind == "code") return EnterCode();
    if (s.kind == "wheel") return WheelLaunchTime(s, dt);
    if (s.kind == "shown" || s.kind == "hidden") {
        const eng::GameObject* t = FindNamed(s.target);
        // A target that is not found counts as hidden.
        return (t && t->activeInHierarchy()) == (s.kind == "shown");
    }
    if (s.kind == "near") {
        const eng::GameObject* t = FindNamed(s.target);
        const eng::Transform* body = game_.player ? game_.player() : nullptr;
        // Measures the full distance, height included, unlike Goto.
        return t && body && glm::length(t->transform().position() - body->position()) <= s.within;
    }
    if (s.kind == "scene") return eng::SceneManager::GetActiveScene().name() == s.scene;
    if (s.kind == "whack") return Whack(s, dt);
    if (s.kind == "colors") return PlayColors(s, dt);
    if (s.kind == "claim") return Claim(s, dt);
    if (s.kind == "move") {
        // Sent again on each frame until the step's seconds are used up, then set back to the
        // centre.
        SetJoystick(s.joystick);
        holdLeft_ -= dt;
        if (holdLeft_ > 0) return false;
        SetJoystick({0, 0});
        return true;
    }
    return false;
}

}  // namespace tools
