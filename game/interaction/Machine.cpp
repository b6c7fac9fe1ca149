#include "game/interaction/Machine.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/BaseQuest.h"

void Machine::Describe(eng::TypeBuilder<Machine>& t) {
    t.Field("isActive", &Machine::isActive).Field("hasMaterial", &Machine::hasMaterial);
}

void Machine::SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) {
    _quest = baseQuest;
    SetUp_DefaultState(index, defaultState);
}

void Machine::SetUp_DefaultState(int index, bool defaultState) {
    _indexInQuest = index;
    if (defaultState) {
        _state = true;
        ActiveMachine();
    }
}

void Machine::OnInteract() {
    if (!_quest) {
        eng::Log::Errorf("{} '{}' is not bound to a quest", TypeName(), name());
        return;
    }
    if (!_quest->HasStarted() || _state) return;
    _state = true;
    ActiveMachine();
}

void Machine::Product() {}

void Machine::FillMaterial() {
    eng::Log::Info("Fill material");
    if (isActive) hasMaterial = true;
}

void Machine::ActiveMachine() {
    isActive = true;
    eng::Log::Info("Active machine");
}

void Machine::UnlockMachine() {
    _state = true;
    ActiveMachine();
}

ENG_REGISTER_COMPONENT(Machine)
