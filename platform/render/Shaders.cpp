/*
 * Holds the GLSL of the render programs as strings, plus the helper that turns one source into
 * several variants by inserting a define. The mesh vertex source feeds either the colour or the
 * depth fragment source, and the full-screen triangle serves both the sky gradient and edge
 * smoothing. Attribute locations are fixed in the text, so the vertex buffers must be laid out by
 * the same numbers. Mesh and effect colours are mixed with u_backdrop in the shader itself, which
 * dims the world without another full-screen blend.
 */
#include "platform/render/Shaders.h"

namespace platform::shaders {

// The define goes after the first line because GLSL ES requires #version to come before everything
// else. The define may carry a value, as in "KIND 2". When calls are nested, the later define
// lands above the earlier one.
std::string WithDefine(const char* source, const std::string& define) {
    const std::string text = source;
    // For a source starting "#version 300 es" the newline is at index 15, so the split is at 16.
    // With no newline, npos + 1 wraps to 0 and the define would come first.
    const std::size_t afterVersion = text.find('\n') + 1;
    return text.substr(0, afterVersion) + "#define " + define + "\n" + text.substr(afterVersion);
}

// FLAT_FACES (cubes and planes): a face's normal is the same at all its corners, so the sun and
// the ambient light are worked out once per corner instead of at every pixel, with the same result;
// the normal, the colour and that light go to the pixels flat, uninterpolated (the same values).
// PLACED: the vertices come already placed in the world (see kMeshVertex in Shaders.h).
const char* const kMeshVertex = R"(#version 300 es
#ifdef PLACED
layout(location = 0) in vec3 a_world;
layout(location = 1) in vec3 a_normal;     // through the model's cofactors, not unit length
layout(location = 2) in vec4 i_color;
#else
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
#endif
uniform mat4 u_viewProj;
#ifdef FLAT_FACES
#define FACE flat
#else
#define FACE
#endif
FACE out vec3 v_normal;
out vec3 v_world;
flat out vec4 v_color;  // one colour a mesh: nothing to interpolate
#ifdef FLAT_FACES
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
flat out vec3 v_lit;
#endif
void main() {
#ifdef PLACED
    vec4 world = vec4(a_world, 1.0);
    v_normal = a_normal;
#else
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Normals through the cofactor matrix: right under non-uniform scale, no inverse needed.
    vec3 c0 = i_model0.xyz, c1 = i_model1.xyz, c2 = i_model2.xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float handedness = dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0;
    v_normal = cofactor * a_normal * handedness;
#endif
    v_world = world.xyz;
    v_color = i_color;
#ifdef FLAT_FACES
    // Drawn with back faces culled: the normal faces the eye.
    vec3 n = normalize(v_normal);
    v_normal = n;
    float ndl = dot(n, -u_lightDir);
    float sun = smoothstep(-0.03, 0.10, ndl) * 0.26 + smoothstep(0.45, 0.58, ndl) * 0.08;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    v_lit = i_color.rgb * (ambient + u_lightColor * sun);
#endif
    gl_Position = u_viewProj * world;
}
)";

// FLAT_FACES must be set in both stages or in neither, since it adds v_lit and changes how
// v_normal is interpolated. Precision is highp because the light uniforms are also declared in the
// vertex stage, where highp is the default, and a shared uniform must have one precision. The sun
// term is 0 up to ndl = -0.03, 0.26 at 0.3 and 0.34 from 0.58 up. The rim grows with the cube of
// the grazing angle term, so 0.5 gives only 0.0175 of the possible 0.14. Fog stops at 75 percent,
// so distant meshes keep some of their own colour.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
#ifdef FLAT_FACES
#define FACE flat
#else
#define FACE
#endif
FACE in vec3 v_normal;
in vec3 v_world;
flat in vec4 v_color;
uniform vec3 u_lightDir;       // direction the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;       // start, end distance
uniform vec4 u_backdrop;       // a flat colour over the whole frame, by its alpha (a dimmed world)
#ifdef FLAT_FACES
flat in vec3 v_lit;
#endif
out vec4 o_color;
void main() {
#ifdef FLAT_FACES
    vec3 n = v_normal;
    vec3 lit = v_lit;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, -u_lightDir);
    // Toon: a soft terminator and a second, brighter band facing the sun.
    float sun = smoothstep(-0.03, 0.10, ndl) * 0.26 + smoothstep(0.45, 0.58, ndl) * 0.08;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 lit = v_color.rgb * (ambient + u_lightColor * sun);
#endif
    vec3 eyeOffset = u_eye - v_world;
    float eyeDistance = length(eyeOffset);
    float facing = 1.0 - clamp(dot(n, eyeOffset) / eyeDistance, 0.0, 1.0);
    float rim = facing * facing * facing * 0.14;
    vec3 color = lit + vec3(rim);
    float fog = smoothstep(u_fogRange.x, u_fogRange.y, eyeDistance) * 0.75;
    // Clamped as the frame would store it before the backdrop goes over it.
    o_color = vec4(mix(clamp(mix(color, u_fogColor, fog), 0.0, 1.0), u_backdrop.rgb, u_backdrop.a), v_color.a);
}
)";

// Pairs with kMeshVertex built without FLAT_FACES, because v_normal is not flat here and the
// qualifiers must match. The colour written is a constant; the useful result is the depth that the
// rasteriser stores.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec3 v_world;
flat in vec4 v_color;
out vec4 o_color;
void main() { o_color = vec4(0.0); }
)";

// Lays each quad level in the xz plane at the blob's own height: radius 2 and corner (1, -1) give
// an offset of (2, 0, -2). The corner is passed on unscaled, so the fragment stage can measure
// distance in radii whatever the blob's size.
const char* const kBlobVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;      // -1..1
layout(location = 1) in vec4 i_blob;        // centre xyz, radius
layout(location = 2) in float i_strength;
uniform mat4 u_viewProj;
out vec2 v_corner;
out float v_strength;
void main() {
    v_corner = a_corner;
    v_strength = i_strength;
    vec3 p = i_blob.xyz + vec3(a_corner.x * i_blob.w, 0.0, a_corner.y * i_blob.w);
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Darkness is full out to 0.35 of the radius and gone at 1, so the quad's corners, at distance
// 1.41, add nothing. Pass 0 writes 1 - darkness, so MIN blending keeps the darkest blob:
// overlapping strengths 0.5 and 0.3 leave 0.5 at their centres, where multiplying would darken to
// 0.35. Outside the disc it writes 1, which cannot lower the stored value.
const char* const kBlobFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in float v_strength;
uniform float u_tintPass;  // 0: the blob's 1 - darkness in alpha; 1: the tint, opaque; 2: the tint by darkness
uniform vec3 u_tint;
out vec4 o_color;
void main() {
    float d = length(v_corner);
    float a = v_strength * (1.0 - smoothstep(0.35, 1.0, d));
    if (u_tintPass < 0.5) o_color = vec4(0.0, 0.0, 0.0, 1.0 - a);
    else if (u_tintPass < 1.5) o_color = vec4(u_tint, 1.0);
    else o_color = vec4(u_tint, a);
}
)";

// Needs no vertex buffer, only a draw of three vertices: ids 0, 1, 2 give p = (0,0), (2,0), (0,2)
// and clip corners (-1,-1), (3,-1), (-1,3). The visible part therefore has v_uv from 0 to 1. With
// u_depth = 1 the triangle sits exactly at the far plane, where a strict GL_LESS test against a
// depth cleared to 1 would reject it.
const char* const kFullScreenVertex = R"(#version 300 es
uniform float u_depth;  // 1: at the far plane, behind everything drawn (the sky after the solids)
out vec2 v_uv;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, u_depth, 1.0);
}
)";

// The smoothstep flattens the blend near the bottom and top edges: a quarter of the way up, the
// colour is only about 16 percent u_top.
const char* const kGradientFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform vec4 u_bottom;
uniform vec4 u_top;
out vec4 o_color;
void main() { o_color = mix(u_bottom, u_top, smoothstep(0.0, 1.0, v_uv.y)); }
)";

// Positions are already in world space and turned to the camera, so only the projection is left.
// The shape is interpolated, so all corners of a quad must carry the same value for the fragment
// stage's 0.5 test to hold over the whole quad.
const char* const kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_uvShape;     // uv, shape (0 flat, 1 round)
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_uvShape;
out vec4 v_color;
void main() {
    v_uvShape = a_uvShape;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Pixels beyond the unit disc are discarded before the square root, which keeps its argument from
// going negative. Since p.y is negated, the lit side lies toward small u and small v. Shade runs
// from 0.72 to 1.10 and can push a colour over 1, hence the clamp before the backdrop. The rim
// fades from r2 = 0.85, about 0.92 of the radius.
const char* const kEffectFragment = R"(#version 300 es
precision mediump float;
in vec3 v_uvShape;
in vec4 v_color;
uniform vec4 u_backdrop;  // as in the mesh program
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (v_uvShape.z > 0.5) {
        vec2 p = v_uvShape.xy * 2.0 - 1.0;
        float r2 = dot(p, p);
        if (r2 > 1.0) discard;
        // Shade the disc like a little ball lit from the upper left.
        vec3 n = vec3(p.x, -p.y, sqrt(1.0 - r2));
        float shade = 0.72 + 0.38 * max(dot(n, normalize(vec3(-0.4, 0.6, 0.7))), 0.0);
        c.rgb *= shade;
        c.a *= 1.0 - smoothstep(0.85, 1.0, r2);
    }
    o_color = vec4(mix(clamp(c.rgb, 0.0, 1.0), u_backdrop.rgb, u_backdrop.a), c.a);
}
)";

// The contrast needed is 12 percent of the brightest luma but at least 0.04, the floor applying
// below a luma of about 0.33. For a white-over-black horizontal edge, dir starts as (2, 0) and
// damp is 0.0625; the quotient 32 is clamped to 6 pixels, so near samples 1 pixel to each side and
// wide also 3. The damp term also keeps the division finite when one component of dir is 0.
const char* const kEdgeSmoothingFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_frame;
uniform vec2 u_texel;          // one pixel in texture coordinates
out vec4 o_color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texture(u_frame, v_uv).rgb;
    // The four diagonal neighbours: their luma spread tells whether this pixel sits on an edge.
    float nw = Luma(texture(u_frame, v_uv + vec2(-1.0, 1.0) * u_texel).rgb);
    float ne = Luma(texture(u_frame, v_uv + vec2(1.0, 1.0) * u_texel).rgb);
    float sw = Luma(texture(u_frame, v_uv + vec2(-1.0, -1.0) * u_texel).rgb);
    float se = Luma(texture(u_frame, v_uv + vec2(1.0, -1.0) * u_texel).rgb);
    float m = Luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) {
        o_color = vec4(centre, 1.0);  // flat: the toon bands and fog gradients stay as drawn
        return;
    }
    // Across the luma gradient is along the edge: sample there, shorter for steep edges.
    vec2 dir = vec2((nw + ne) - (sw + se), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + damp), -6.0, 6.0) * u_texel;
    vec3 near = 0.5 * (texture(u_frame, v_uv - dir * (1.0 / 6.0)).rgb + texture(u_frame, v_uv + dir * (1.0 / 6.0)).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(u_frame, v_uv - dir * 0.5).rgb + texture(u_frame, v_uv + dir * 0.5).rgb);
    // The wide blend may reach past the edge into something else: keep the near one then.
    float w = Luma(wide);
    o_color = vec4(w < lo || w > hi ? near : wide, 1.0);
}
)";

// Maps pixels to clip space, so x = 400 on an 800 wide screen lands at 0. The shape is flat and
// comes from a single vertex of each triangle, so all corners of a shape must carry equal values.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;    // screen pixels, origin bottom left
layout(location = 1) in vec2 a_uv;          // atlas (text)
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;       // pixels from the shape's centre (shapes)
layout(location = 4) in vec4 a_shape;       // half width, half height, radius / softness / blur, kind
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// KIND has to be defined, because GLSL ES does not read an unknown name in #if as 0. For kind 0
// with half size 50 by 20 and radius 10, the point (50, 0) gives q = (10, -10), d = 0 and coverage
// 0.5, so the edge is centred on the outline. In kind 1, fwidth keeps the soft edge about equally
// wide on screen at any text size. Kinds 1 and 2 need v_shape.z above 0, as smoothstep is
// undefined for equal edges; a kind 2 quad must also reach z pixels past the pill, or the fade is
// cut off.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec4 v_shape;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    float coverage;
#if KIND == 0
    // Rounded rectangle by its signed distance, anti-aliased over one pixel.
    float radius = v_shape.z;
    vec2 q = abs(v_local) - (v_shape.xy - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    coverage = clamp(0.5 - d, 0.0, 1.0);
#elif KIND == 1
    // Text from the distance atlas; v_shape.x grows the glyph and v_shape.z softens its edge
    // (the dark halo under light text).
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d), 1e-4) * 0.7 * v_shape.z;
    float edge = 0.5 - v_shape.x;
    coverage = smoothstep(edge - w, edge + w, d);
#elif KIND == 3
    // A rectangle with square corners: the distance to the nearer edge, no square root (it
    // differs from the true distance only at the corner pixel).
    vec2 q = abs(v_local) - v_shape.xy;
    coverage = clamp(0.5 - max(q.x, q.y), 0.0, 1.0);
#else
    // Soft shadow of a pill (half size xy, fully rounded ends), blurred over z pixels each way.
    float radius = min(v_shape.x, v_shape.y);
    vec2 q = abs(v_local) - (v_shape.xy - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    coverage = 1.0 - smoothstep(-v_shape.z, v_shape.z, d);
#endif
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

}  // namespace platform::shaders
