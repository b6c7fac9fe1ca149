/*
 * Stores the ribbon's points in the space useWorldSpace names and converts them only when
 * WorldPositions is called, so a moving object needs no update of its list.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("additive", &LineRenderer::additive);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0) return;
    // A gap is filled with the new point: index 5 on a list of two makes six points, with 2 to 5
    // all equal to p.
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1, p);
    positions[static_cast<size_t>(index)] = p;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    const Mat4 m = transform().localToWorldMatrix();
    std::vector<Vec3> out;
    out.reserve(positions.size());
    // The w of 1 makes the object's translation count as well as its rotation and scale.
    for (const Vec3& p : positions) out.push_back(Vec3(m * Vec4(p, 1)));
    return out;
}

void LineRenderer::OnEnable() { EnabledList<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { EnabledList<LineRenderer>::Remove(this); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::LineRenderer)
