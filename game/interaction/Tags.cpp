#include "game/interaction/Tags.h"

#include "engine/core/ObjectNames.h"

namespace {

// The engine's tag table learns the game's tags, so the content linter can check scene files.
const bool kTagsNamed = [] {
    for (const std::string* t : {&Tags::FreeItem, &Tags::Holdable, &Tags::DeathItem, &Tags::Decor, &Tags::Player,
                                 &Tags::BlueHand, &Tags::RedHand, &Tags::ElectricObj, &Tags::ElectricReceiver,
                                 &Tags::SwingObj, &Tags::Fuzzle, &Tags::Material, &Tags::Border})
        eng::TagNames::Add(*t);
    return true;
}();

}  // namespace
