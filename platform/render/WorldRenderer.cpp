#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/Mathf.h"
#include "platform/render/Light.h"
#include "platform/render/Shaders.h"

namespace platform {

namespace {
// A vertex array over one buffer of vertices whose attributes 0, 1 and 2 are three, three and
// four floats at the given offsets, drawn through an index buffer of its own (left bound).
void MakeIndexedArray(GLuint& vao, GLuint& vertices, GLuint& indices, GLsizei stride, const std::size_t (&offsets)[3]) {
    constexpr GLint kSizes[3] = {3, 3, 4};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, kSizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[a]));
    }
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

// The sun when the scene has no Light: from above, a little from the front left.
const Vector3 kDefaultSun = Vector3{0.35f, -1.0f, 0.55f}.normalized();

void SetVec3(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void SetColor3(GLint loc, Color c, float k = 1) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }
void SetColor4(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// A colour with the backdrop laid over it (blending is linear, so mixing a source colour before
// it is blended gives the same frame as laying the backdrop over afterwards).
Color UnderBackdrop(Color c, Color backdrop) {
    return {c.r + (backdrop.r - c.r) * backdrop.a, c.g + (backdrop.g - c.g) * backdrop.a,
            c.b + (backdrop.b - c.b) * backdrop.a, c.a};
}

// A blob's corners, -1..1 across it: a square (two triangles) for blobs small on screen, and
// after it an octagon whose sides touch the blob's round edge (six triangles), for big ones. The
// square's corners outside the round edge change no pixel, yet a big blob's cost is those pixels:
// the octagon leaves out 17 % of them for four more triangles.
constexpr int kSquareCorners = 6, kOctagonCorners = 18;
// A blob this many pixels across from its centre, or more, is drawn as the octagon.
constexpr float kOctagonFromPixels = 64.0f;

std::array<float, 2 * (kSquareCorners + kOctagonCorners)> BlobCorners() {
    std::array<float, 2 * (kSquareCorners + kOctagonCorners)> c{-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    const float out = 1.0f / std::cos(Mathf::PI / 8);  // the corners' reach, the sides at 1
    auto corner = [out](int i, int axis) {
        const float a = Mathf::PI / 8 + static_cast<float>(i) * Mathf::PI / 4;
        return out * (axis == 0 ? std::cos(a) : std::sin(a));
    };
    std::size_t k = 2 * kSquareCorners;
    for (int i = 1; i <= 6; ++i)  // a fan from corner 0
        for (int v : {0, i, i + 1}) {
            c[k++] = corner(v, 0);
            c[k++] = corner(v, 1);
        }
    return c;
}

// Blobs no other blob's square overlaps on screen need no care against stacking: one pass
// mixes each in. Their squares' screen rectangles, a pixel wider for rasterising; a blob with a
// corner behind the eye counts as overlapping everything. Past a few hundred blobs all are
// treated as overlapping, so the check stays cheap. For an overlapping blob whose overlaps
// all lie in a rectangle under half its own (a wide blob with a few small ones on it), `cores`
// holds that rectangle: only there does it need the care; elsewhere no other blob reaches.
void MarkOverlapping(const std::vector<BlobShadow>& blobs, const RenderView& view, std::vector<char>& overlapping,
                     std::vector<std::array<float, 4>>& cores) {
    constexpr std::size_t kMostChecked = 256;
    overlapping.assign(blobs.size(), blobs.size() > kMostChecked);
    cores.assign(blobs.size(), {0, 0, -1, -1});
    if (blobs.size() > kMostChecked) return;
    struct Box {
        float x0, y0, x1, y1;
        bool whole;
    };
    std::array<Box, kMostChecked> boxes;
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const BlobShadow& b = blobs[i];
        Box box{1e30f, 1e30f, -1e30f, -1e30f, true};
        for (float dx : {-b.radius, b.radius})
            for (float dz : {-b.radius, b.radius}) {
                Vector3 screen;
                if (!view.WorldToScreen(b.centre + Vector3{dx, 0, dz}, screen) || !std::isfinite(screen.x) || !std::isfinite(screen.y)) {
                    box.whole = false;
                    continue;
                }
                box = {std::min(box.x0, screen.x - 1), std::min(box.y0, screen.y - 1), std::max(box.x1, screen.x + 1),
                       std::max(box.y1, screen.y + 1), box.whole};
            }
        boxes[i] = box;
    }
    // A blob reaching behind the eye may cover any pixel: then all take the care, none is split.
    if (std::any_of(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(blobs.size()), [](const Box& b) { return !b.whole; })) {
        overlapping.assign(blobs.size(), true);
        return;
    }
    auto grow = [](std::array<float, 4>& core, const Box& a, const Box& b) {
        core = {std::min(core[0], std::max(a.x0, b.x0)), std::min(core[1], std::max(a.y0, b.y0)),
                std::max(core[2], std::min(a.x1, b.x1)), std::max(core[3], std::min(a.y1, b.y1))};
    };
    for (std::array<float, 4>& core : cores) core = {1e30f, 1e30f, -1e30f, -1e30f};
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        for (std::size_t j = i + 1; j < blobs.size(); ++j) {  // all of them: j may overlap i only
            if (boxes[i].x0 <= boxes[j].x1 && boxes[j].x0 <= boxes[i].x1 && boxes[i].y0 <= boxes[j].y1 && boxes[j].y0 <= boxes[i].y1) {
                overlapping[i] = overlapping[j] = true;
                grow(cores[i], boxes[i], boxes[j]);
                grow(cores[j], boxes[i], boxes[j]);
            }
        }
    }
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const Box& b = boxes[i];
        std::array<float, 4>& core = cores[i];
        const float area = (b.x1 - b.x0) * (b.y1 - b.y0), coreArea = (core[2] - core[0]) * (core[3] - core[1]);
        if (!overlapping[i] || !(coreArea < 0.5f * area)) core = {0, 0, -1, -1};
    }
}

bool IsFlat(std::size_t slot) {
    auto mesh = static_cast<PrimitiveMesh>(slot / kMeshDetailLevels);
    return mesh == PrimitiveMesh::Cube || mesh == PrimitiveMesh::Plane;
}

}  // namespace

WorldRenderer::~WorldRenderer() {
    if (!instanceBuffer_) return;  // never initialised: no GL objects (maybe no context either)
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    GLuint buffers[] = {instanceBuffer_, blobCornerBuffer_, blobInstanceBuffer_, effectBuffer_, effectIndexBuffer_,
                        placedBuffer_, placedIndexBuffer_};
    glDeleteBuffers(7, buffers);
    GLuint vaos[] = {blobVao_, effectVao_, emptyVao_, placedVao_};
    glDeleteVertexArrays(4, vaos);
    if (depthFramebuffer_) glDeleteFramebuffers(1, &depthFramebuffer_);
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
}

bool WorldRenderer::Init() {
    const std::string flatVertex = shaders::WithDefine(shaders::kMeshVertex, "FLAT_FACES");
    const std::string flatFragment = shaders::WithDefine(shaders::kMeshFragment, "FLAT_FACES");
    const std::string placedVertex = shaders::WithDefine(shaders::kMeshVertex, "PLACED");
    const std::string placedFlatVertex = shaders::WithDefine(flatVertex.c_str(), "PLACED");
    if (!meshProgram_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) ||
        !flatMeshProgram_.Build("flat mesh", flatVertex.c_str(), flatFragment.c_str()) ||
        !placedProgram_.Build("placed mesh", placedVertex.c_str(), shaders::kMeshFragment) ||
        !placedFlatProgram_.Build("placed flat mesh", placedFlatVertex.c_str(), flatFragment.c_str()) ||
        !depthProgram_.Build("depth", shaders::kMeshVertex, shaders::kDepthFragment) ||
        !blobProgram_.Build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment) ||
        !gradientProgram_.Build("gradient", shaders::kFullScreenVertex, shaders::kGradientFragment) ||
        !effectProgram_.Build("effect", shaders::kEffectVertex, shaders::kEffectFragment))
        return false;

    glGenBuffers(1, &instanceBuffer_);
    for (int i = 0; i < static_cast<int>(meshes_.size()); ++i) {
        const MeshData& data = DrawnMeshData(static_cast<PrimitiveMesh>(i / kMeshDetailLevels), i % kMeshDetailLevels);
        GpuMesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Per-instance model matrix columns and colour.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (int col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(2 + col);
            glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(offsetof(MeshInstance, model) + col * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + col, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, color)));
        glVertexAttribDivisor(6, 1);
    }

    const auto corners = BlobCorners();
    glGenVertexArrays(1, &blobVao_);
    glBindVertexArray(blobVao_);
    glGenBuffers(1, &blobCornerBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, blobCornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &blobInstanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, blobInstanceBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), reinterpret_cast<void*>(offsetof(BlobShadow, centre)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), reinterpret_cast<void*>(offsetof(BlobShadow, strength)));
    glVertexAttribDivisor(2, 1);

    MakeIndexedArray(effectVao_, effectBuffer_, effectIndexBuffer_, sizeof(EffectVertex),
                     {offsetof(EffectVertex, position), offsetof(EffectVertex, u), offsetof(EffectVertex, color)});
    MakeIndexedArray(placedVao_, placedBuffer_, placedIndexBuffer_, sizeof(PlacedVertex),
                     {offsetof(PlacedVertex, world), offsetof(PlacedVertex, normal), offsetof(PlacedVertex, color)});

    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    frameHasAlpha_ = alphaBits > 0;
    return true;
}

static_assert(offsetof(BlobShadow, radius) == offsetof(BlobShadow, centre) + 3 * sizeof(float),
              "blob centre and radius are read as one vec4");

void WorldRenderer::DrawSky(const WorldLook& look, Color backdrop) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawGradient(look, 0.0f, backdrop);
}

void WorldRenderer::DrawGradient(const WorldLook& look, float depth, Color backdrop) {
    gradientProgram_.Use();
    SetColor4(gradientProgram_.Uniform("u_bottom"), UnderBackdrop(look.skyHorizon, backdrop));
    SetColor4(gradientProgram_.Uniform("u_top"), UnderBackdrop(look.skyTop, backdrop));
    glUniform1f(gradientProgram_.Uniform("u_depth"), depth);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void WorldRenderer::DrawInstances(const GpuMesh& mesh, const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(instances.size()));
    ++drawCalls_;
}

void WorldRenderer::DrawPlaced(const RenderQueue& queue, bool flat) {
    placed_.Clear();
    // In the queue's order, as the instanced draws went: depth ties resolve the same way.
    for (std::size_t i = 0; i < meshes_.size(); ++i)
        if (IsFlat(i) == flat && !queue.opaque[i].empty())
            placed_.Add(DrawnMeshData(static_cast<PrimitiveMesh>(i / kMeshDetailLevels), static_cast<int>(i % kMeshDetailLevels)),
                        queue.opaque[i]);
    if (placed_.indices.empty()) return;
    glBindVertexArray(placedVao_);
    glBindBuffer(GL_ARRAY_BUFFER, placedBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placed_.vertices.size() * sizeof(PlacedVertex)),
                 placed_.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(placed_.indices.size() * sizeof(std::uint32_t)),
                 placed_.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(placed_.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void WorldRenderer::DrawQueue(const RenderQueue& queue, const RenderView& view, const Light* light, const WorldLook& look,
                              Color backdrop) {
    glViewport(0, 0, view.width, view.height);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Primitives are wound counter-clockwise in world space; the view's z mirror makes them clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    // Round things before the flat ones: the big ground blocks come last, so the depth test
    // skips the ground behind everything standing on it instead of shading it twice.
    for (bool flat : {false, true}) {
        UseMeshProgram(flat ? placedFlatProgram_ : placedProgram_, view, light, look, backdrop);
        DrawPlaced(queue, flat);
    }

    // The sky where no solid is: at the far plane, behind everything already drawn.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawGradient(look, 1.0f, backdrop);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);

    DrawShadows(queue, view, look, backdrop);

    if (!queue.transparent.empty()) {
        UseMeshProgram(meshProgram_, view, light, look, backdrop);  // one program for runs of any primitive
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // the frame stays opaque
        glDepthMask(GL_FALSE);
        for (const MeshRun& run : queue.transparent) DrawInstances(meshes_[RenderQueue::MeshSlot(run.mesh)], run.instances);
        glDepthMask(GL_TRUE);
    }
    DrawEffects(queue, view, backdrop);

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void WorldRenderer::UseMeshProgram(const GlProgram& program, const RenderView& view, const Light* light,
                                   const WorldLook& look, Color backdrop) {
    program.Use();
    glUniformMatrix4fv(program.Uniform("u_viewProj"), 1, GL_FALSE, view.viewProjection.m);
    Vector3 sun = light ? light->direction() : kDefaultSun;
    if (sun.sqrMagnitude() == 0) sun = kDefaultSun;
    SetVec3(program.Uniform("u_lightDir"), sun);
    SetColor3(program.Uniform("u_lightColor"), light ? light->color : Light::kDefaultColor, light ? light->intensity : 1.0f);
    SetColor3(program.Uniform("u_ambientSky"), light ? light->ambientSky : Light::kDefaultAmbientSky);
    SetColor3(program.Uniform("u_ambientGround"), light ? light->ambientGround : Light::kDefaultAmbientGround);
    SetVec3(program.Uniform("u_eye"), view.eye);
    SetColor3(program.Uniform("u_fogColor"), look.skyHorizon);
    glUniform2f(program.Uniform("u_fogRange"), look.fogStart, look.fogEnd);
    SetColor4(program.Uniform("u_backdrop"), backdrop);
}

void WorldRenderer::DrawShadows(const RenderQueue& queue, const RenderView& view, const WorldLook& look, Color backdrop) {
    if (queue.shadows.empty()) return;
    // Lone blobs first, then those overlapping others; in each, the small on screen first, then
    // the big ones; last the big ones that overlap others only in a small part of them (split).
    // A pixel comes out the same whichever of the blobs over it is drawn first.
    MarkOverlapping(queue.shadows, view, blobOverlaps_, blobCores_);
    blobs_.clear();
    splitCores_.clear();
    std::size_t counts[2][2] = {};  // [overlapping][big]
    for (int group = 0; group < 5; ++group)
        for (std::size_t i = 0; i < queue.shadows.size(); ++i) {
            const BlobShadow& b = queue.shadows[i];
            const float depth = Vector3::Dot(b.centre - view.eye, view.forward);
            const bool big = depth <= b.radius || b.radius * view.PixelsPerUnitAt(depth) >= kOctagonFromPixels;
            const bool overlapping = blobOverlaps_[i] != 0, split = big && blobCores_[i][2] >= blobCores_[i][0];
            const int in = split ? 4 : (overlapping ? 2 : 0) + (big ? 1 : 0);
            if (in != group) continue;
            blobs_.push_back(b);
            if (split)
                splitCores_.push_back(blobCores_[i]);
            else
                ++counts[overlapping][big];
        }
    const std::size_t lone = counts[0][0] + counts[0][1], splitFrom = blobs_.size() - splitCores_.size();

    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_BLEND);
    blobProgram_.Use();
    glUniformMatrix4fv(blobProgram_.Uniform("u_viewProj"), 1, GL_FALSE, view.viewProjection.m);
    SetColor3(blobProgram_.Uniform("u_tint"), UnderBackdrop(look.shadowTint, backdrop));
    glBindBuffer(GL_ARRAY_BUFFER, blobInstanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs_.size() * sizeof(BlobShadow)), blobs_.data(), GL_STREAM_DRAW);
    glBindVertexArray(blobVao_);
    // A split blob's rectangle where others may reach it (whole pixels, rounded outward).
    auto coreOf = [&view](const std::array<float, 4>& c) {
        const int x0 = std::clamp(static_cast<int>(std::floor(c[0])), 0, view.width);
        const int y0 = std::clamp(static_cast<int>(std::floor(c[1])), 0, view.height);
        const int x1 = std::clamp(static_cast<int>(std::ceil(c[2])), x0, view.width);
        const int y1 = std::clamp(static_cast<int>(std::ceil(c[3])), y0, view.height);
        return std::array<int, 4>{x0, y0, x1, y1};
    };
    // Mixed in by its darkness, in one pass; the frame's alpha stays as it is. Without alpha in
    // the frame the overlapping ones are drawn so too (overlaps stack).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUniform1f(blobProgram_.Uniform("u_tintPass"), 2.0f);
    DrawBlobs(0, counts[0][0], counts[0][1]);
    if (!frameHasAlpha_) DrawBlobs(lone, counts[1][0], counts[1][1] + splitCores_.size());
    if (frameHasAlpha_ && !splitCores_.empty()) {
        // A split blob alone is in one pass too, everywhere but its core: the four strips around it.
        glEnable(GL_SCISSOR_TEST);
        for (std::size_t k = 0; k < splitCores_.size(); ++k) {
            const auto [x0, y0, x1, y1] = coreOf(splitCores_[k]);
            const int strips[4][4] = {{0, 0, view.width, y0}, {0, y1, view.width, view.height - y1}, {0, y0, x0, y1 - y0},
                                      {x1, y0, view.width - x1, y1 - y0}};
            for (const auto& r : strips)
                if (r[2] > 0 && r[3] > 0) {
                    glScissor(r[0], r[1], r[2], r[3]);
                    DrawBlobs(splitFrom + k, 0, 1);
                }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    if (frameHasAlpha_ && lone < blobs_.size()) {
        // Overlapping blobs must not stack darker, and only the blobs' own quads are touched
        // (no full-screen pass): the opaque frame's alpha is 1 everywhere. First keep, per pixel,
        // the smallest 1 - strength in alpha (MIN blending); then draw the same quads in the tint,
        // mixed in by 1 - alpha, and put alpha back to 1. A pixel under two blobs is darkened once:
        // the first quad there restores its alpha, so the second mixes in nothing. A split blob
        // takes part only within its core.
        auto overlapping = [&] {
            DrawBlobs(lone, counts[1][0], counts[1][1]);
            if (splitCores_.empty()) return;
            glEnable(GL_SCISSOR_TEST);
            for (std::size_t k = 0; k < splitCores_.size(); ++k) {
                const auto [x0, y0, x1, y1] = coreOf(splitCores_[k]);
                if (x1 <= x0 || y1 <= y0) continue;
                glScissor(x0, y0, x1 - x0, y1 - y0);
                DrawBlobs(splitFrom + k, 0, 1);
            }
            glDisable(GL_SCISSOR_TEST);
        };
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glBlendEquation(GL_MIN);
        glUniform1f(blobProgram_.Uniform("u_tintPass"), 0.0f);
        overlapping();
        glBlendEquation(GL_FUNC_ADD);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
        glUniform1f(blobProgram_.Uniform("u_tintPass"), 1.0f);
        overlapping();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void WorldRenderer::DrawBlobs(std::size_t first, std::size_t small, std::size_t large) {
    // GL ES 3.0 has no first instance: each draw reads the instance buffer from its own blobs on.
    auto instancesFrom = [](std::size_t from) {
        const std::size_t at = from * sizeof(BlobShadow);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), reinterpret_cast<void*>(at + offsetof(BlobShadow, centre)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), reinterpret_cast<void*>(at + offsetof(BlobShadow, strength)));
    };
    if (small > 0) {
        instancesFrom(first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, kSquareCorners, static_cast<GLsizei>(small));
        ++drawCalls_;
    }
    if (large > 0) {
        instancesFrom(first + small);
        glDrawArraysInstanced(GL_TRIANGLES, kSquareCorners, kOctagonCorners, static_cast<GLsizei>(large));
        ++drawCalls_;
    }
}

void WorldRenderer::DrawEffects(const RenderQueue& queue, const RenderView& view, Color backdrop) {
    if (queue.effects.empty()) return;
    std::size_t quads = queue.effects.size();
    glBindVertexArray(effectVao_);
    EnsureQuadIndices(effectIndexBuffer_, quads, effectIndexCapacity_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    static_assert(sizeof(EffectQuad) >= 4 * sizeof(EffectVertex));
    // The quads hold their corners first; copy them out tightly.
    std::vector<EffectVertex>& vertices = effectVertices_;
    vertices.clear();
    for (const EffectQuad& q : queue.effects) vertices.insert(vertices.end(), std::begin(q.corners), std::end(q.corners));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    effectProgram_.Use();
    glUniformMatrix4fv(effectProgram_.Uniform("u_viewProj"), 1, GL_FALSE, view.viewProjection.m);
    SetColor4(effectProgram_.Uniform("u_backdrop"), backdrop);  // after the particles' shading, which is not linear
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void WorldRenderer::DrawDepthTexture(const RenderQueue& queue, const RenderView& view) {
    if (!depthFramebuffer_) {
        glGenFramebuffers(1, &depthFramebuffer_);
        glGenTextures(1, &depthTexture_);
    }
    if (depthWidth_ != view.width || depthHeight_ != view.height) {
        glBindTexture(GL_TEXTURE_2D, depthTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, view.width, view.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        depthWidth_ = view.width;
        depthHeight_ = view.height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer_);
    glViewport(0, 0, view.width, view.height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    depthProgram_.Use();
    glUniformMatrix4fv(depthProgram_.Uniform("u_viewProj"), 1, GL_FALSE, view.viewProjection.m);
    for (std::size_t i = 0; i < meshes_.size(); ++i) DrawInstances(meshes_[i], queue.opaque[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_CULL_FACE);
}

}  // namespace platform
