/*
 * Appends world-space copies of a mesh to shared vertex and index arrays, one copy per instance.
 * Positions go through the whole model matrix, normals through the cofactors of its 3x3 part.
 */
#include "platform/render/PlacedMeshes.h"

#include <algorithm>

namespace platform {

void PlacedMeshes::Add(const MeshData& mesh, const std::vector<MeshInstance>& instances) {
    vertices.reserve(vertices.size() + mesh.vertices.size() * instances.size());
    indices.reserve(indices.size() + mesh.indices.size() * instances.size());
    for (const MeshInstance& inst : instances) {
        const float* m = inst.model;  // column-major: m[4 * column + row]
        const Vector3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
        // The cofactor matrix's columns: normals stay square to the surface under any scale.
        const Vector3 r0 = Vector3::Cross(c1, c2), r1 = Vector3::Cross(c2, c0), r2 = Vector3::Cross(c0, c1);
        // The dot product is the determinant, negative for a mirrored model, whose cofactor
        // normals would point inward: scale (-1, 1, 1) gives cofactors (1, -1, -1), which the sign
        // turns into (-1, 1, 1).
        const float handedness = Vector3::Dot(c0, r0) < 0 ? -1.0f : 1.0f;
        // Taken before this copy's vertices are appended, so that the mesh's index 0 lands on the
        // first of them.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const MeshVertex& v : mesh.vertices) {
            const Vector3 p = v.position, n = v.normal;
            PlacedVertex& out = vertices.emplace_back();
            out.world[0] = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            out.world[1] = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            out.world[2] = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
            out.normal[0] = (r0.x * n.x + r1.x * n.y + r2.x * n.z) * handedness;
            out.normal[1] = (r0.y * n.x + r1.y * n.y + r2.y * n.z) * handedness;
            out.normal[2] = (r0.z * n.x + r1.z * n.y + r2.z * n.z) * handedness;
            std::copy(std::begin(inst.color), std::end(inst.color), out.color);
        }
        for (std::uint16_t i : mesh.indices) indices.push_back(base + i);
    }
}

}  // namespace platform
