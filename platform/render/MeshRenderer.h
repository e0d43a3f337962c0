#pragma once
// Draws one primitive mesh with the object's transform, in one flat colour (toon-lit). The colour
// belongs to this renderer alone: changing it in code recolours this object and no other, which is
// what "the renderer's material colour" means in game code.
//
// Shadows: a renderer with castShadow drops a soft blob on the surface below it (the top of the
// highest non-casting renderer under its centre). Characters and balls switch it on; ground,
// walls and props leave it off and receive the blobs.
#include "platform/core/Color.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Color color = Color::white();  // alpha below 1 draws see-through, after the solid objects
    bool castShadow = false;

    // The material colour, for tweens and feedbacks that read and write it.
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    // How far from its object the mesh reaches as it stands (its farthest corner): a piece of
    // the level dozes off only once all of it, drawn parts included, lies beyond what play can
    // show, so the renderer may pass over a dormant piece.
    float dormantReach() const override;

    // Pooled things (balloons, ropes) draw as they were built when they come back.
    bool Recyclable() const override { return true; }

    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace platform
