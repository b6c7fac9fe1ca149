/*
 * Rebuilds the cable's points from its two end transforms on every LateUpdate while the hand is
 * out, and only switches the line off otherwise.
 */
#include "game/interaction/HandCable.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

void HandCable::Describe(eng::TypeBuilder<HandCable>& t) {
    t.Field("from", &HandCable::from)
        .Required()
        .Field("to", &HandCable::to)
        .Required()
        .Field("line", &HandCable::line)
        .Required()
        .Field("slack", &HandCable::slack)
        .Field("segments", &HandCable::segments)
        .Field("sag", &HandCable::sag);
}

void HandCable::LateUpdate() {
    if (!line || !from || !to) return;
    const eng::Vec3 a = from->position();
    const eng::Vec3 b = to->position();
    const float length = glm::length(b - a);
    // An inactive wrist hides the cable too, however far away it is.
    const bool out = length > slack && to->gameObject().activeInHierarchy();
    line->SetEnabled(out);
    if (!out) return;
    // A slight droop reads as a cable rather than a beam.
    const int n = std::max(segments, 2);
    std::vector<eng::Vec3> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Having at least two points keeps this divisor above zero.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // The parabola is 0 at both ends and 1 at t = 0.5, so with sag 0.04 a 10-unit cable hangs
        // 0.4 lower at its middle.
        const float droop = sag * length * 4.f * t * (1.f - t);
        points[static_cast<size_t>(i)] = glm::mix(a, b, t) - eng::Vec3(0, droop, 0);
    }
    line->useWorldSpace = true;
    line->SetPositions(std::move(points));
}
ENG_REGISTER_COMPONENT(HandCable)
