/*
 * Measures how far a placed mesh extends from its object's position, using the corners of the
 * full-detail mesh's local bounds, and lists the fields exposed to reflection.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace platform {

float MeshRenderer::dormantReach() const {
    const MeshData& data = PrimitiveMeshData(mesh);
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Vector3 at = transform().position();
    float reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks max or min on one axis: 5 (binary 101) takes max x, min y, max
        // z.
        const Vector3 local{corner & 1 ? data.boundsMax.x : data.boundsMin.x, corner & 2 ? data.boundsMax.y : data.boundsMin.y,
                            corner & 4 ? data.boundsMax.z : data.boundsMin.z};
        reach = std::max(reach, Vector3::Distance(m.MultiplyPoint3x4(local), at));
    }
    return reach;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color).Field("castShadow", &MeshRenderer::castShadow);
}

}  // namespace platform
