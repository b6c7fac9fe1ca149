#pragma once
// The title menu: the header naming the selected chapter, the music, sound and caption
// switches with their state labels, the monster fading in over the title, the rating prompt on
// the plays that earn it, and the play control, which starts the selected chapter or opens its
// unlock panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class ChapterMenuItem;
class OpenChapterPanel;

class MenuUI : public eng::Behaviour {
public:
    static constexpr eng::Color kOnColor{1, 1, 1, 1};
    static constexpr eng::Color kOffColor{0.5f, 0.5f, 0.5f, 1};

    eng::Ref<ChapterMenuItem> chapter;
    eng::Ref<eng::GameObject> ratePanel;
    eng::Ref<OpenChapterPanel> openChapterPanel;
    eng::Ref<eng::Text> titleMusic;
    eng::Ref<eng::Text> titleSound;
    eng::Ref<eng::Text> textMusic;
    eng::Ref<eng::Text> textSound;
    eng::Ref<eng::Image> fuzzleImage;
    int chapterId = 0;
    eng::Ref<eng::Text> titleCaptions;
    eng::Ref<eng::Text> textCaptions;
    eng::Ref<eng::Text> notice;  // says when the chosen chapter is not in this build
    eng::Ref<eng::Button> playButton;
    eng::Ref<eng::Button> musicButton;
    eng::Ref<eng::Button> soundButton;
    eng::Ref<eng::Button> captionsButton;
    eng::Ref<eng::Button> quitButton;

    static void Describe(eng::TypeBuilder<MenuUI>& t);

    // The rating panel is offered on the first counted play and every third one after, until
    // the player has given a review.
    static bool ShouldAskForRating(int playTimes, bool reviewed);
    static std::string SwitchLabel(bool on);  // "[On]" / "[Off]", translated

    void LoadGameScene();
    void ToggleSound();
    void ToggleMusic();
    void ToggleCaptions();
    void SetChapterId(int id);
    void LoadTestScene();
    void QuitGame();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void DrawSwitch(eng::Text* title, eng::Text* label, bool on);
};
