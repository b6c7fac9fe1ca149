#include "game/core/Constant.h"

#include "engine/core/ObjectNames.h"

namespace {

// The engine's layer table learns the game's layer names before any scene loads.
const bool kLayersNamed = [] {
    eng::LayerNames::Set(Constant::LAYER_NOT_WALKABLE, Constant::LayerName_NotWalkable);
    eng::LayerNames::Set(Constant::LAYER_HAND_TARGET, Constant::LayerName_HandTarget);
    return true;
}();

}  // namespace
