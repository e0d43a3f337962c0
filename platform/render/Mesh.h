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

#include "platform/core/Matrix4x4.h"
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

// Round primitives come in detail levels: 0 is the full mesh (32 segments around), 1 to 6 are
// coarser (28, 24, 20, 16, 12, 8) for things small on screen, with the same size and bounds.
// Close steps keep each thing on the coarsest mesh that still looks the same. Cube and plane
// are the same at every level.
inline constexpr int kMeshDetailLevels = 7;

// Builds the primitive's vertices and triangles.
MeshData BuildPrimitive(PrimitiveMesh kind, int detail = 0);
// The same, built once per process and shared.
const MeshData& PrimitiveMeshData(PrimitiveMesh kind, int detail = 0);
// What the renderer draws for a primitive, built once: the primitive itself, except that a
// sphere is only its upper half (pole up, open at the equator), with coinciding corners (a seam,
// a pole, a side meeting its ends) made one vertex. Drawn with back faces culled and
// turned so that the pole points at the eye (SphereTurnToward), that half leaves the same pixels
// as the whole sphere turned the same way: no back-facing triangle of the lower half shows.
const MeshData& DrawnMeshData(PrimitiveMesh kind, int detail = 0);
// The rotation (a 3x3 in a 4x4, no translation) that turns the sphere's pole (+y) toward `eye`,
// a point in the sphere's own space; identity when the eye is at the centre.
Matrix4x4 SphereTurnToward(Vector3 eye);
// Segments around a round primitive at a detail level.
int SegmentsAround(int detail);
// The coarsest detail level whose outline stays within half a pixel of the round shape's, for a
// shape `radiusPixels` across from its centre on screen.
int DetailForRadius(float radiusPixels);

}  // namespace platform
