#pragma once
// Coloured lines that physics and navigation hand to whoever shows them (the renderer, behind
// a developer key). Nothing here draws; it only collects.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class IDebugLineSink {
public:
    virtual ~IDebugLineSink() = default;
    virtual void Line(const Vec3& a, const Vec3& b, const Color& color) = 0;
};

struct DebugLine {
    Vec3 a{0, 0, 0};
    Vec3 b{0, 0, 0};
    Color color;
};

// Keeps every line it is given until cleared.
class DebugLineList final : public IDebugLineSink {
public:
    void Line(const Vec3& a, const Vec3& b, const Color& color) override { lines.push_back({a, b, color}); }
    void Clear() { lines.clear(); }
    std::vector<DebugLine> lines;
};

namespace debugcolors {
inline constexpr Color kStatic{0.3f, 0.9f, 0.3f};
inline constexpr Color kTrigger{1.0f, 0.85f, 0.2f};
inline constexpr Color kDynamic{0.3f, 0.6f, 1.0f};
inline constexpr Color kKinematic{0.8f, 0.4f, 1.0f};
inline constexpr Color kNavPolygon{0.2f, 0.8f, 0.9f};
inline constexpr Color kNavEdge{0.05f, 0.35f, 0.45f};
}  // namespace debugcolors

}  // namespace eng
