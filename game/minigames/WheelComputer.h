#pragma once
// The prize wheel machine. A hand on its button stops the arrow; a stop in one of the narrow
// win segments of the dial lights the next lamp, anywhere else sounds the loss and asks for
// an interstitial. The third lamp reports the quest's step; from then on hits are ignored.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/QuestBoundObject.h"
#include "game/minigames/MiniGameResult.h"

class Wheel;
class WheelButton;

class WheelComputer : public QuestBoundObject {
public:
    eng::Ref<WheelButton> wheelButton;
    eng::Ref<Wheel> wheel;
    float speed = 1.f;                                    // seconds per sweep
    std::vector<eng::Ref<eng::MeshRenderer>> _renderers;  // the win lamps, in lighting order
    std::vector<eng::MaterialPtr> _material;              // entry 1 is the lit lamp
    eng::Vec3 startPos{0, 0, 0};
    eng::Vec3 endPos{0, 0, 180};
    // Segment widths in percent of the half-dial from the start side; odd segments win.
    std::vector<float> resultValue{15.f, 7.2f, 20.f, 2.6f, 28.4f, 14.5f, 12.8f};
    bool isLoadingResult = false;  // from a stop until the arrow sweeps again
    int intTrueAnswer = 0;         // lamps lit
    static constexpr int kLampsToWin = 3;

    static void Describe(eng::TypeBuilder<WheelComputer>& t);

    // Starts the stop-and-check routine, unless a stop is being handled or the game is won.
    void OnInteract() override;
    void test_StopWheel() { OnInteract(); }
    // Rebinds and restarts the sweep as the set-up does, keeping the lamps counted.
    void TEST_OnInteract();

    // Which segment an arrow at local Euler angles `euler` points into: the dial runs from
    // z = -90 (0 %) to z = +90 (100 %); below the dial counts as the first segment, -1 past
    // the last one.
    static int SegmentAt(const eng::Vec3& euler, const std::vector<float>& widths);
    MiniGameResult CheckPos(const eng::Vec3& euler) const;

protected:
    void OnRestored(bool done) override;

private:
    eng::Routine PlayWheelGame();
    void BindAndStart();
    void ResetState();
    void OnCollected();
};
