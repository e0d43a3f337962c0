#pragma once
// The primitive meshes the game's objects are built from, made in code. Every primitive is
// centred on its origin and, like the engine's built-in ones, one unit across:
//   Cube     1 x 1 x 1
//   Sphere   diameter 1
//   Capsule  diameter 1, height 2 along y (hemispherical ends)
//   Cylinder diameter 1, height 2 along y (flat caps)
//   Plane    1 x 1 in x and z, facing +y (one-sided)
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5
// Triangles are wound so that Cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/scene/FieldCodec.h"

namespace platform {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Cone };
inline constexpr int kPrimitiveMeshCount = 6;

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr const char* names[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"};
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // unit length
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
    Vector3 boundsMin, boundsMax;        // local axis-aligned bounds
};

// Round primitives come in detail levels: 0 is the full mesh (32 segments around), 1 and 2 are
// coarser (16, 8) for things small on screen, with the same size and bounds. Cube and plane are
// the same at every level.
inline constexpr int kMeshDetailLevels = 3;

// Builds the primitive's vertices and triangles.
MeshData BuildPrimitive(PrimitiveMesh kind, int detail = 0);
// The same, built once per process and shared.
const MeshData& PrimitiveMeshData(PrimitiveMesh kind, int detail = 0);
// The coarsest detail level whose outline stays within half a pixel of the round shape's, for a
// shape `radiusPixels` across from its centre on screen.
int DetailForRadius(float radiusPixels);

}  // namespace platform
