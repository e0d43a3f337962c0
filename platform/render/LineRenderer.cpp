/*
 * Edits a line's points and converts them to world space on request. Access by index is
 * bounds-checked, and dormantReach measures what WorldPositions returns, so its distance is in
 * world units in both coordinate modes.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace platform {

// A negative count would wrap to a huge size in the cast, so it empties the list instead.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vector3{};
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    Matrix4x4 toWorld = transform().localToWorldMatrix();
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (Vector3 p : positions) out.push_back(toWorld.MultiplyPoint3x4(p));
    return out;
}

float LineRenderer::dormantReach() const {
    const Vector3 at = transform().position();
    float reach = 0;
    for (Vector3 p : WorldPositions()) reach = std::max(reach, Vector3::Distance(p, at));
    // The ribbon extends half its width to each side of the line: a farthest point 5 away with
    // width 0.2 gives 5.1.
    return reach + width * 0.5f;
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width, Range{0, 100})
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace platform
