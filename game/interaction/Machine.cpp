/*
 * Keeps a machine's power and load flags. Quest completion, a restore or UnlockMachine turns the
 * power on, and FillMaterial takes a load only while it is on.
 */
#include "game/interaction/Machine.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

void Machine::Describe(eng::TypeBuilder<Machine>& t) {
    t.Field("isActive", &Machine::isActive).Field("hasMaterial", &Machine::hasMaterial);
}

void Machine::OnRestored(bool done) {
    if (done) ActiveMachine();
}

void Machine::OnInteract() {
    if (!AcceptsInteraction()) return;
    _state = true;
    ActiveMachine();
}

void Machine::Product() {}

void Machine::FillMaterial() {
    eng::Log::Info("Fill material");
    // A flag, not a count: a second bucket before the load is used adds nothing.
    if (isActive) hasMaterial = true;
}

void Machine::ActiveMachine() {
    isActive = true;
    eng::Log::Info("Active machine");
}

// Unlike OnInteract, this does not ask AcceptsInteraction first.
void Machine::UnlockMachine() {
    _state = true;
    ActiveMachine();
}

ENG_REGISTER_COMPONENT(Machine)
