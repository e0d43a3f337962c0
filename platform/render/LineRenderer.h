#pragma once
// Draws a polyline through its positions as a flat ribbon of constant width that always faces
// the camera (the rope between hand and ball, aim lines). Positions are world points with
// useWorldSpace, otherwise points in the object's local space (moved, turned and scaled with it;
// the width stays in world units either way). Fewer than two positions draw nothing.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    float width = 0.1f;  // world units
    Color color = Color::white();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Resizes the list; new points start at the origin.
    void SetPositionCount(int count);
    // Sets one point; an index outside the list is ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // The points in world space, as they will be drawn.
    std::vector<Vector3> WorldPositions() const;
    // How far from its object the line runs as it stands (its farthest point): a piece of the
    // level dozes off only once all it draws lies beyond what play can show.
    float dormantReach() const override;

    static void Reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace platform
