#pragma once
// A captured mouse steers the camera and cannot click anything. Whatever covers the game view
// (a panel, a full-screen ad) frees it while open and gives it back on close, but only when the
// game had it: a mouse the player freed stays free. Each owner keeps its own record, so covers
// opened over one another give the mouse back in the right order.
namespace eng {

class MouseRelease {
public:
    void Release();  // frees a captured mouse and remembers that it was captured
    void Restore();  // captures it again if Release freed it; a second call does nothing
    bool holding() const { return hadCapture_; }

private:
    bool hadCapture_ = false;
};

}  // namespace eng
