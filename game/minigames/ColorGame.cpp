/*
 * Runs the memory game as a cycle: Play resets the counters, Init starts the ShowColor routine,
 * the routine fills the answer queue as it shows each colour, and OnPressColorPad empties the
 * queue, then goes round again through Init or wins. gState separates showing from judging, and
 * _state ends play for good once the machine is won. Awake links the pads to the machine and
 * numbers them by their position in the list.
 */
#include "game/minigames/ColorGame.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/BaseQuest.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/Tags.h"
#include "game/minigames/ColorPad.h"
#include "game/ui/SoundManager.h"

namespace {

struct ColorName {
    const char* caption;
    AudioKey effect;
};
// Colour index = pad id; an index past this table shows and sounds nothing.
constexpr std::array<ColorName, 4> kColorNames{
    {{"BLUE", AudioKey::Blue}, {"GREEN", AudioKey::Green}, {"RED", AudioKey::Red}, {"YELLOW", AudioKey::Yellow}}};

void PlayEffect(AudioKey key) {
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
}

}  // namespace

const eng::Color ColorGame::kIdleColor{0.5f, 0.5f, 0.5f, 1};

void ColorGame::Describe(eng::TypeBuilder<ColorGame>& t) {
    t.Field("colorPanelRenderer", &ColorGame::colorPanelRenderer)
        .Required()
        .Field("colorPads", &ColorGame::colorPads)
        .Field("colors", &ColorGame::colors)
        .Field("gState", &ColorGame::gState)
        .Field("notification", &ColorGame::notification)
        .Field("colorQuantity", &ColorGame::colorQuantity)
        .Field("level", &ColorGame::level)
        .Field("correctAns", &ColorGame::correctAns)
        .Field("indexInQuest", &ColorGame::indexInQuest);
}

void ColorGame::Awake() {
    correctAns = 0;
    for (size_t i = 0; i < colorPads.size(); ++i)
        if (ColorPad* pad = colorPads[i].Get()) {
            pad->SetParent(this);
            pad->padID = static_cast<int>(i);
        }
}

void ColorGame::SetUp_DefaultState(BaseQuest* quest, int index, bool defaultState) {
    // Kept for the win report; without a quest the win is still recorded, but nobody is told.
    _quest = quest;
    SetUp_DefaultState(index, defaultState);
}

void ColorGame::SetUp_DefaultState(int index, bool defaultState) {
    correctAns = 0;
    indexInQuest = index;
    // A machine whose quest was cleared before this run stays won: winning it again would
    // report to a quest that is long done.
    if (defaultState) _state = true;
}

void ColorGame::OnInteract() {
    eng::Log::Errorf("ColorGame '{}' is played with its pads, not by interacting with it", name());
}

void ColorGame::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag(Tags::Player)) Play();
}

void ColorGame::Play() {
    if (_state) return;
    SetCaption("START");
    PlayEffect(AudioKey::Start);
    correctAns = 0;
    level = 0;
    Init();
}

void ColorGame::Init() {
    gState = ColorGameState::Waiting;
    // A wrong press leaves its queue unfinished, and ShowColor only appends, so old colours would
    // otherwise come due first.
    answer.clear();
    // One showing at a time: a restart while colours are shown begins a fresh sequence
    // instead of mixing two into the one answer.
    if (showing_) {
        StopRoutine(showing_);
        showing_ = 0;
        // The stopped routine never reaches its own reset, so the panel would keep its last colour
        // through the new opening wait.
        SetPanelColor(kIdleColor);
    }
    // With no levels gState stays Waiting, so pad presses remain ignored.
    if (colorQuantity.empty()) return;
    showing_ = StartRoutine(ShowColor(colorQuantity[static_cast<size_t>(level)]));
}

// Spread over time by its waits: 1.5 s first, then 1 s per colour, so a three-colour level accepts
// presses after about 4.5 s. If colors is empty the loop is skipped and the answer stays empty,
// which OnPressColorPad ignores.
eng::Routine ColorGame::ShowColor(int quantity) {
    co_await eng::Seconds{kFirstWait};
    HideCaption();
    const int count = static_cast<int>(colors.size());
    int previous = -1;
    for (int i = 0; i < quantity && count > 0; ++i) {
        int index = 0;
        // Draws again until the colour differs from the last one, because the panel would not
        // change between two equal colours. With a single colour the check is dropped, or the loop
        // would never end.
        do {
            index = eng::Random::Range(0, count);
        } while (index == previous && count > 1);
        previous = index;
        SetPanelColor(colors[static_cast<size_t>(index)]);
        if (index < static_cast<int>(kColorNames.size())) {
            SetCaption(kColorNames[static_cast<size_t>(index)].caption);
            PlayEffect(kColorNames[static_cast<size_t>(index)].effect);
        }
        answer.push_back(index);
        co_await eng::Seconds{kColorTime};
        HideCaption();
    }
    std::string lines = "COLOR ANSWER----------";
    for (int a : answer) lines += fmt::format("\n{}", a);
    eng::Log::Info(lines);
    SetPanelColor(kIdleColor);
    gState = ColorGameState::Playing;
    // Marks the routine as finished, so the next Init does not try to stop it.
    showing_ = 0;
}

void ColorGame::OnPressColorPad(int id) {
    if (_state || gState != ColorGameState::Playing || answer.empty()) return;
    if (id != answer.front()) {
        // The queue stays as it was: the death panel takes over, and walking in again restarts.
        eng::Log::Infof("ColorGame '{}': pad {} pressed, {} was due", name(), id, answer.front());
        SetCaption("WRONG!");
        PlayEffect(AudioKey::Lose);
        if (IngamePanelManager* panels = IngamePanelManager::Instance()) panels->ActiveDiePanel(true);
        return;
    }
    answer.pop_front();
    if (!answer.empty()) return;
    // correctAns counts the levels finished before this one, so the fourth completed sequence
    // wins. With the default quantities those show 1, 2, 3 and 4 colours, and the 5 is not
    // reached.
    if (correctAns == 3) {
        PlayEffect(AudioKey::Win);
        if (SoundManager::Instance) SoundManager::Instance->Play_Vibrate(VibrationType::light);
        OnCollected();
        return;
    }
    PlayEffect(AudioKey::Ting);
    // Names the level just finished, since level is raised only below: after the first sequence
    // level is 0 and the caption reads "LEVEL: 1". It stays up until ShowColor's first wait ends.
    SetCaption(fmt::format("LEVEL: {}", level + 1));
    ++correctAns;
    UpLevel();
    Init();
}

void ColorGame::UpLevel() {
    // Stops at the last entry, so a short list repeats its final length: {1, 2} gives levels of 1,
    // 2, 2 and 2 colours.
    if (level + 1 < static_cast<int>(colorQuantity.size())) ++level;
}

void ColorGame::OnCollected() {
    if (_state) return;
    // Set before the report, so a quest that asks IsWon during OnDoStep already gets true.
    _state = true;
    if (_quest) _quest->OnDoStep(indexInQuest);
}

const std::string& ColorGame::Caption() const {
    // Static, so the reference returned for a hidden or missing caption stays valid after the
    // call.
    static const std::string none;
    return notification && notification->gameObject().activeSelf() ? notification->text : none;
}

void ColorGame::SetCaption(const std::string& text) {
    if (!notification) return;
    notification->text = text;
    notification->gameObject().SetActive(true);
}

void ColorGame::HideCaption() {
    if (notification) notification->gameObject().SetActive(false);
}

void ColorGame::SetPanelColor(const eng::Color& c) {
    if (colorPanelRenderer) colorPanelRenderer->material()->SetColor("_Color", c);
}

ENG_REGISTER_COMPONENT(ColorGame)
