#pragma once
// The chapter-complete panel. Opening it pauses the game until the scene is left, plays its
// sting and shows the cleared chapter's pictures. Its two ways out: home (after an
// interstitial) or straight into the next chapter.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class WinPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Image> passStageImg;
    eng::Ref<eng::Image> stickPassStageImg;
    std::vector<std::string> passStages;       // sprite names by chapter index
    std::vector<std::string> stickPassStages;  // sprite names by chapter index
    eng::Ref<eng::Button> homeButton;          // GoHome
    eng::Ref<eng::Button> nextButton;          // PlayNext

    static void Describe(eng::TypeBuilder<WinPanel>& t);

    static std::string ChapterScene(int chapterIndex);  // "_Game/Scenes/Chapter {index + 1}"

    void GoHome();
    // The scene of the next chapter; after the last chapter, or when the next one is not in
    // this build, the home scene.
    void PlayNext();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
};
