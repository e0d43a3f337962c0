#pragma once
// Leaves a fading streak behind a moving object (a thrown ball): after every frame's updates it
// notes where the object is, and each point lives `time` seconds of game time. The streak is a
// camera-facing ribbon from the object (startWidth, startColor) to its oldest point (endWidth,
// endColor), blended by each point's age. A new point is taken once the object has moved
// minVertexDistance from the last one. Becoming active starts a fresh streak.
// Template use: {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.4, "endWidth": 0,
//                "startColor": "#6a00f4cc", "endColor": "#6a00f400"}
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class TrailRenderer : public Component {
public:
    float time = 0.3f;  // seconds a point stays
    float startWidth = 0.3f, endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;

    void OnEnable() override { Clear(); }
    void LateUpdate() override;
    // Forgets every point.
    void Clear() { points_.clear(); }

    // The streak as drawn, newest first: the object's position now, then the noted points; the
    // width and colour of each for its age. Fewer than two points: nothing to draw. The list is
    // the trail's own, valid until the next call (its room is kept from frame to frame).
    struct Vertex {
        Vector3 position;
        float width;
        Color color;
    };
    const std::vector<Vertex>& Streak() const;

    // Room for the points of a streak at the game's frame rate (one point a frame at most), made
    // as the level loads or the pool fills.
    void WarmPools(Scene&) override;

    // Enemy balls come from a pool: the look as built, no streak (its room is kept).
    bool Recyclable() const override { return true; }
    void ResetForReuse() override { Clear(); }

    static void Reflect(TypeBuilder<TrailRenderer>& t);

private:
    struct Point {
        Vector3 at;
        float born;  // Time::time() when noted
    };
    std::vector<Point> points_;  // oldest first
    mutable std::vector<Vertex> streak_;
};

}  // namespace platform
