#pragma once
// A batch of 2D triangles in screen pixels that the renderer draws over the scene each frame:
// one vertex and index buffer cut into commands by texture and clip rectangle, in back-to-
// front order. The UI fills one and hands it over (Renderer::SubmitScreenList).
//
// Drawing rules:
//   - positions are screen pixels, origin top-left, y down (an orthographic projection of
//     the window size, Screen::width() x Screen::height());
//   - colour = texture sample * vertex colour, straight alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA),
//     no depth test, no culling (triangles come in either winding);
//   - a null texture is plain white;
//   - clipRect is a scissor rectangle in the same pixels (x, y, w, h from the top-left); a
//     negative w means no clipping.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct ScreenVertex {
    Vec2 pos;  // pixels, origin top-left
    Vec2 uv;
    Color color;
};

struct ScreenDrawCmd {
    const Texture* texture = nullptr;  // null = white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vec4 clipRect{0, 0, -1, -1};  // x, y, w, h pixels; w < 0: no clip
};

struct ScreenDrawList {
    std::vector<ScreenVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ScreenDrawCmd> cmds;

    void Clear();
    // Starts a new command unless the last one has the same texture and clip.
    void SetState(const Texture* texture, const Vec4& clipRect);
    // Axis-aligned quad from p0 (top-left) to p1 (bottom-right), uv (u0,v0,u1,v1).
    void AddQuad(Vec2 p0, Vec2 p1, Vec4 uv, Color color);
    // Appends vertices and triangle indices relative to them (three per triangle).
    void AddTriangles(const std::vector<ScreenVertex>& verts, const std::vector<uint32_t>& localIndices);
};

// A draw list laid out on a panel in the scene: the same rules, except that positions and
// clip rectangles are the panel's own units (origin top-left, y down), `toWorld` carries
// them into the world, and the panel is depth-tested against the scene after its opaque meshes.
struct WorldDrawList {
    ScreenDrawList list;
    Mat4 toWorld{1};
};

}  // namespace eng
