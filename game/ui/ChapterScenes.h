#pragma once
// Starting a main chapter from the menu or a panel: the scene by chapter index, and a load that
// counts a play only when the scene is there. A chapter not in this build (the later chapters
// are still being made) is said so on the given notice instead of failing.
#include <string>

namespace eng {
class Text;
}

namespace ChapterScenes {

std::string SceneOf(int chapterIndex);  // "_Game/Scenes/Chapter {index + 1}"
bool InBuild(int chapterIndex);

// Loads the chapter and counts a play (saved). Without the scene: the notice reads so, shown,
// and false.
bool Play(int chapterIndex, eng::Text* notice);

}  // namespace ChapterScenes
