#include "game/interaction/CameraDragger.h"

#include "engine/data/TypeRegistry.h"

namespace Vex::Scripts::UI {

void CameraDragger::Describe(eng::TypeBuilder<CameraDragger>&) {}

void CameraDragger::OnDrag(eng::PointerEventData& e) {
    // Pointer positions run y down; the camera looks up for positive y.
    deltaX_ = e.delta.x;
    deltaY_ = -e.delta.y;
}

}  // namespace Vex::Scripts::UI

ENG_REGISTER_COMPONENT(Vex::Scripts::UI::CameraDragger)
