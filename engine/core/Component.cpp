/*
 * Passes a component's identity queries to its GameObject, and a behaviour's enabling and routines
 * to the Engine, which keeps the update lists and routine records. Stopping or querying routines
 * does nothing without an engine, whereas starting one needs it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectNames.h"
#include "engine/core/Routine.h"

namespace eng {

Component::~Component() = default;

const std::string& Component::NoTypeName() {
    static const std::string& none = InternName("");
    return none;
}

// gameObject_ is still null while a component is being constructed, so a constructor must not call
// these three.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine* e = Engine::TryGet();
    // Storing the flag is enough here: the engine reads enabled_ itself after it has run Awake.
    if (!e || !gameObject().activeInHierarchy() || !awoken_) return;
    if (value)
        e->ActivateBehaviour(this);
    else
        e->DeactivateBehaviour(this, false);  // a disabled behaviour keeps its routines
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!routine.valid()) return 0;
    if (!gameObject().activeInHierarchy() || IsDestroying()) {
        Log::Errorf("Routine couldn't be started because '{}' is inactive", name());
        return 0;  // the routine's frame is freed with `routine`
    }
    // The routine may already have finished when its id comes back; IsRoutineRunning then gives
    // false.
    return Engine::Get().StartRoutine(this, routine.release());
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Engine* e = Engine::TryGet()) e->StopRoutine(id);
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::TryGet()) e->StopRoutinesOf(this);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    Engine* e = Engine::TryGet();
    return e && e->IsRoutineRunning(id);
}

}  // namespace eng
