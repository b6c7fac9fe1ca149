/*
 * Polls for F1 on each update and loads scene 0 when it goes down.
 */
#include "game/core/BuildManager.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"

void BuildManager::Update() {
    if (eng::Input::GetKeyDown(eng::Key::F1)) eng::SceneManager::LoadScene(0);
}

ENG_REGISTER_COMPONENT(BuildManager)
