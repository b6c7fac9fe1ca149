#pragma once
// A strip through a list of points drawn as a flat ribbon that turns to face the camera
// (the launcher's cables). Unlit, in the fog.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

class LineRenderer : public Behaviour {
public:
    std::vector<Vec3> positions;
    float width = 0.05f;  // metres
    Color color{1, 1, 1, 1};
    bool useWorldSpace = true;  // false: the points move with the object
    bool additive = false;

    static void Describe(TypeBuilder<LineRenderer>& t);

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const Vec3& p);  // grows the list when index is past its end
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;

    // Joins the renderer's list of enabled ones, so no frame scans every object for them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
