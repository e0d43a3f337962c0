/*
 * Records where the object has been and turns those points into a ribbon. LateUpdate drops expired
 * points and notes new ones, while Streak rebuilds the drawable list from them on each call,
 * adding the object's present position.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace platform {

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Points are stored oldest first, so everything before the first living one has expired and
    // goes in one erase.
    const auto expired = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born < time; });
    points_.erase(points_.begin(), expired);
    const Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().at, here) >= minVertexDistance) points_.push_back({here, now});
}

void TrailRenderer::WarmPools(Scene&) {
    constexpr float kFramesPerSecond = 60;
    constexpr float kLongest = 10;  // seconds: a longer trail grows its room as it goes
    // A time of 0.3 gives 18 + 2 = 20 points; the streak gets one more for the object's live
    // position.
    const auto most = static_cast<std::size_t>(std::clamp(time, 0.0f, kLongest) * kFramesPerSecond) + 2;
    points_.reserve(most);
    streak_.reserve(most + 1);
}

const std::vector<TrailRenderer::Vertex>& TrailRenderer::Streak() const {
    std::vector<Vertex>& out = streak_;
    out.clear();
    if (points_.empty()) return out;
    const float now = Time::time();
    auto at = [&](Vector3 p, float age) {
        // With no lifetime the age ratio would divide by zero, so the end look is used.
        const float t = time > 0 ? Mathf::Clamp01(age / time) : 1.0f;
        return Vertex{p, Mathf::Lerp(startWidth, endWidth, t), Color::Lerp(startColor, endColor, t)};
    };
    const Vector3 here = transform().position();
    // Skipped when the newest point is already here, which would make a segment of no length.
    if (Vector3::Distance(points_.back().at, here) > 1e-4f) out.push_back(at(here, 0));
    for (auto p = points_.rbegin(); p != points_.rend(); ++p) out.push_back(at(p->at, now - p->born));
    if (out.size() < 2) out.clear();
    return out;
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance);
}

}  // namespace platform
