#include "platform/scene/Vicinity.h"

#include <algorithm>

namespace platform {

Vicinity::State Vicinity::s;

void Vicinity::Set(Vector3 center, float reach) {
    s.center = center;
    s.reach = reach;
    s.set = true;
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
    return (p - s.center).sqrMagnitude() > reach * reach;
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
    return !NearSpot(p, extent);
}

bool Vicinity::Span(float& lo, float& hi) {
    if (!active()) return false;
    lo = s.center.z - s.reach;
    hi = s.center.z + s.reach;
    EnsureSpots();
    for (const Spot& spot : s.spots) {
        lo = std::min(lo, spot.center.z - spot.radius);
        hi = std::max(hi, spot.center.z + spot.radius);
    }
    return true;
}

}  // namespace platform
