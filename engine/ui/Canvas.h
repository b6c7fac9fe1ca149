#pragma once
// The root of a UI. A screen canvas's size in canvas units follows the screen scaled from a
// reference resolution, blending between matching the width and the height in log space
// (0.5 keeps a 1920x1080 layout sensible on both tall phones and wide monitors). Canvases
// draw in sortOrder, higher on top; every element below is laid out and drawn in hierarchy
// order, later siblings on top.
//
// A world canvas is a panel in the scene (a machine's display): its size in canvas units is
// its own RectTransform's sizeDelta, one canvas unit is one of its "pixels", and its
// Transform places it, the scale turning units into metres. Its face looks towards -Z (read
// it from in front, looking along +Z); it is drawn in the 3D pass, hidden by nearer
// geometry, and takes no pointer hits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1;            // pixels per unit in ConstantPixelSize
    int sortOrder = 0;

    static void Describe(TypeBuilder<Canvas>& t);

    // Pixels per canvas unit for a screen size.
    static float ScaleFor(Vec2 screenPx, Vec2 reference, float matchWidthOrHeight);
    // A new canvas object with its RectTransform.
    static Canvas* Create(const std::string& name, int sortOrder = 0);

    struct Element {
        RectTransform* rect;
        Vec4 clip;  // scissor of the masks above it, pixels; w < 0 none
        // The turns about the z axis of it and its parents, each about its own pivot, in
        // pixels (y down); identity when nothing above it is turned. Drawing applies it; the
        // rects and hit tests stay unturned.
        glm::mat3 turn{1};
        bool turned = false;
    };

    // Computes every rect below this canvas for a screen of that size (a world canvas keeps
    // its own size and lays out in its own units, whatever the screen).
    void Layout(Vec2 screenPx);
    bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // Where a world canvas's layout points (its "screen" units, origin top-left, y down) land
    // in the world: its Transform, about its pivot.
    Mat4 CanvasToWorld() const;
    float scale() const { return scale_; }
    Vec2 size() const { return size_; }  // canvas units
    // Active elements in drawing order (the last is on top), from the last Layout.
    const std::vector<Element>& elements() const { return elements_; }
    // The topmost element under a screen point whose graphic takes hits, or null (always
    // null on a world canvas).
    RectTransform* Raycast(Vec2 screenPx) const;
    // No enabled canvas above it (nested canvases draw as part of their root).
    bool IsRoot() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // What a layout depends on besides the hierarchy, so an unchanged canvas is not laid out again.
    struct Settings {
        Vec2 screenPx{};
        CanvasRenderMode renderMode{};
        CanvasScaleMode scaleMode{};
        Vec2 referenceResolution{};
        float matchWidthOrHeight = 0;
        float scaleFactor = 0;
        bool operator==(const Settings&) const = default;
    };
    // An element's anchors, pivot, position, size, scale and turn, as bytes: equal bytes lay
    // out the same, and a block compare is cheaper than seventeen float ones.
    struct Inputs {
        std::array<std::byte, 5 * sizeof(Vec2) + sizeof(Vec3) + sizeof(Quat)> bytes;
        bool operator==(const Inputs& o) const { return std::memcmp(bytes.data(), o.bytes.data(), bytes.size()) == 0; }
    };
    static Inputs InputsOf(const RectTransform& rt);
    Settings SettingsFor(Vec2 screenPx) const;
    bool LayoutCurrent(const Settings& settings) const;
    void Visit(Transform& t, const Rect& parentLayout, Vec2 affScale, Vec2 affOffset, Vec4 clip, float screenH,
               const Element& parent);
    void Finish(RectTransform& rt, Transform& t, const Rect& layout, Vec2& affScale, Vec2& affOffset, float screenH);
    float scale_ = 1;
    Vec2 size_{0, 0};
    std::vector<Element> elements_;
    // From the last layout: the inputs of each element (parallel to elements_), the settings
    // and the engine's hierarchy change count; laidOut_ is false until one has run.
    std::vector<Inputs> inputs_;
    Settings settings_;
    uint64_t laidOutAt_ = 0;
    bool laidOut_ = false;
};

// Overlap of two scissor rects (x, y, w, h; w < 0 means none).
Vec4 IntersectClip(const Vec4& a, const Vec4& b);
bool ClipContains(const Vec4& clip, Vec2 p);

}  // namespace eng
