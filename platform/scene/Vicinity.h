#pragma once
// Where play is. Things farther than the reach from the centre can be neither seen nor touched
// soon, so what moves them by time alone may skip moving them and put them where they belong
// once they come near (the movers, rotators and animators do). The game sets the centre every
// frame; until it does, or while it is switched off, nothing is far.
//
// Bodies the physics simulates are never put off, wherever they are, so a thing that waits must
// not be within their touch either: the physics world marks a live spot around each body after
// every step (its bounds, grown by how far it can move before the next chance to write), and
// near a live spot nothing is far.
#include <algorithm>
#include <vector>

#include "platform/core/Vector.h"

namespace platform {

class Vicinity {
public:
    static void Set(Vector3 center, float reach);
    // Nothing is far until the next Set.
    static void Clear();
    // Off: nothing is far whatever is set (to compare a run with everything awake).
    static void SetEnabled(bool on);
    static bool enabled();

    // The live spots, replaced whole (the physics world). After each step the world says they
    // are due, and they are marked (`make(world)`) the first time anything out of reach asks:
    // while play reaches everything, no step pays for them.
    static void SpotsDue(void (*make)(void*), void* world) {
        s.make = make;
        s.maker = world;
    }
    static void BeginSpots();
    // `unit`: the scene's dormant unit the body is in, or -1 (Scene::AddDormantUnits).
    static void AddSpot(Vector3 center, float radius, int unit = -1);
    static void EndSpots();
    // A world going away takes its due spots with it.
    static void ForgetSpotMaker(const void* world) {
        if (s.maker != world) return;
        s.make = nullptr;
        s.maker = nullptr;
    }
    static void ClearSpots() {
        s.make = nullptr;
        BeginSpots();
    }
    // Room for this many spots, so marking them takes nothing from the heap.
    static void ReserveSpots(std::size_t n) { s.spots.reserve(n); }

    // Whether what lies within `extent` of `p` is out of play.
    static bool IsFar(Vector3 p, float extent = 0);
    // Whether what lies within `extent` of `p` is out of the reach of play, live spots aside.
    static bool OutOfReach(Vector3 p, float extent = 0);
    // Whether a live spot that `counts` (called with the spot's unit) touches what lies within
    // `extent` of `p`.
    template <class F>
    static bool TouchesSpot(Vector3 p, float extent, F&& counts);
    // Drops the spots whose unit `drop` picks (those of bodies just gone dormant).
    template <class F>
    static void DropSpotsIf(F&& drop);
    // Whether anything can be far now (a centre is set and waiting is on).
    static bool active() { return s.set && s.on; }
    // The stretch of z that play and every live spot cover (only what lies across it can be
    // near); false while nothing can be far.
    static bool Span(float& lo, float& hi);

private:
    struct Spot {
        Vector3 center;
        float radius;
        int unit;
    };
    struct State {
        Vector3 center{};
        float reach = 0;
        bool set = false;
        bool on = true;
        std::vector<Spot> spots;  // by z
        void (*make)(void*) = nullptr;  // due: marks them anew
        void* maker = nullptr;
        float widest = 0;         // the largest spot radius
    };
    static bool NearSpot(Vector3 p, float extent);
    static std::vector<Spot>::const_iterator FirstSpotFrom(float z);
    // Marks the spots if they are due.
    static void EnsureSpots() {
        if (!s.make) return;
        auto make = s.make;
        s.make = nullptr;
        make(s.maker);
    }
    static State s;
};

template <class F>
bool Vicinity::TouchesSpot(Vector3 p, float extent, F&& counts) {
    EnsureSpots();
    const float span = extent + s.widest;
    for (auto it = FirstSpotFrom(p.z - span); it != s.spots.end() && it->center.z <= p.z + span; ++it) {
        const float touch = it->radius + extent;
        if ((p - it->center).sqrMagnitude() <= touch * touch && counts(it->unit)) return true;
    }
    return false;
}

template <class F>
void Vicinity::DropSpotsIf(F&& drop) {
    EnsureSpots();
    std::erase_if(s.spots, [&](const Spot& spot) { return drop(spot.unit); });
}

}  // namespace platform
