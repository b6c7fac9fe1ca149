#pragma once
// What the UI hands the renderer each frame: one vertex and index buffer for every canvas,
// cut into commands by texture and clip rectangle, in back-to-front order.
//
// Drawing rules for the renderer:
//   - positions are screen pixels, origin top-left, y down (an orthographic projection of
//     the window size, Screen::width() x Screen::height());
//   - colour = texture sample * vertex colour, straight alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA),
//     no depth test, no culling (triangles come in either winding);
//   - a null texture is plain white;
//   - clipRect is a scissor rectangle in the same pixels (x, y, w, h from the top-left); a
//     negative w means no clipping.
// UiSystem rebuilds the list in its Render hook, which runs before the renderer's as long
// as the renderer's Order() is above UiSystem::kOrder.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

class Canvas;
class EventSystem;

struct UiVertex {
    Vec2 pos;  // pixels, origin top-left
    Vec2 uv;
    Color color;
};

struct UiDrawCmd {
    const Texture* texture = nullptr;  // null = white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vec4 clipRect{0, 0, -1, -1};  // x, y, w, h pixels; w < 0: no clip
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> cmds;

    void Clear();
    // Starts a new command unless the last one has the same texture and clip.
    void SetState(const Texture* texture, const Vec4& clipRect);
    // Axis-aligned quad from p0 (top-left) to p1 (bottom-right), uv (u0,v0,u1,v1).
    void AddQuad(Vec2 p0, Vec2 p1, Vec4 uv, Color color);
    // Appends vertices and triangle indices relative to them (three per triangle).
    void AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& localIndices);
};

// The UI's frame work: lays out and draws every active canvas and runs the event system.
// Created on first use; Canvas components register themselves with it.
class UiSystem final : public Subsystem {
public:
    static constexpr int kOrder = -100;

    UiSystem();
    ~UiSystem() override;
    static UiSystem& Get();
    static UiSystem* TryGet();  // null when none was made (teardown paths)

    const UiDrawList& DrawList() const { return drawList_; }
    EventSystem& events() { return *events_; }

    // Lays out every active canvas now (the frame does it before input and before drawing;
    // call it after moving UI between frames when rects are needed at once).
    void Layout();
    // Rebuilds the draw list (Render does this every frame).
    void BuildDrawList();
    // Active canvases in drawing order: sort order, then the order they were enabled in.
    std::vector<Canvas*> SortedCanvases() const;

    void Input() override;
    void Render() override;
    int Order() const override { return kOrder; }

    // For Canvas.
    void Register(Canvas* c);
    void Unregister(Canvas* c);

private:
    struct Entry {
        Canvas* canvas;
        uint64_t seq;
    };
    std::vector<Entry> canvases_;
    uint64_t nextSeq_ = 0;
    UiDrawList drawList_;
    std::unique_ptr<EventSystem> events_;
};

}  // namespace eng
