#pragma once
// The colour memory machine: it shows a random sequence of colours on its panel, the player
// repeats it by hitting the matching pads with a launched hand. Each level's sequence is one
// colour longer; four levels win, one wrong pad opens the death panel. The player walking into
// the machine's trigger volume (re)starts it from the first level.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/interaction/IInteractableObject.h"
#include "game/minigames/ColorGameState.h"

namespace eng {
class Collider;
class MeshRenderer;
class Text;
}  // namespace eng

class ColorPad;

class ColorGame : public IInteractableObject {
public:
    eng::Ref<eng::MeshRenderer> colorPanelRenderer;  // the display; its first material's "_Color"
    std::vector<eng::Ref<ColorPad>> colorPads;       // a pad's position here is its id
    std::vector<eng::Color> colors;                  // blue, green, red, yellow: index = pad id
    ColorGameState gState = ColorGameState::Playing;
    eng::Ref<eng::Text> notification;               // the caption
    std::vector<int> colorQuantity{1, 2, 3, 4, 5};  // colours shown per level
    std::deque<int> answer;                         // colour indices still to press, oldest first
    int level = 0;                                  // index into colorQuantity
    int correctAns = 0;                             // levels completed in this game
    int indexInQuest = 0;                           // step number reported to the quest

    static void Describe(eng::TypeBuilder<ColorGame>& t);

    // Starts a game from the first level (nothing once the machine is won).
    void Play();
    // Judges one pad press; called by the pads.
    void OnPressColorPad(int id);

    void SetUp_DefaultState(BaseQuest* quest, int index, bool defaultState) override;
    void SetUp_DefaultState(int index, bool defaultState) override;
    // Not an object the player acts on directly: reports an error, changes nothing.
    void OnInteract() override;

    bool IsWon() const { return _state; }
    const std::string& Caption() const;

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static constexpr float kFirstWait = 1.5f;  // the "START" or level caption stays this long
    static constexpr float kColorTime = 1.f;   // each colour stays on the panel this long
    static const eng::Color kIdleColor;        // the panel between showings

private:
    void Init();
    eng::Routine ShowColor(int quantity);
    void UpLevel();
    void OnCollected();
    void SetCaption(const std::string& text);
    void HideCaption();
    void SetPanelColor(const eng::Color& c);

    eng::Ref<BaseQuest> _quest;
    bool _state = false;  // the win has been reported
    eng::RoutineId showing_ = 0;
};
