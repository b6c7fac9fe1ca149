#include "game/interaction/CameraDragger.h"

#include "engine/data/TypeRegistry.h"

namespace Vex::Scripts::UI {

void CameraDragger::Describe(eng::TypeBuilder<CameraDragger>& t) {
    t.Field("touchSensitivity", &CameraDragger::touchSensitivity).Field("invertY", &CameraDragger::invertY);
}

void CameraDragger::OnDrag(eng::PointerEventData& e) {
    // Pointer positions run y down; the camera looks up for positive y.
    const float scale = e.pointerId >= 0 ? touchSensitivity : 1.f;  // fingers have ids from 0 up
    deltaX_ = e.delta.x * scale;
    deltaY_ = -e.delta.y * scale * (invertY ? -1.f : 1.f);
}

}  // namespace Vex::Scripts::UI

ENG_REGISTER_COMPONENT(Vex::Scripts::UI::CameraDragger)
