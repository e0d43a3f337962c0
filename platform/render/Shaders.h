#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace platform::shaders {

// Solid meshes, instanced: per-instance model matrix (attributes 2..5) and colour (6).
// Toon sun (two soft bands), hemisphere ambient, a faint rim and distance fog toward the sky.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the camera's depth texture (same inputs as the mesh program).
extern const char* const kDepthFragment;
// Blob shadows, instanced quads on the ground: writes shadow strength into alpha with MAX blending.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// A full-screen triangle in one colour (the shadow tint pass) or a vertical gradient (the sky).
extern const char* const kFullScreenVertex;
extern const char* const kGradientFragment;
// Unlit camera-facing geometry: line ribbons and particles (round particles are shaded as balls).
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// UI in screen pixels: rounded rectangles and signed-distance text in one program.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::shaders
