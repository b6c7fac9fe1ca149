/*
 * Init binds each door under its position with needPassword set, so a door the player reaches
 * comes back through OnDoStep. Doors past 0 are opened right there, while door 0 goes through
 * OnComplete, either at once without a key or after the keypad's shared event. OnComplete opens
 * the exit and advances the chapter.
 */
#include "game/core/EscapeQuest.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/IPasswordKey.h"
#include "game/minigames/Door.h"
#include "game/minigames/PasswordEnterPanel.h"

void EscapeQuest::Describe(eng::TypeBuilder<EscapeQuest>& t) {
    t.Inherit<BaseQuest>().Field("doors", &EscapeQuest::doors).Field("key", &EscapeQuest::key);
}

void EscapeQuest::Start() {
    // Registering with this as the owner is what lets OnDestroy remove this handler alone.
    PasswordEnterPanel::OnCorrectPassword.Add([this] { OnComplete(); }, this);
}

void EscapeQuest::OnDestroy() {
    // The event outlives the scene: no handler may point at a dead quest, but other
    // listeners' handlers are theirs to remove.
    PasswordEnterPanel::OnCorrectPassword.RemoveOwner(this);
}

void EscapeQuest::Init(int questIndex, bool isCleared) {
    BaseQuest::Init(questIndex, isCleared);
    for (size_t i = 0; i < doors.size(); ++i) {
        Door* door = doors[i].Get();
        // An empty slot is skipped but keeps its number: in {A, empty, B}, B is still bound as 2.
        if (!door) continue;
        door->SetUp_DefaultState(this, static_cast<int>(i), isCleared);
        // Every door reports to the quest instead of opening by itself.
        door->needPassword = true;
    }
}

void EscapeQuest::OnDoStep(int indexInQuest) {
    if (indexInQuest != 0) {
        if (indexInQuest < 0 || indexInQuest >= static_cast<int>(doors.size()) ||
            !doors[static_cast<size_t>(indexInQuest)])
            return;
        Door* door = doors[static_cast<size_t>(indexInQuest)].Get();
        // Must come before OnInteract, because a door that still needs a password reports back
        // here instead of opening.
        door->needPassword = false;
        door->OnInteract();
        return;
    }
    if (!key) {
        OnComplete();
        return;
    }
    IngamePanelManager* panels = IngamePanelManager::Instance();
    if (!panels || !panels->passwordEnterPanel) {
        eng::Log::Errorf("EscapeQuest '{}': no keypad panel to enter the code on", name());
        return;
    }
    panels->passwordEnterPanel->SetCurrentPassword(key->GetPassword());
    panels->ActivePasswordEnterPanel(true);
}

void EscapeQuest::OnComplete() {
    const GameManager* gm = GameManager::Instance.Get();
    if (!gm || gm->CurrentQuest() != indexQuest) return;
    if (doors.empty() || !doors[0]) {
        // A missing exit is only logged; the chapter still advances below.
        eng::Log::Errorf("EscapeQuest '{}' has no exit door", name());
    } else {
        doors[0]->needPassword = false;
        doors[0]->OnInteract();
    }
    AdvanceChapter();
}

ENG_REGISTER_COMPONENT(EscapeQuest)
