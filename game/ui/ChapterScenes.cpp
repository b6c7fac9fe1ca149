/*
 * Turns a chapter index into a scene name and starts that scene if the build has it. Play asks
 * InBuild first: a missing scene ends in a log line, the optional notice and false, while a
 * present one is loaded and then counted as a play.
 */
#include "game/ui/ChapterScenes.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"

namespace ChapterScenes {
namespace {

// The translated line with {0} put in by hand: a translation is data, and a broken pattern in
// it must not throw.
std::string WithNumber(std::string line, int n) {
    // Only the first {0} is replaced, and 3 is its length. A line without it comes back unchanged.
    const size_t at = line.find("{0}");
    if (at != std::string::npos) line.replace(at, 3, std::to_string(n));
    return line;
}

}  // namespace

std::string SceneOf(int chapterIndex) { return fmt::format("_Game/Scenes/Chapter {}", chapterIndex + 1); }

bool InBuild(int chapterIndex) { return eng::SceneManager::Exists(SceneOf(chapterIndex)); }

bool Play(int chapterIndex, eng::Text* notice) {
    const std::string scene = SceneOf(chapterIndex);
    if (!InBuild(chapterIndex)) {
        eng::Log::Infof("Chapter {} is not in this build ({})", chapterIndex + 1, scene);
        if (notice) {
            notice->text = WithNumber(eng::Localization::Get("chapter_not_built"), chapterIndex + 1);
            notice->gameObject().SetActive(true);
        }
        return false;
    }
    eng::SceneManager::LoadScene(scene);
    // Reached only past the scene check, so a missing chapter adds no play. Without player data
    // the load still counts as a success.
    if (GameDataManager::Instance && GameDataManager::Instance->playerData)
        GameDataManager::Instance->playerData->InCreasePlayTimes();
    return true;
}

}  // namespace ChapterScenes
