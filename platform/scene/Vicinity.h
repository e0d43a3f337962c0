#pragma once
// Where play is. Things outside it can be neither seen nor touched soon, so what moves them by
// time alone may skip moving them and put them where they belong once they come near (the
// movers, rotators and animators do). Play is a sphere round a centre (what can touch it soon)
// and, when the game gives one, what a camera can show: its view out to the far plane, grown by
// how far the camera may move and turn before the game sets play again. The game sets play every
// frame; until it does, or while it is switched off, nothing is far.
//
// Bodies the physics simulates are never put off, wherever they are, so a thing that waits must
// not be within their touch either: the physics world marks a live spot around each body after
// every step (its bounds, grown by how far it can move before the next chance to write), and
// near a live spot nothing is far.
#include <algorithm>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace platform {

class Vicinity {
public:
    // What a camera shows: from the eye along the rotation's forward, up to `far`, `tanUp` and
    // `tanSide` the tangents of half its vertical and horizontal field of view.
    struct View {
        Vector3 eye{};
        Quaternion rotation{};
        float tanUp = 0, tanSide = 0, far = 0;
    };
    // Play is the sphere of `reach` round `center` alone.
    static void Set(Vector3 center, float reach);
    // Play is the sphere of `touch` round `center` and everything `view` shows with the camera
    // moved up to `move` and turned up to `turn` radians any way from where it is.
    static void Set(Vector3 center, float touch, const View& view, float move, float turn);
    // Nothing is far until the next Set.
    static void Clear();
    // What leaves play is put off only once it has stayed out for `seconds` of game time (0, the
    // default: at once), so what a camera swings past is not put off and woken over and over.
    static void SetSettle(float seconds) { s.settle = seconds; }
    static float settle() { return s.settle; }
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
    // The view's volume: a pyramid from the eye, as the planes it lies behind (side, side, top,
    // bottom, far, the eye's own), and `slack`, how far anything it can show while the camera
    // moves and turns as allowed lies outside it.
    struct Volume {
        Vector3 eye{};
        Vector3 normal[6];
        float offset[6] = {};
        float slack = 0;
        float zLo = 0, zHi = 0;  // the z its corners span, slack included
    };
    static bool InView(Vector3 p, float extent);
    struct State {
        Vector3 center{};
        float reach = 0;
        bool set = false;
        bool viewed = false;  // the view's volume is part of play
        Volume view;
        bool on = true;
        float settle = 0;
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
