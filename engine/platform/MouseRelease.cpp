/*
 * Clears the shared mouseCaptured flag and sets it again later, with hadCapture_ matching one
 * restore to one release.
 */
#include "engine/platform/MouseRelease.h"

#include "engine/core/Input.h"

namespace eng {

void MouseRelease::Release() {
    InputState& s = Input::State();
    if (!s.mouseCaptured) return;
    s.mouseCaptured = false;
    hadCapture_ = true;
}

void MouseRelease::Restore() {
    if (!hadCapture_) return;
    hadCapture_ = false;
    Input::State().mouseCaptured = true;
}

}  // namespace eng
