#pragma once
// Asks for a store rating with a row of stars. A rating below the threshold is thanked for and
// kept in the game; one at or above it opens the game's store page. Either way the review is
// marked given, so the menu never asks again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class RatePanel : public eng::Behaviour {
public:
    static constexpr float kThanksSeconds = 1.f;  // real time

    eng::Ref<eng::GameObject> goThanks;
    std::vector<eng::Ref<eng::Image>> stars;  // left to right; a Button on star i rates i + 1
    int minStarToOpenStore = 4;
    int _rateStar = 5;
    std::vector<std::string> sprites;  // 0: empty star, 1: full star
    eng::Ref<eng::Button> closeButton;

    static void Describe(eng::TypeBuilder<RatePanel>& t);

    static std::string StoreLink();  // market://details?id=<package>

    void OnClick(int star);
    void Rate(int rateStar);
    void Close();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine ThankThenClose();
    void MarkReviewed();
};
