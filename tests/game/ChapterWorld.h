#pragma once
// A small chapter scene built in code: saved data, a sound manager with named effect clips,
// the in-game panels under a canvas, the player (character motor and main camera) and the
// quests a test adds before it starts the game manager.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedDataFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/data/Localization.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ChapterController.h"
#include "game/core/GameManager.h"
#include "game/core/InfoPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/IPasswordKey.h"
#include "game/interaction/Tags.h"
#include "game/minigames/PasswordEnterPanel.h"
#include "game/minigames/PasswordShowPanel.h"
#include "game/ui/AudioKey.h"
#include "game/ui/SoundManager.h"

namespace flowtest {

// A chapter script that writes down what it is told, into the world's call log.
struct RecordingScript : ChapterController {
    std::vector<std::string>* calls = nullptr;
    void OnInitQuest(int q) override { calls->push_back(fmt::format("OnInitQuest {}", q)); }
    void OnQuestInteract(int q) override { calls->push_back(fmt::format("OnQuestInteract {}", q)); }
};

// A quest with no objects that writes down its Init and completes when told to.
struct PlainQuest : BaseQuest {
    std::vector<std::string>* calls = nullptr;
    void Init(int q, bool cleared) override {
        BaseQuest::Init(q, cleared);
        if (calls) calls->push_back(fmt::format("Init {} {}", q, cleared));
    }
    void OnComplete() override { AdvanceChapter(); }
};

// Stands in for a machine prop: remembers how its quest bound it and how often it was used.
struct FakeMachine : IInteractableObject {
    BaseQuest* quest = nullptr;
    int index = 99;
    bool done = false;
    int interactions = 0;
    void SetUp_DefaultState(int i, bool defaultState) override {
        index = i;
        done = defaultState;
    }
    void SetUp_DefaultState(BaseQuest* q, int i, bool defaultState) override {
        quest = q;
        SetUp_DefaultState(i, defaultState);
    }
    void OnInteract() override {
        ++interactions;
        done = true;
    }
};

// Stands in for the code key prop.
struct FakeKey : IPasswordKey {
    std::vector<int> code{0, 0, 0, 0};
    void SetUp_DefaultState(int, bool) override {}
    void OnInteract() override {}
    std::vector<int> GetPassword() const override { return code; }
};

// The nine keypad colours.
inline eng::Color KeyColor(int i) {
    return {0.1f * static_cast<float>(i), 0.5f, 1.f - 0.1f * static_cast<float>(i), 1};
}

struct ChapterWorld : gametest::SavedDataScope {
    std::vector<std::string> calls;
    SoundManager* sound = nullptr;
    std::vector<eng::AudioSource*> sfx;  // one-shot sources, then the loop source
    eng::AudioSource* bg = nullptr;
    IngamePanelManager* panels = nullptr;
    InfoPanel* info = nullptr;
    eng::Text* hintText = nullptr;
    eng::Image* hintIcon = nullptr;
    eng::GameObject* winPanel = nullptr;
    PasswordEnterPanel* keypad = nullptr;
    std::vector<eng::Button*> keys;
    PasswordShowPanel* display = nullptr;
    std::vector<eng::Image*> codeImages;
    eng::KinematicCharacterMotor* motor = nullptr;
    eng::Camera* camera = nullptr;
    RecordingScript* script = nullptr;
    std::vector<BaseQuest*> quests;
    GameManager* gm = nullptr;
    eng::Collider* body = nullptr;  // trigger contacts of the player's body, the hands, others
    eng::Collider* blueHand = nullptr;
    eng::Collider* redHand = nullptr;
    eng::Collider* untagged = nullptr;

    // withSavedData false: no data manager (and so no sound manager, which needs it).
    explicit ChapterWorld(double dt = 0.02, bool withSavedData = true) {
        w.dt = dt;
        eng::Localization::SetTable({{"hint_0", "Find the lever"}, {"hint_1", "Hold the plate"}});
        if (withSavedData) {
            StartManager();
            BuildSound();
        }
        BuildPanels();
        BuildPlayer();
        blueHand = Contact("BlueHand", Tags::BlueHand);
        redHand = Contact("RedHand", Tags::RedHand);
        untagged = Contact("Crate", "Untagged");
        script = w.Create("Script")->AddComponent<RecordingScript>();
        script->calls = &calls;
    }
    ~ChapterWorld() {
        PasswordEnterPanel::OnCorrectPassword.Clear();
        eng::Localization::SetTable({});
    }
    ChapterWorld(const ChapterWorld&) = delete;
    ChapterWorld& operator=(const ChapterWorld&) = delete;

    // Saved progress and the chapters already cleared, written before the chapter starts.
    void Save(int chapter, int quest, const std::vector<int>& cleared = {}) {
        for (int c : cleared) player().Set_ChapterCleared(c);
        player().Set_CurrentPlayerData(chapter, quest);
    }

    // A quest object with its start point at (10 * index, 0, 0), turned 30 degrees per index.
    template <typename Q>
    Q* AddQuest(const std::string& name = "") {
        const int index = static_cast<int>(quests.size());
        eng::GameObject* go = w.Create(name.empty() ? fmt::format("Quest{}", index) : name);
        eng::GameObject* start = w.Create("Start", &go->transform());
        start->transform().SetPosition({10.f * static_cast<float>(index), 0, 0});
        start->transform().SetEulerAngles({0, 30.f * static_cast<float>(index), 0});
        Q* q = go->AddComponent<Q>();
        q->startPos = &start->transform();
        if constexpr (std::is_base_of_v<PlainQuest, Q>) q->calls = &calls;
        quests.push_back(q);
        return q;
    }
    PlainQuest* AddPlainQuests(int n) {
        PlainQuest* first = nullptr;
        for (int i = 0; i < n; ++i) {
            PlainQuest* q = AddQuest<PlainQuest>();
            if (!first) first = q;
        }
        return first;
    }

    // Creates the game manager of chapter `chapterIndex` over the quests added so far, with
    // one description entry per quest ("hint_<i>", icon "icon_<i>").
    GameManager* StartChapter(int chapterIndex, int descriptionEntries = -1) {
        w.engine.BeginBatch();
        gm = w.Create("GameManager")->AddComponent<GameManager>();
        gm->chapterIndex = chapterIndex;
        gm->character = motor;
        gm->chapterController = script;
        const int entries = descriptionEntries < 0 ? static_cast<int>(quests.size()) : descriptionEntries;
        for (int i = 0; i < entries; ++i)
            gm->_chapterInfor.allQuest.push_back(
                {fmt::format("Quest {}", i), fmt::format("hint_{}", i), fmt::format("icon_{}", i)});
        for (BaseQuest* q : quests) gm->questList.emplace_back(q);
        w.engine.EndBatch();
        return gm;
    }

    // Completes the current quest as a quest kind would.
    void Advance() { gm->NextQuestSetUp(); }

    // Effects sounding now (clips on busy one-shot sources), in source order.
    std::vector<std::string> Sounding() {
        std::vector<std::string> out;
        for (size_t i = 0; i + 1 < sfx.size(); ++i)
            if (sfx[i]->isPlaying() && sfx[i]->clip) out.push_back(sfx[i]->clip->name());
        return out;
    }
    void Silence() {
        for (eng::AudioSource* s : sfx) s->Stop();
    }

    eng::Vec3 PlayerPosition() const { return motor->transform().position(); }

private:
    eng::Collider* Contact(const std::string& name, const std::string& tag) {
        eng::GameObject* go = w.Create(name);
        go->SetTag(tag);
        go->transform().SetPosition({0, -100, 0});
        auto* c = go->AddComponent<eng::SphereCollider>();
        c->isTrigger = true;
        return c;
    }

    void BuildSound() {
        w.engine.BeginBatch();
        eng::GameObject* go = w.Create("SoundManager");
        sound = go->AddComponent<SoundManager>();
        bg = Source(go, "Bg");
        for (int i = 0; i < 9; ++i) sfx.push_back(Source(go, fmt::format("Sfx{}", i)));
        sound->bgAudioSource = bg;
        for (eng::AudioSource* s : sfx) sound->sfxAudioSources.emplace_back(s);
        for (int i = 0; i < AudioKeys::kBackgroundCount; ++i)
            sound->bgClips.push_back(Tone(AudioKeys::BackgroundName(static_cast<AudioKey>(i)), 10.0));
        for (int i = 0; i < AudioKeys::kEffectCount; ++i)
            sound->sfxClips.push_back(Tone(AudioKeys::EffectName(static_cast<AudioKey>(i)), 1.0));
        w.engine.EndBatch();
        bg->Stop();  // the panels' start plays the chapter track
    }
    eng::AudioSource* Source(eng::GameObject* parent, const std::string& name) {
        auto* s = w.Create(name, &parent->transform())->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    static eng::AudioClipPtr Tone(const std::string& name, double seconds) {
        return eng::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 44100 + 0.5), 0.25f));
    }

    void BuildPanels() {
        w.engine.BeginBatch();
        eng::GameObject* canvas = w.Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        panels = canvas->AddComponent<IngamePanelManager>();

        eng::GameObject* infoGo = w.Create("InfoPanel", &canvas->transform());
        info = infoGo->AddComponent<InfoPanel>();
        hintText = w.Create("Hint", &infoGo->transform())->AddComponent<eng::Text>();
        hintIcon = w.Create("Icon", &infoGo->transform())->AddComponent<eng::Image>();
        info->textQuestTest = hintText;
        info->questIcon = hintIcon;

        winPanel = w.Create("WinPanel", &canvas->transform());
        winPanel->SetActive(false);

        eng::GameObject* displayGo = w.Create("PasswordPanel", &canvas->transform());
        display = displayGo->AddComponent<PasswordShowPanel>();
        for (int i = 0; i < 4; ++i) {
            eng::Image* image = w.Create(fmt::format("Code{}", i), &displayGo->transform())->AddComponent<eng::Image>();
            codeImages.push_back(image);
            display->pwdImage.emplace_back(image);
        }
        displayGo->SetActive(false);

        eng::GameObject* keypadGo = w.Create("PasswordEnterPanel", &canvas->transform());
        keypad = keypadGo->AddComponent<PasswordEnterPanel>();
        keypad->passwordShowPanel = display;
        for (int i = 0; i < 9; ++i) {
            eng::GameObject* b = w.Create(fmt::format("Key{}", i), &keypadGo->transform());
            b->AddComponent<eng::Image>()->color = KeyColor(i);
            keys.push_back(b->AddComponent<eng::Button>());
            keypad->buttons.emplace_back(keys.back());
        }
        keypadGo->SetActive(false);

        panels->infoPanel = info;
        panels->passwordPanel = display;
        panels->passwordEnterPanel = keypad;
        panels->winPanel = winPanel;
        w.engine.EndBatch();
    }

    void BuildPlayer() {
        eng::GameObject* playerGo = w.Create("Player");
        playerGo->SetTag(Tags::Player);
        playerGo->transform().SetPosition({0, 50, 0});
        motor = playerGo->AddComponent<eng::KinematicCharacterMotor>();
        body = motor->Capsule();
        eng::GameObject* cameraGo = w.Create("MainCamera");
        cameraGo->SetTag("MainCamera");
        camera = cameraGo->AddComponent<eng::Camera>();
    }
};

}  // namespace flowtest
