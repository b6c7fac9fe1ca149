/*
 * Runs the title menu: it hears the chapter list, keeps the selected chapter and acts on the
 * buttons. Awake subscribes to the list's static event and wires the buttons, Start draws the
 * first state from the player data and the sound manager, and OnDestroy takes the subscriptions
 * back. A selection arrives in SetChapterId, and LoadGameScene later uses the stored id to start
 * the chapter or open its unlock panel. The data and sound managers may be absent, so each use
 * tests for them.
 */
#include "game/ui/MenuUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"
#include "game/core/LocalizeTerm.h"
#include "game/ui/ChapterListUI.h"
#include "game/ui/ChapterMenuItem.h"
#include "game/ui/ChapterScenes.h"
#include "game/ui/OpenChapterPanel.h"
#include "game/ui/SoundManager.h"

namespace {

PlayerData* Player() { return GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr; }

void Wire(const eng::Ref<eng::Button>& b, MenuUI* owner, void (MenuUI::*f)()) {
    // The menu is given as owner as well as captured, because OnDestroy removes the handlers by
    // that owner. A button that is not set is passed over.
    if (b) b->onClick.Add([owner, f] { (owner->*f)(); }, owner);
}

}  // namespace

void MenuUI::Describe(eng::TypeBuilder<MenuUI>& t) {
    t.Field("chapter", &MenuUI::chapter)
        .Required()
        .Field("ratePanel", &MenuUI::ratePanel)
        .Field("openChapterPanel", &MenuUI::openChapterPanel)
        .Required()
        .Field("titleMusic", &MenuUI::titleMusic)
        .Field("titleSound", &MenuUI::titleSound)
        .Field("textMusic", &MenuUI::textMusic)
        .Field("textSound", &MenuUI::textSound)
        .Field("fuzzleImage", &MenuUI::fuzzleImage)
        .Field("chapterId", &MenuUI::chapterId)
        .Field("titleCaptions", &MenuUI::titleCaptions)
        .Field("textCaptions", &MenuUI::textCaptions)
        .Field("notice", &MenuUI::notice)
        .Field("playButton", &MenuUI::playButton)
        .Field("musicButton", &MenuUI::musicButton)
        .Field("soundButton", &MenuUI::soundButton)
        .Field("captionsButton", &MenuUI::captionsButton)
        .Field("quitButton", &MenuUI::quitButton);
}

bool MenuUI::ShouldAskForRating(int playTimes, bool reviewed) {
    // Asks at plays 1, 3, 6, 9 and so on. The lower bound is needed because 0 % 3 is 0 too, which
    // would ask before the first play.
    return playTimes >= 1 && !reviewed && (playTimes == 1 || playTimes % 3 == 0);
}

std::string MenuUI::SwitchLabel(bool on) {
    return "[" + eng::Localization::Get(on ? LocalizeTerm::on : LocalizeTerm::off) + "]";
}

void MenuUI::DrawSwitch(eng::Text* title, eng::Text* label, bool on) {
    if (label) {
        label->text = SwitchLabel(on);
        label->color = on ? kOnColor : kOffColor;
    }
    if (title) title->color = on ? kOnColor : kOffColor;
}

// Subscribed before any Start, so the list's first selection, made in its own Start, already
// reaches the header whatever order the two start in.
void MenuUI::Awake() {
    ChapterListUI::OnItemClick.Add(
        [self = eng::Ref<MenuUI>(this)](int id) {
            // The event is static and can outlive a menu, so the handler holds a Ref and tests it
            // instead of trusting a raw pointer.
            if (self) self->SetChapterId(id);
        },
        this);
    Wire(playButton, this, &MenuUI::LoadGameScene);
    Wire(musicButton, this, &MenuUI::ToggleMusic);
    Wire(soundButton, this, &MenuUI::ToggleSound);
    Wire(captionsButton, this, &MenuUI::ToggleCaptions);
    Wire(quitButton, this, &MenuUI::QuitGame);
}

// The menu is used with the pointer: a mouse a chapter left captured (a panel that gave it back
// as the scene went) is freed, and left free for the next chapter's controls to take on a click.
void MenuUI::OnEnable() { eng::Input::HoldCursorFree(this, true); }
// Gives back the hold that OnEnable took under the same key, this menu.
void MenuUI::OnDisable() { eng::Input::LeaveCursorFree(this); }

void MenuUI::Start() {
    const PlayerData* p = Player();
    // After the last chapter the reached chapter is one past the list.
    if (p) chapterId = std::clamp(p->currentChapter, 0, Constant::MAX_MAIN_CHAPTER - 1);
    // Draws the header even when the list has made no selection.
    if (chapter) chapter->UpdateUI(chapterId);
    if (notice) notice->gameObject().SetActive(false);
    // The picture goes from the colour set in its data to opaque white: it waits 1 second, fades
    // for 1.5 and is done after 2.5. The footstep sounds as the fade begins, not when the menu
    // opens.
    if (eng::Image* img = fuzzleImage.Get()) {
        eng::Tween::To(
            img, [img] { return img->color; }, [img](const eng::Color& c) { img->color = c; }, eng::Color{1, 1, 1, 1},
            1.5f)
            .SetDelay(1.f)
            .OnStart([] {
                if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::FootSound);
            });
    }
    SoundManager* sound = SoundManager::Instance.Get();
    // Without a sound manager the three switches are drawn as on.
    DrawSwitch(titleSound.Get(), textSound.Get(), sound ? sound->isSFXOn : true);
    DrawSwitch(titleMusic.Get(), textMusic.Get(), sound ? sound->isBGMOn : true);
    DrawSwitch(titleCaptions.Get(), textCaptions.Get(), sound ? sound->isCaptionOn : true);
    if (sound) sound->Play_BGAudio(AudioKey::Bg_Normal);
    const SettingData* settings = GameDataManager::Instance ? GameDataManager::Instance->settingData : nullptr;
    // Missing settings count as not reviewed, while missing player data means no prompt.
    if (ratePanel && p && ShouldAskForRating(p->playTimes, settings && settings->Get_SettingData(SettingType::Review)))
        ratePanel->SetActive(true);
}

void MenuUI::OnDestroy() {
    // The menu is the list's only listener; a later menu subscribes afresh.
    ChapterListUI::OnItemClick.Clear();
    // The buttons' handlers hold a raw pointer to this menu, so they have to go before it does. A
    // button added to Awake's wiring must be added here too.
    for (const auto* b : {&playButton, &musicButton, &soundButton, &captionsButton, &quitButton})
        if (*b) (*b)->onClick.RemoveOwner(this);
}

void MenuUI::ToggleSound() {
    SoundManager* sound = SoundManager::Instance.Get();
    // The negated flag is the state about to be set, so the switch is drawn before the toggle
    // call; after it, the flag would have to be read without the negation. With no sound manager
    // the switch is drawn as off. The music and caption switches follow the same order.
    DrawSwitch(titleSound.Get(), textSound.Get(), sound ? !sound->isSFXOn : false);
    if (sound) sound->ToggleSound();
}

void MenuUI::ToggleMusic() {
    SoundManager* sound = SoundManager::Instance.Get();
    DrawSwitch(titleMusic.Get(), textMusic.Get(), sound ? !sound->isBGMOn : false);
    if (sound) sound->ToggleMusic();
}

void MenuUI::ToggleCaptions() {
    SoundManager* sound = SoundManager::Instance.Get();
    DrawSwitch(titleCaptions.Get(), textCaptions.Get(), sound ? !sound->isCaptionOn : false);
    if (sound) sound->ToggleCaptions();
}

void MenuUI::SetChapterId(int id) {
    chapterId = id;
    // A notice left from an earlier try speaks of another chapter, so a new selection hides it.
    if (notice) notice->gameObject().SetActive(false);
    if (chapter) chapter->UpdateUI(id);
}

void MenuUI::LoadGameScene() {
    const PlayerData* p = Player();
    // SetChapterId stores any id it is given, so the range is enforced here, before the id is used
    // as an index.
    const int id = std::clamp(chapterId, 0, Constant::MAX_MAIN_CHAPTER - 1);
    // No player data, or a stage table too short for this id, counts as locked and leads to the
    // unlock panel.
    const bool unlocked =
        p && id < static_cast<int>(p->stageData.size()) && p->stageData[static_cast<size_t>(id)].isUnlock;
    if (!unlocked) {
        if (openChapterPanel) openChapterPanel->Open(id);
        return;
    }
    // The result is not needed here, since Play itself shows the notice when the scene is missing.
    ChapterScenes::Play(id, notice.Get());
}

// Goes straight to the last main chapter, whatever is selected, without asking for the unlock as
// LoadGameScene does.
void MenuUI::LoadTestScene() { ChapterScenes::Play(Constant::MAX_MAIN_CHAPTER - 1, notice.Get()); }

void MenuUI::QuitGame() { eng::Application::Quit(); }

ENG_REGISTER_COMPONENT(MenuUI)
