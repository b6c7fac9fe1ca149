/*
 * Shows the end-of-chapter screen and takes the player on from it. Start stops the clock, plays a
 * sound, offers the next or the replay button depending on whether this is the last chapter, and
 * fills in the subtitle and pictures. The buttons lead home, to the panel that opens the next
 * chapter, or back into the same one. This panel restarts the clock only in OnDestroy, so hiding
 * it does not resume play.
 */
#include "game/core/WinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/PanelAds.h"
#include "game/ui/ChapterScenes.h"
#include "game/ui/OpenChapterPanel.h"
#include "game/ui/SoundManager.h"

namespace {
// Counted from 0, and also 0 when there is no GameManager.
int CurrentChapterIndex() { return GameManager::Instance ? GameManager::Instance->CurrentChapter() : 0; }

void ShowStage(eng::Image* image, const std::vector<std::string>& sprites, int chapter) {
    if (!image) return;
    // An index without a picture is logged and the image keeps what it had.
    if (chapter < 0 || chapter >= static_cast<int>(sprites.size())) {
        eng::Log::Errorf("WinPanel: no picture for chapter {}", chapter);
        return;
    }
    // The old sprite is dropped when the name changes, so the image does not go on holding the
    // former picture.
    image->sprite = eng::Sprite{};
    image->spriteName = sprites[static_cast<size_t>(chapter)];
}
}  // namespace

void WinPanel::Describe(eng::TypeBuilder<WinPanel>& t) {
    t.Field("passStageImg", &WinPanel::passStageImg)
        .Field("stickPassStageImg", &WinPanel::stickPassStageImg)
        .Field("passStages", &WinPanel::passStages)
        .Sprite()
        .Field("stickPassStages", &WinPanel::stickPassStages)
        .Sprite()
        .Field("homeButton", &WinPanel::homeButton)
        .Field("nextButton", &WinPanel::nextButton)
        .Field("replayButton", &WinPanel::replayButton)
        .Field("openChapterPanel", &WinPanel::openChapterPanel)
        .Field("subtitle", &WinPanel::subtitle);
}

void WinPanel::Awake() {
    // The handlers carry this as owner so that OnDestroy can remove them by it.
    if (eng::Button* b = homeButton.Get()) b->onClick.Add([this] { GoHome(); }, this);
    if (eng::Button* b = nextButton.Get()) b->onClick.Add([this] { PlayNext(); }, this);
    if (eng::Button* b = replayButton.Get()) b->onClick.Add([this] { Replay(); }, this);
}

// The mouse is not taken back: the panel is left only with its scene, and the next scene's
// controls take the mouse on a click (the menu wants it free).
void WinPanel::OnEnable() { eng::Input::HoldCursorFree(this, true); }
void WinPanel::OnDisable() { eng::Input::LeaveCursorFree(this); }

void WinPanel::GoHome() {
    PanelAds::ShowInterstitial(Constant::AdsTracking_ClearChapter);
    eng::SceneManager::LoadScene("Home");
}

// With four chapters, index 3 is the last, as 3 + 1 reaches the limit. A higher index counts as
// last too, so PlayNext does not open a chapter past the end.
bool WinPanel::IsLastChapter() const { return CurrentChapterIndex() + 1 >= Constant::MAX_MAIN_CHAPTER; }

void WinPanel::PlayNext() {
    const int next = CurrentChapterIndex() + 1;
    // Without an openChapterPanel the player still gets out, by way of the home scene. Unlike
    // GoHome, this path asks for no ad.
    if (IsLastChapter() || !openChapterPanel) {
        // The message counts chapters from 1, hence next + 1: after index 3, next is 4 and the log
        // says chapter 5.
        eng::Log::Infof("WinPanel: no chapter {} to open here; going home", next + 1);
        gameObject().SetActive(false);
        eng::SceneManager::LoadScene("Home");
        return;
    }
    // Hidden before the other panel opens, so the two are not up together.
    gameObject().SetActive(false);
    openChapterPanel->Open(next);
}

void WinPanel::Replay() {
    gameObject().SetActive(false);
    ChapterScenes::Play(CurrentChapterIndex(), nullptr);
}

void WinPanel::Start() {
    eng::Time::SetTimeScale(0);
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::LankyStartChase);
    const int chapter = CurrentChapterIndex();
    // There is no fifth chapter to offer: the last one offers itself again.
    const bool last = IsLastChapter();
    if (nextButton) nextButton->gameObject().SetActive(!last);
    if (replayButton) replayButton->gameObject().SetActive(last);
    if (subtitle) subtitle->text = eng::Localization::Get(last ? "win_subtitle_last" : "win_subtitle");
    ShowStage(passStageImg.Get(), passStages, chapter);
    ShowStage(stickPassStageImg.Get(), stickPassStages, chapter);
}

void WinPanel::OnDestroy() {
    if (eng::Button* b = homeButton.Get()) b->onClick.RemoveOwner(this);
    if (eng::Button* b = nextButton.Get()) b->onClick.RemoveOwner(this);
    if (eng::Button* b = replayButton.Get()) b->onClick.RemoveOwner(this);
    eng::Time::SetTimeScale(1);
}

ENG_REGISTER_COMPONENT(WinPanel)
