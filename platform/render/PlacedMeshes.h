#pragma once
// Solid meshes placed in the world on the CPU, so that many of them go to GL as one vertex
// buffer and one draw: a software GL pays for every draw and every instance it sets up, and
// the vertex program then only projects. Each vertex carries what the instanced mesh program
// would have worked out for it: world position, the normal through the model's cofactors
// (scaled, unit length only after interpolation, flipped for a mirrored model) and the colour.
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"

namespace platform {

struct PlacedVertex {
    float world[3];
    float normal[3];
    float color[4];
};

struct PlacedMeshes {
    std::vector<PlacedVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, into vertices

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Adds `mesh` once per instance, posed by its model matrix and coloured by it.
    void Add(const MeshData& mesh, const std::vector<MeshInstance>& instances);
};

}  // namespace platform
