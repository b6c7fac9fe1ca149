#include "engine/ui/DesktopControls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

bool Held(const InputState& s, eng::Key k) { return s.keys[static_cast<size_t>(k)]; }
bool Pressed(const InputState& s, eng::Key k) {
    return s.keys[static_cast<size_t>(k)] && !s.keysPrev[static_cast<size_t>(k)];
}
float Axis(const InputState& s, GamepadAxis a) { return s.hasGamepad ? s.axes[static_cast<size_t>(a)] : 0.f; }

// Radial dead zone, rescaled so the output still reaches 1 at full tilt.
Vec2 Stick(float x, float y, float dead) {
    const Vec2 v(x, y);
    const float len = glm::length(v);
    if (len <= dead || len == 0) return {0, 0};
    const float scaled = std::min(1.f, (len - dead) / (1.f - dead));
    return v / len * scaled;
}

}  // namespace

DesktopIntent MapDesktopInput(const InputState& s, float dt, const DesktopSettings& cfg) {
    DesktopIntent out;
    Vec2 move{0, 0};
    if (Held(s, Key::W) || Held(s, Key::Up)) move.y += 1;
    if (Held(s, Key::S) || Held(s, Key::Down)) move.y -= 1;
    if (Held(s, Key::D) || Held(s, Key::Right)) move.x += 1;
    if (Held(s, Key::A) || Held(s, Key::Left)) move.x -= 1;
    // Stick y is down-positive; the joystick's is up-positive.
    move += Stick(Axis(s, GamepadAxis::LeftX), -Axis(s, GamepadAxis::LeftY), cfg.stickDeadZone);
    const float len = glm::length(move);
    out.move = len > 1 ? move / len : move;

    if (s.mouseCaptured) out.look += s.mouseDelta * cfg.lookSensitivity;
    out.look +=
        Stick(Axis(s, GamepadAxis::RightX), Axis(s, GamepadAxis::RightY), cfg.stickDeadZone) * cfg.padLookSpeed * dt;

    const bool left = s.mouse[static_cast<size_t>(MouseButton::Left)];
    const bool right = s.mouse[static_cast<size_t>(MouseButton::Right)];
    out.blueHand = (s.mouseCaptured && left) || Axis(s, GamepadAxis::TriggerLeft) > cfg.triggerThreshold;
    out.rightHand = (s.mouseCaptured && right) || Axis(s, GamepadAxis::TriggerRight) > cfg.triggerThreshold;
    out.jump = Held(s, Key::Space) || (s.hasGamepad && s.pad[static_cast<size_t>(GamepadButton::South)]);
    out.crouch = Held(s, Key::C);
    out.back = Pressed(s, Key::Escape);
    return out;
}

void DesktopControls::Describe(TypeBuilder<DesktopControls>& t) {
    t.Field("joystick", &DesktopControls::joystick)
        .Field("dragArea", &DesktopControls::dragArea)
        .Field("blueHandButton", &DesktopControls::blueHandButton)
        .Field("rightHandButton", &DesktopControls::rightHandButton)
        .Field("jumpButton", &DesktopControls::jumpButton)
        .Field("crouchButton", &DesktopControls::crouchButton)
        .Field("lookSensitivity", &DesktopControls::lookSensitivity)
        .Field("padLookSpeed", &DesktopControls::padLookSpeed)
        .Field("lookEndDelay", &DesktopControls::lookEndDelay);
}

void DesktopControls::OnEnable() {
    EventSystem::Get().afterInput.Add([this] { Apply(eng::Input::State(), Time::unscaledDeltaTime()); }, this);
}

void DesktopControls::OnDisable() {
    if (UiSystem* ui = UiSystem::TryGet()) ui->events().afterInput.RemoveOwner(this);
    ReleaseAll();
}

void DesktopControls::ReleaseAll() {
    UiSystem* ui = UiSystem::TryGet();
    if (!ui) return;
    EventSystem& es = ui->events();
    Button* buttons[4] = {blueHandButton.Get(), rightHandButton.Get(), jumpButton.Get(), crouchButton.Get()};
    for (int i = 0; i < 4; ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        auto* rt = buttons[i] ? buttons[i]->GetComponent<RectTransform>() : nullptr;
        es.PointerUp(kFirstButtonPointer - i, rt ? rt->screenCenter() : Vec2(0, 0));
    }
    if (looking_) es.EndInjectedDrag(kLookPointer);
    looking_ = false;
    if (joystick) joystick->ClearExternalInput();
}

void DesktopControls::Apply(InputState& state, float dt) {
    EventSystem& es = EventSystem::Get();
    DesktopSettings cfg;
    cfg.lookSensitivity = lookSensitivity;
    cfg.padLookSpeed = padLookSpeed;
    DesktopIntent in = MapDesktopInput(state, dt, cfg);

    const auto left = static_cast<size_t>(MouseButton::Left);
    if (in.back) {
        state.mouseCaptured = false;
        onBack.Invoke();
    } else if (!state.mouseCaptured && state.mouse[left] && !state.mousePrev[left]) {
        // A click on the game view (nothing, or the look area) takes the mouse back.
        GameObject* hit = es.Raycast(state.mousePosition);
        GameObject* area = dragArea.Get();
        if (!hit || (area && hit->transform().IsChildOf(&area->transform()))) {
            state.mouseCaptured = true;
            swallowLeft_ = true;
        }
    }
    if (swallowLeft_) {
        if (!state.mouse[left])
            swallowLeft_ = false;
        else
            in.blueHand =
                state.hasGamepad && state.axes[static_cast<size_t>(GamepadAxis::TriggerLeft)] > cfg.triggerThreshold;
    }

    if (joystick) {
        if (in.move != Vec2(0, 0))
            joystick->SetExternalInput(in.move);
        else
            joystick->ClearExternalInput();
    }

    if (GameObject* area = dragArea.Get(); area && in.look != Vec2(0, 0)) {
        es.InjectDrag(kLookPointer, *area, in.look);
        looking_ = true;
        idle_ = 0;
    } else if (looking_) {
        idle_ += dt;
        if (idle_ >= lookEndDelay || !dragArea) {
            es.EndInjectedDrag(kLookPointer);
            looking_ = false;
        }
    }

    Button* buttons[4] = {blueHandButton.Get(), rightHandButton.Get(), jumpButton.Get(), crouchButton.Get()};
    const bool want[4] = {in.blueHand, in.rightHand, in.jump, in.crouch};
    for (int i = 0; i < 4; ++i) {
        Button* b = buttons[i];
        auto* rt = b ? b->GetComponent<RectTransform>() : nullptr;
        const Vec2 at = rt ? rt->screenCenter() : Vec2(0, 0);
        if (want[i] && !held_[i] && b && b->isActiveAndEnabled()) {
            held_[i] = true;
            es.PointerDown(kFirstButtonPointer - i, at);
        } else if (!want[i] && held_[i]) {
            held_[i] = false;
            es.PointerUp(kFirstButtonPointer - i, at);
        }
    }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::DesktopControls)
