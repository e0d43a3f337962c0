#include "platform/scene/Vicinity.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vicinity::State Vicinity::s;

void Vicinity::Set(Vector3 center, float reach) {
    s.center = center;
    s.reach = reach;
    s.set = true;
    s.viewed = false;
}

void Vicinity::Set(Vector3 center, float touch, const View& view, float move, float turn) {
    Set(center, touch);
    Volume& v = s.view;
    const Vector3 forward = view.rotation * Vector3::forward();
    const Vector3 right = view.rotation * Vector3::right();
    const Vector3 up = view.rotation * Vector3::up();
    v.eye = view.eye;
    // Each side plane holds the eye and one edge of the far plane; its normal points out.
    const Vector3 sides[4] = {right - forward * view.tanSide, -right - forward * view.tanSide,
                              up - forward * view.tanUp, -up - forward * view.tanUp};
    for (int i = 0; i < 4; ++i) {
        v.normal[i] = sides[i].normalized();
        v.offset[i] = 0;
    }
    v.normal[4] = forward;
    v.offset[4] = view.far;
    v.normal[5] = -forward;  // nothing behind the eye shows
    v.offset[5] = 0;
    // Every point the view shows lies within `sight` of the eye (its far corners are farthest).
    // Moved by `move` and turned by `turn` about the eye, the camera shows points at most
    // move + turn * sight away from some point it shows now (a turn moves a point by no more
    // than the arc).
    const float sight = view.far * std::sqrt(1 + view.tanUp * view.tanUp + view.tanSide * view.tanSide);
    v.slack = std::max(move, 0.0f) + std::max(turn, 0.0f) * sight;
    v.zLo = v.zHi = view.eye.z;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const float z = (view.eye + (forward + right * (sx * view.tanSide) + up * (sy * view.tanUp)) * view.far).z;
            v.zLo = std::min(v.zLo, z);
            v.zHi = std::max(v.zHi, z);
        }
    v.zLo -= v.slack;
    v.zHi += v.slack;
    s.viewed = true;
}

bool Vicinity::InView(Vector3 p, float extent) {
    // Whether the sphere lies behind no plane by more than its radius and the slack: it may
    // meet the volume (a sphere near an edge may pass and lie just outside, which only keeps
    // it near).
    const Volume& v = s.view;
    const Vector3 d = p - v.eye;
    const float out = extent + v.slack;
    for (int i = 0; i < 6; ++i)
        if (Vector3::Dot(d, v.normal[i]) - v.offset[i] > out) return false;
    return true;
}

void Vicinity::Clear() { s.set = false; }

void Vicinity::SetEnabled(bool on) { s.on = on; }

bool Vicinity::enabled() { return s.on; }

void Vicinity::BeginSpots() {
    s.spots.clear();
    s.widest = 0;
}

void Vicinity::AddSpot(Vector3 center, float radius, int unit) {
    s.spots.push_back({center, radius, unit});
    s.widest = std::max(s.widest, radius);
}

void Vicinity::EndSpots() {
    std::sort(s.spots.begin(), s.spots.end(), [](const Spot& a, const Spot& b) { return a.center.z < b.center.z; });
}

std::vector<Vicinity::Spot>::const_iterator Vicinity::FirstSpotFrom(float z) {
    return std::lower_bound(s.spots.cbegin(), s.spots.cend(), z, [](const Spot& a, float at) { return a.center.z < at; });
}

bool Vicinity::OutOfReach(Vector3 p, float extent) {
    if (!s.set || !s.on) return false;
    const float reach = s.reach + extent;
    if ((p - s.center).sqrMagnitude() <= reach * reach) return false;
    return !s.viewed || !InView(p, extent);
}

bool Vicinity::NearSpot(Vector3 p, float extent) {
    EnsureSpots();
    // Only spots whose z lies within the widest touch of p's can touch it.
    const float span = extent + s.widest;
    auto it = FirstSpotFrom(p.z - span);
    for (; it != s.spots.end() && it->center.z <= p.z + span; ++it) {
        const float touch = it->radius + extent;
        if ((p - it->center).sqrMagnitude() <= touch * touch) return true;
    }
    return false;
}

bool Vicinity::IsFar(Vector3 p, float extent) {
    if (!s.set || !s.on) return false;
    const float reach = s.reach + extent;
    if ((p - s.center).sqrMagnitude() <= reach * reach) return false;
    if (s.viewed && InView(p, extent)) return false;
    return !NearSpot(p, extent);
}

bool Vicinity::Span(float& lo, float& hi) {
    if (!active()) return false;
    lo = s.center.z - s.reach;
    hi = s.center.z + s.reach;
    if (s.viewed) {
        lo = std::min(lo, s.view.zLo);
        hi = std::max(hi, s.view.zHi);
    }
    EnsureSpots();
    for (const Spot& spot : s.spots) {
        lo = std::min(lo, spot.center.z - spot.radius);
        hi = std::max(hi, spot.center.z + spot.radius);
    }
    return true;
}

}  // namespace platform
