#pragma once
// Where a UI element sits inside its parent's rectangle. Values follow the usual UI layout
// convention: canvas units, y up; anchors and pivot are fractions of the parent's and the
// element's own rect, (0,0) bottom-left and (1,1) top-right. The canvas layout pass (run by
// UiSystem before input and before drawing) fills the computed rects.
//
// The Transform's local scale (x, y) scales the element and its children about the pivot,
// which is what the game's press and pop animations use; its turn about z turns the drawing
// (not the rects or hit tests) about the pivot, for shakes and spins; the Transform's
// position is not used by the UI.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace eng {

class Canvas;
class Graphic;
class RectMask;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// The rect of a child with these settings inside `parent` (same units, same y direction).
Rect ComputeChildRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                      Vec2 sizeDelta);

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void Describe(TypeBuilder<RectTransform>& t);

    // A new UI object (GameObject + RectTransform) under parent.
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);

    // Anchors at the parent's corners with no margins: fills the parent.
    void StretchToParent();
    // Point anchors and pivot at `anchor` (e.g. {0,1} top-left), then position and size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // ---- results of the last layout pass
    // In the parent's layout space before scales, canvas units, y up.
    const Rect& layoutRect() const { return layout_; }
    // In canvas units after the scales of this element and its parents, y up, origin at the
    // canvas's bottom-left.
    const Rect& canvasRect() const { return canvasRect_; }
    // In screen pixels, origin top-left, y down (what drawing and hit tests use).
    const Rect& screenRect() const { return screenRect_; }
    Vec2 screenCenter() const { return screenRect_.center(); }
    // Screen pixels per layout unit of this element (canvas scale times the scales above).
    Vec2 pixelScale() const { return pixelScale_; }
    Canvas* canvas() const { return canvas_; }

    Graphic* graphic() const { return graphic_; }
    RectMask* mask() const { return mask_; }

    void OnDestroy() override;

private:
    friend class Canvas;
    friend class Graphic;
    friend class RectMask;
    Rect layout_{};
    Rect canvasRect_{};
    Rect screenRect_{};
    Vec2 pixelScale_{1, 1};
    Canvas* canvas_ = nullptr;
    Graphic* graphic_ = nullptr;
    RectMask* mask_ = nullptr;
};

}  // namespace eng
