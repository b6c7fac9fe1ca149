/*
 * Recolours the Image on its own object every frame from what the player's right launcher shows.
 */
#include "game/ui/HandButtonColor.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/StretchHand.h"

void HandButtonColor::Describe(eng::TypeBuilder<HandButtonColor>& t) {
    t.Field("red", &HandButtonColor::red).Field("mace", &HandButtonColor::mace).Field("green", &HandButtonColor::green);
}

void HandButtonColor::Update() {
    auto* image = GetComponent<eng::Image>();
    StretchHand* hands = StretchHand::OfPlayer();
    const HandShot* right = hands ? hands->redHand.Get() : nullptr;
    // With no image, player hands or right launcher, the last colour stays.
    if (!image || !right) return;
    // Green is tested first, so it wins if both models are shown.
    image->color = right->GreenShown() ? green : right->MaceShown() ? mace : red;
}

ENG_REGISTER_COMPONENT(HandButtonColor)
