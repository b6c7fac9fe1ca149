#pragma once
// The chapter-complete panel. Opening it pauses the game until the scene is left, plays its
// sting and shows the cleared chapter's pictures. Its ways out: home (after an interstitial),
// the next chapter's unlock panel, and after the last chapter a replay of it instead.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class OpenChapterPanel;

class WinPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Image> passStageImg;
    eng::Ref<eng::Image> stickPassStageImg;
    std::vector<std::string> passStages;       // sprite names by chapter index
    std::vector<std::string> stickPassStages;  // sprite names by chapter index
    eng::Ref<eng::Button> homeButton;          // GoHome
    eng::Ref<eng::Button> nextButton;          // PlayNext
    eng::Ref<eng::Button> replayButton;        // Replay; shown instead of next after the last chapter
    eng::Ref<OpenChapterPanel> openChapterPanel;
    eng::Ref<eng::Text> subtitle;  // "chapter cleared", or the end of the story after the last

    static void Describe(eng::TypeBuilder<WinPanel>& t);

    void GoHome();
    // Opens the next chapter's unlock panel (which plays it once bought); after the last
    // chapter there is none, and the home scene is loaded.
    void PlayNext();
    void Replay();  // the cleared chapter again
    bool IsLastChapter() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
};
