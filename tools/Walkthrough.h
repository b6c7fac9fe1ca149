#pragma once
// The walkthrough bot: plays a chapter headlessly through the player's own input path —
// joystick values, camera drag on the drag area, presses of the on-screen hand buttons and of
// the keypad — following a walkthrough file that sits beside the chapter's scene file
// ("_Game/Scenes/Chapter 1" -> assets/scenes/_Game/Scenes/Chapter 1.walk.json).
//
//   { "controls": { "joystick": "Joystick", "dragArea": "DragArea" },
//     "steps": [
//       { "do": "goto",  "target": "Quest1/Lever", "within": 1.5, "timeout": 30 },
//       { "do": "look",  "target": "Quest1/Switch" },
//       { "do": "press", "button": "RightHandButton" },
//       { "do": "wait",  "seconds": 1.5 },
//       { "do": "quest", "reached": 1, "timeout": 10 },
//       { "do": "code" },
//       { "do": "move",  "joystick": [0, 1], "seconds": 2 },
//       { "do": "shown", "target": "IngameCanvas/RevivePanel", "timeout": 10 },
//       { "do": "hidden", "target": "IngameCanvas/RevivePanel" },
//       { "do": "near",  "target": "Quest3/Edge", "within": 1.6 },
//       { "do": "colors", "target": "ColorQuest/ColorGame", "reached": 1, "timeout": 90 },
//       { "do": "whack", "target": "HoleQuest/HoleGame", "hand": "Controls/BlueHandButton", "reached": 1 },
//       { "do": "claim", "target": "Quest9/Toy1", "press": "IngameCanvas/ClaimPanel/Box/NoThanks", "within": 1.6 },
//       { "do": "scene", "scene": "Home" } ] }
//
// A walkthrough plays to the win panel; one with "goal": "steps" ends when its last step is
// over (a run that dies on purpose and checks what follows). Any step with "reached": N is over
// once the chapter has reached quest N (the remaining tries at a game of chance are skipped).
// Steps marked "campaign": true are played only by the campaign (its one death a chapter).
//
// Steering follows the nav mesh; aiming measures how far one dragged pixel turns the camera
// and closes the angle from there; the door code is read off the code display's colours and
// matched to the keypad's button colours, as a player would.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace tools {

struct WalkStep {
    std::string kind;  // goto look press hold wait quest code move shown hidden near scene wheel whack colors claim
    std::string target;
    std::string hand;   // "whack": the hand button to fire
    std::string press;  // "claim": the claim panel's button that answers it
    std::string scene;  // "scene": the active scene's name
    float within = 1.2f;
    float seconds = 0;
    float timeout = 30;
    int quest = 0;
    eng::Vec2 joystick{0, 0};
    std::string Describe(size_t index) const;
};

struct WalkScript {
    std::string joystick = "Joystick";
    std::string dragArea = "DragArea";
    bool untilWin = true;   // false: done when the last step is over
    bool campaign = false;  // keep the steps marked "campaign": true (set before parsing)
    bool quiet = false;     // no line when the last step is over
    std::vector<WalkStep> steps;
};

// Reads a walkthrough file; "" or the error naming the file and step.
std::string ParseWalkScript(const eng::Json& doc, const std::string& label, WalkScript& out);
std::string WalkScriptPath(const std::string& sceneName);

// What the bot needs to know of the game, kept apart so the bot itself stays generic.
struct WalkGame {
    std::function<int()> currentQuest;
    std::function<bool()> finished;                         // the win panel is open
    std::function<eng::Transform*()> player;                // the body that walks
    std::function<std::vector<eng::Color>()> shownCode;     // colours on the code display
    std::function<std::vector<eng::GameObject*>()> keypad;  // keypad buttons, index order
};

class WalkthroughBot final : public eng::Subsystem {
public:
    WalkthroughBot(WalkScript script, WalkGame game);
    void Input() override;
    int Order() const override { return -50; }  // before the UI reads its pointers

    bool done() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void Begin();
    bool Run(float dt);  // true when the current step is over
    bool Goto(const WalkStep& s, float dt);
    bool Look(const eng::Vec3& point, float toleranceDeg);
    bool EnterCode();
    // Over when the prize wheel's arrow (target) will be mid-way in a win segment once a hand
    // launched now (seconds: its flight) gets to the button.
    bool WheelLaunchTime(const WalkStep& s, float dt);
    // Walks onto a pickup and answers its claim panel with the step's "press" button; a pickup
    // already taken (a resumed save keeps taken pickups taken) is walked past, as a player would.
    bool Claim(const WalkStep& s, float dt);
    // Fires the hand at whichever of the target's "Fuzzle" children has moved furthest from
    // where the step first saw it, until the chapter reaches the step's quest.
    bool Whack(const WalkStep& s, float dt);
    // Watches the colour machine's screen and hits the matching pads, level after level.
    bool PlayColors(const WalkStep& s, float dt);
    void PressDown(eng::GameObject& button);
    void ReleasePressed();
    void SetJoystick(eng::Vec2 v);
    eng::GameObject* FindNamed(const std::string& path) const;
    eng::Transform* Camera() const;

    WalkScript script_;
    WalkGame game_;
    size_t step_ = 0;
    double stepStart_ = 0;
    bool begun_ = false;
    bool done_ = false;
    std::string error_;
    int lastQuest_ = -1;
    bool resumeChecked_ = false;  // a chapter resumed at a later quest skips the steps before it
    // aiming: degrees of yaw and pitch per dragged pixel, measured on first use
    float yawPerPx_ = 0, pitchPerPx_ = 0;
    int calibrate_ = 0;
    eng::Vec2 calibStart_{};
    // pressing
    int pressedPointer_ = 0;
    eng::Vec2 pressedAt_{};
    float holdLeft_ = 0;
    int codeIndex_ = 0;
    float codeDelay_ = 0;
    float stuck_ = 0;
    eng::Vec3 lastPos_{};
    float wheelLastZ_ = 1000.f;  // the arrow's angle a frame ago (1000: not seen yet)
    // whacking: the monsters as first seen, and the time until the hand is back
    std::vector<std::pair<eng::Transform*, eng::Vec3>> whackHomes_;
    size_t whackStep_ = SIZE_MAX;
    size_t claimStep_ = SIZE_MAX;
    int claimPhase_ = 0;
    float claimTimer_ = 0;
    float whackWait_ = 0;
    struct ColorWatch {
        size_t step = static_cast<size_t>(-1);
        std::vector<eng::Color> seen;     // colours of the level being shown
        std::vector<eng::Color> toPress;  // colours read off, not yet hit
        eng::Color last{};
        float cooldown = 0;
        bool blueNext = true;
        eng::Transform* aimed = nullptr;  // the pad last shot at, until it is seen to move
        eng::Vec3 aimedRest{};
        float aimedFor = 0;
    } colors_;
};

// The bot's view of this game: chapter flow, win panel, player body, code display and keypad.
WalkGame ChapterWalkGame();

}  // namespace tools
