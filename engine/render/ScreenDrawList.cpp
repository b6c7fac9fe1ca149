/*
 * Geometry is appended to one shared vertex and index buffer, and the last command grows by the
 * indices added. The commands thus cover the index buffer in consecutive runs, in call order, so
 * SetState has to come before the geometry it applies to.
 */
#include "engine/render/ScreenDrawList.h"

namespace eng {

void ScreenDrawList::Clear() {
    vertices.clear();
    indices.clear();
    cmds.clear();
}

void ScreenDrawList::SetState(const Texture* texture, const Vec4& clipRect) {
    if (!cmds.empty()) {
        ScreenDrawCmd& last = cmds.back();
        if (last.texture == texture && last.clipRect == clipRect) return;
        // A command that holds no indices yet is retargeted in place; its firstIndex still equals
        // the end of the index buffer.
        if (last.indexCount == 0) {
            last.texture = texture;
            last.clipRect = clipRect;
            return;
        }
    }
    ScreenDrawCmd c;
    c.texture = texture;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clipRect = clipRect;
    cmds.push_back(c);
}

void ScreenDrawList::AddQuad(Vec2 p0, Vec2 p1, Vec4 uv, Color color) {
    if (cmds.empty()) SetState(nullptr, Vec4(0, 0, -1, -1));
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({p0, {uv.x, uv.y}, color});
    vertices.push_back({{p1.x, p0.y}, {uv.z, uv.y}, color});
    vertices.push_back({p1, {uv.z, uv.w}, color});
    vertices.push_back({{p0.x, p1.y}, {uv.x, uv.w}, color});
    // Indices are absolute in the shared buffer: a second quad, with base 4, adds 4, 5, 6 and 4,
    // 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    cmds.back().indexCount += 6;
}

void ScreenDrawList::AddTriangles(const std::vector<ScreenVertex>& verts, const std::vector<uint32_t>& localIndices) {
    if (localIndices.empty()) return;
    if (cmds.empty()) SetState(nullptr, Vec4(0, 0, -1, -1));
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : localIndices) indices.push_back(base + i);
    cmds.back().indexCount += static_cast<uint32_t>(localIndices.size());
}

}  // namespace eng
