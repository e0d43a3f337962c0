#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
#include <string>

namespace platform::shaders {

// A source with "#define <name>" added after its first line (the #version line).
std::string WithDefine(const char* source, const std::string& define);

// Solid meshes, instanced: per-instance model matrix (attributes 2..5) and colour (6). Built
// with FLAT_FACES defined for the flat-sided primitives (lit once per corner). With PLACED
// defined the vertices come already in the world, one draw for many meshes: world position (0),
// normal through the model's cofactors (1, not unit length) and colour (2); the pixels are the same.
// Toon sun (two soft bands), hemisphere ambient, a faint rim and distance fog toward the sky,
// then the frame's backdrop (u_backdrop: a flat colour mixed in by its alpha; 0 for none).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the camera's depth texture (same inputs as the mesh program).
extern const char* const kDepthFragment;
// Blob shadows, instanced quads on the ground: the darkest blob per pixel kept in alpha (MIN
// blending), then the same quads mix in the tint by it.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// A full-screen triangle (the sky's vertical gradient, the edge-smoothing pass).
extern const char* const kFullScreenVertex;
extern const char* const kGradientFragment;
// Unlit camera-facing geometry: line ribbons and particles (round particles are shaded as balls).
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The edge-smoothing pass over the 3D frame (with kFullScreenVertex): blends across edges found
// by luma contrast, along the edge, and copies flat areas unchanged.
extern const char* const kEdgeSmoothingFragment;
// UI in screen pixels: rounded rectangles, signed-distance text, soft pill shadows and
// square-cornered rectangles. The fragment source is built once per kind with "#define KIND n"
// (0, 1, 2, 3) after its first line.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::shaders
