#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenFixture.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

using namespace platform;
using platform::testing::OffscreenRender;
using platform::testing::Rgb;

namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kWhite{1, 1, 1, 1};

bool Reddish(Rgb p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
int Difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

using WorldRendering = OffscreenRender;

TEST_F(WorldRendering, ARedCubeInTheMiddleShowsRedInTheMiddleOfAFullFrame) {
    Mesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, kRed);
    Draw();
    // Not one flat colour: the sky's gradient and the cube.
    double mean = 0, square = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        double lum = frame[i] + frame[i + 1] + frame[i + 2];
        mean += lum;
        square += lum * lum;
    }
    double n = frame.size() / 4.0;
    EXPECT_GT(square / n - (mean / n) * (mean / n), 100.0);
    EXPECT_TRUE(Reddish(At(kWidth / 2, kHeight / 2)));
    EXPECT_FALSE(Reddish(At(5, 5)));
    EXPECT_FALSE(Reddish(At(kWidth - 5, kHeight - 5)));
    EXPECT_FALSE(Reddish(At(kWidth / 2, kHeight / 2 + 60)));  // above the cube's top (it spans ~40 px)
}

TEST_F(WorldRendering, ChangingOneRenderersColourRecoloursThatObjectOnly) {
    MeshRenderer* left = Mesh("Left", PrimitiveMesh::Sphere, {-1.2f, 0, 0}, kWhite);
    MeshRenderer* right = Mesh("Right", PrimitiveMesh::Sphere, {1.2f, 0, 0}, kWhite);
    Draw();
    Rgb leftBefore = AtWorld({-1.2f, 0, 0}), rightBefore = AtWorld({1.2f, 0, 0});
    left->SetColor({0.1f, 0.3f, 1.0f, 1});
    Draw();
    Rgb leftAfter = AtWorld({-1.2f, 0, 0}), rightAfter = AtWorld({1.2f, 0, 0});
    EXPECT_GT(leftAfter.b, leftAfter.r + 60);
    EXPECT_GT(Difference(leftBefore, leftAfter), 100);
    EXPECT_EQ(Difference(rightBefore, rightAfter), 0);
    EXPECT_EQ(right->GetColor(), kWhite);
}

TEST_F(WorldRendering, IdenticalObjectsShareOneDrawWhateverTheirNumber) {
    struct Case {
        int cubes, spheres;
        int meshDraws;
    };
    int baseline = -1;
    for (Case c : {Case{1, 0, 1}, Case{40, 0, 1}, Case{300, 0, 1}, Case{300, 150, 2}}) {
        SCOPED_TRACE(std::to_string(c.cubes) + " cubes, " + std::to_string(c.spheres) + " spheres");
        Scene local;
        Scene::SetActive(&local);
        SceneObject* cam = local.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->transform().setPosition({0, 0, -30});
        cam->AddComponent<Camera>();
        for (int i = 0; i < c.cubes + c.spheres; ++i) {
            SceneObject* o = local.CreateObject("Thing");
            o->transform().setPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 0});
            o->transform().setLocalScale(Vector3::one() * 0.5f);
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = i < c.cubes ? PrimitiveMesh::Cube : PrimitiveMesh::Sphere;
            r->color = Color(0.2f + 0.001f * i, 0.5f, 0.8f, 1);  // every object its own colour
        }
        renderer_->Render(local, Camera::main());
        if (baseline < 0) baseline = renderer_->drawCalls() - c.meshDraws;  // the sky
        EXPECT_EQ(renderer_->drawCalls(), baseline + c.meshDraws);
        EXPECT_LE(renderer_->drawCalls(), 3);
        Scene::SetActive(&scene);
    }
}

TEST_F(WorldRendering, HiddenAndDisabledRenderersAreNotDrawn) {
    MeshRenderer* cube = Mesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, kRed);
    Draw();
    ASSERT_TRUE(Reddish(At(kWidth / 2, kHeight / 2)));
    cube->setEnabled(false);
    Draw();
    EXPECT_FALSE(Reddish(At(kWidth / 2, kHeight / 2)));
    cube->setEnabled(true);
    SceneObject* parent = scene.CreateObject("Parent");
    cube->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    Draw();
    EXPECT_FALSE(Reddish(At(kWidth / 2, kHeight / 2)));
}

TEST_F(WorldRendering, SeeThroughMeshesBlendWithWhatIsBehind) {
    Mesh("Back", PrimitiveMesh::Cube, {0, 0, 2}, {0.1f, 0.2f, 1.0f, 1}, {3, 3, 1});
    MeshRenderer* front = Mesh("Front", PrimitiveMesh::Cube, {0, 0, 0}, {1, 0.1f, 0.1f, 1});
    Draw();
    Rgb solid = At(kWidth / 2, kHeight / 2);
    front->color.a = 0.5f;
    Draw();
    Rgb half = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(half.r, solid.r - 40);
    EXPECT_GT(half.b, solid.b + 40);
}

TEST_F(WorldRendering, ABallCastsOneSoftShadowOnTheGroundBelow) {
    camera->transform().setPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    Mesh("Ground", PrimitiveMesh::Cube, {0, -0.5f, 0}, {0.6f, 0.9f, 0.6f, 1}, {20, 1, 20});
    MeshRenderer* ball = Mesh("Ball", PrimitiveMesh::Sphere, {0, 1.5f, 0}, kRed);
    Vector3 under{0, 0, 0};
    Draw();
    Rgb lit = AtWorld(under);
    ball->castShadow = true;
    Draw();
    Rgb shaded = AtWorld(under);
    EXPECT_LT(shaded.sum(), lit.sum() - 60);
    Rgb farAway = AtWorld({2, 0, 1});
    EXPECT_LE(Difference(farAway, lit), 6);

    // A second caster over the same spot must not make the shadow darker: blobs don't stack.
    MeshRenderer* higher = Mesh("Higher", PrimitiveMesh::Sphere, {0, 2.6f, 0}, kRed);
    higher->castShadow = true;
    Draw();
    EXPECT_LE(Difference(AtWorld(under), shaded), 6);
    // Shadows are gathered in the frame's alpha: it must be opaque again afterwards (a screenshot
    // with see-through pixels shows the desktop behind it).
    int seeThrough = 0;
    for (std::size_t i = 3; i < frame.size(); i += 4) seeThrough += frame[i] != 255;
    EXPECT_EQ(seeThrough, 0);
}

// A blob wide on screen is drawn from other corners than the small ones (and from its own part of
// the blobs' list): it must still be round, and blobs beside and inside it must stay where they are
// and not stack with it.
TEST_F(WorldRendering, AWideShadowIsRoundAndSmallOnesBesideAndInsideItStayTheirOwn) {
    camera->transform().setPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    Mesh("Ground", PrimitiveMesh::Cube, {0, -0.5f, 0}, {0.6f, 0.9f, 0.6f, 1}, {20, 1, 20});
    // A long thin rod: a blob 2 units across its centre that the rod itself hardly hides.
    MeshRenderer* rod = Mesh("Rod", PrimitiveMesh::Cube, {0, 1.0f, 0}, kRed, {4, 0.05f, 0.05f});
    MeshRenderer* beside = Mesh("Beside", PrimitiveMesh::Sphere, {-1.5f, 1.0f, 2.8f}, kRed, {0.4f, 0.4f, 0.4f});
    MeshRenderer* inside = Mesh("Inside", PrimitiveMesh::Sphere, {0.9f, 0.4f, -0.9f}, kRed, {0.3f, 0.3f, 0.3f});
    Draw();
    const std::vector<unsigned char> lit = frame;
    auto darkness = [&](const std::vector<unsigned char>& unshaded, Vector3 p) {
        const std::vector<unsigned char> shaded = frame;
        frame = unshaded;
        Rgb before = AtWorld(p);
        frame = shaded;
        return before.sum() - AtWorld(p).sum();
    };
    const float radius = 2.1f;  // half the rod's length, a little grown for its height
    const float pixels = camera->WorldToScreenPoint({radius, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x;
    ASSERT_GE(pixels, 64) << "wide enough on screen to be drawn as the wide kind";

    rod->castShadow = true;
    Draw();
    const std::vector<unsigned char> rodOnly = frame;
    for (float at : {0.45f, 0.7f, 0.85f}) {
        int least = 1000, most = -1000;
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * Mathf::PI / 8 + 0.1f;
            const Vector3 p{std::cos(a) * radius * at, 0, std::sin(a) * radius * at};
            if (std::fabs(p.z - 1.2f) < 0.2f) continue;  // the ground the rod hides from the eye
            const int d = darkness(lit, p);
            least = std::min(least, d);
            most = std::max(most, d);
        }
        SCOPED_TRACE(at);
        EXPECT_GT(least, 12) << "shaded all round";
        EXPECT_LE(most - least, 8) << "the same all round";
    }
    EXPECT_LE(std::abs(darkness(lit, {0, 0, 2.5f})), 3) << "nothing past its edge";

    beside->castShadow = true;
    inside->castShadow = true;
    Draw();
    EXPECT_GT(darkness(rodOnly, {-1.5f, 0, 2.8f}), 60) << "the small blob beside is under its own caster";
    // The wide blob is where it was all round, away from the small one on it (the wide one
    // then takes the care against stacking only around that one).
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 8 + 0.1f;
        for (float at : {0.3f, 0.6f, 0.85f}) {
            const Vector3 p{std::cos(a) * radius * at, 0, std::sin(a) * radius * at};
            if (std::fabs(p.z - 1.2f) < 0.2f || (p - Vector3{0.9f, 0, -0.9f}).magnitude() < 0.6f) continue;
            EXPECT_LE(std::abs(darkness(rodOnly, p)), 3) << "the wide blob changed at " << p.x << "," << p.z;
        }
    }
    // Within the small blob's square but past its round edge, only the wide one shades.
    for (float dx : {-0.13f, 0.13f})
        for (float dz : {-0.13f, 0.13f})
            EXPECT_LE(std::abs(darkness(rodOnly, {0.9f + dx, 0, -0.9f + dz})), 3) << "by the small blob's corner " << dx << "," << dz;
    EXPECT_LE(std::abs(darkness(rodOnly, {-0.9f, 0, 2.45f})), 3) << "and only there";
    // Inside the wide blob the darker of the two shows, not both: the small one alone is darker there.
    const std::vector<unsigned char> all = frame;
    rod->castShadow = false;
    Draw();
    const std::vector<unsigned char> smallOnly = frame;
    frame = all;
    EXPECT_LE(std::abs(darkness(smallOnly, {0.9f, 0, -0.9f})), 6) << "blobs do not stack";
}

// A blob that overlaps none is mixed in in one pass, the others with the care against stacking:
// along a row where each overlaps only its neighbours, no two may stack, and a lone blob must
// shade as it does when a fainter one overlaps it.
TEST_F(WorldRendering, BlobsInARowDoNotStackAndALoneOneShadesAsAnOverlappedOne) {
    camera->transform().setPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    Mesh("Ground", PrimitiveMesh::Cube, {0, -0.5f, 0}, {0.6f, 0.9f, 0.6f, 1}, {20, 1, 20});
    std::vector<MeshRenderer*> row;
    for (float x : {-0.5f, 0.0f, 0.5f}) row.push_back(Mesh("Ball", PrimitiveMesh::Sphere, {x, 1.0f, 0}, kRed, {0.6f, 0.6f, 0.6f}));
    auto shadeWith = [&](std::initializer_list<int> casting, Vector3 at) {
        for (std::size_t i = 0; i < row.size(); ++i) row[i]->castShadow = false;
        Draw();
        const int lit = AtWorld(at).sum();
        for (int i : casting) row[static_cast<std::size_t>(i)]->castShadow = true;
        Draw();
        return lit - AtWorld(at).sum();
    };
    // Between the middle ball and the last: both blobs reach there about equally.
    const Vector3 between{0.25f, 0, 0};
    const int middle = shadeWith({1}, between), last = shadeWith({2}, between);
    ASSERT_GT(std::min(middle, last), 10) << "both blobs reach between them";
    EXPECT_LE(std::abs(shadeWith({0, 1, 2}, between) - std::max(middle, last)), 4) << "the darker one shows, not both";

    // The first ball alone, then with a higher, fainter caster over it.
    const Vector3 under{-0.5f, 0, 0};
    const int alone = shadeWith({0}, under);
    MeshRenderer* faint = Mesh("Faint", PrimitiveMesh::Sphere, {-0.5f, 5.0f, 0.3f}, kRed, {0.3f, 0.3f, 0.3f});
    faint->castShadow = true;
    const int overlapped = shadeWith({0}, under);
    faint->castShadow = false;
    EXPECT_GT(alone, 60);
    EXPECT_LE(std::abs(overlapped - alone), 3);
}

TEST_F(WorldRendering, EdgeSmoothingSoftensOutlinesAndLeavesFlatAreasAlone) {
    Mesh("Ball", PrimitiveMesh::Sphere, {0, 0, 0}, kRed, Vector3::one() * 3);
    Draw();
    std::vector<unsigned char> sharp = frame;
    RendererOptions options;
    options.smoothEdges = true;
    Renderer smoothing(options);
    ASSERT_TRUE(smoothing.Init());
    smoothing.Render(scene, Camera::main());
    frame = ReadFramePixels(kWidth, kHeight);
    ASSERT_EQ(frame.size(), sharp.size());
    auto differs = [&](int x, int y) {
        std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return std::abs(frame[i] - sharp[i]) + std::abs(frame[i + 1] - sharp[i + 1]) + std::abs(frame[i + 2] - sharp[i + 2]);
    };
    // Inside the ball and out in the sky nothing changes...
    EXPECT_LE(differs(kWidth / 2, kHeight / 2), 3);
    EXPECT_LE(differs(5, kHeight - 5), 3);
    // ...while along the outline, somewhere on the way round, the steps are blended.
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    float radius = camera->WorldToScreenPoint({1.5f, 0, 0}).x - centre.x;
    int softened = 0;
    for (int a = 0; a < 360; a += 3) {
        float t = a * Mathf::Deg2Rad;
        int x = static_cast<int>(centre.x + std::cos(t) * radius), y = static_cast<int>(centre.y + std::sin(t) * radius);
        for (int dx = -1; dx <= 1; ++dx) softened = std::max(softened, differs(x + dx, y));
    }
    EXPECT_GT(softened, 30);
    frame = sharp;
}

TEST_F(WorldRendering, LinesAndParticlesDrawWhereTheyAre) {
    SceneObject* rope = scene.CreateObject("Rope");
    auto* line = rope->AddComponent<LineRenderer>();
    line->positions = {{-1.2f, 1, 0}, {1.2f, 1, 0}};
    line->width = 0.3f;
    line->color = kRed;
    Draw();
    EXPECT_TRUE(Reddish(AtWorld({-1, 1, 0})));
    EXPECT_TRUE(Reddish(AtWorld({1.1f, 1, 0})));
    EXPECT_FALSE(Reddish(AtWorld({0, 1.6f, 0})));
    EXPECT_FALSE(Reddish(AtWorld({1.6f, 1, 0})));

    // Local space: the same points move with the object.
    line->useWorldSpace = false;
    rope->transform().setPosition({0, -2, 0});
    Draw();
    EXPECT_TRUE(Reddish(AtWorld({0, -1, 0})));
    EXPECT_FALSE(Reddish(AtWorld({0, 1, 0})));

    rope->SetActive(false);
    SceneObject* burst = scene.CreateObject("Burst");
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->count = 40;
    particles->speed = {0, 0};
    particles->size = {0.8f, 0.8f};
    particles->startColor = particles->endColor = kRed;
    particles->destroyOnFinish = false;
    particles->Play();
    ASSERT_FALSE(particles->particles().empty());
    particles->startColor = particles->endColor = kRed.WithAlpha(0.6f);
    Draw();
    EXPECT_TRUE(Reddish(AtWorld(particles->particles().front().position)));
    EXPECT_FALSE(Reddish(AtWorld({1.5f, 2.5f, 0})));
    // See-through particles blend into the picture, not into its alpha: the frame stays opaque
    // (a see-through window or a washed-out screenshot otherwise).
    for (std::size_t i = 3; i < frame.size(); i += 4) ASSERT_EQ(frame[i], 255) << "pixel " << i / 4;
}

TEST_F(WorldRendering, DepthTextureIsRenderedOnlyWhenTheCameraAsksForIt) {
    Mesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, kRed);
    Draw();
    int plain = renderer_->drawCalls();
    camera->depthTextureMode = DepthTextureMode::Depth;
    Draw();
    EXPECT_NE(renderer_->depthTexture(), 0u);
    EXPECT_EQ(renderer_->drawCalls(), plain + 1);  // one more pass over the one cube batch
    EXPECT_TRUE(Reddish(At(kWidth / 2, kHeight / 2)));  // and the frame itself is unchanged
}

TEST_F(WorldRendering, WithoutACameraOnlyTheSkyAndTheUiAreDrawn) {
    Mesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, kRed);
    renderer_->Render(scene, nullptr);
    frame = ReadFramePixels(kWidth, kHeight);
    EXPECT_FALSE(Reddish(At(kWidth / 2, kHeight / 2)));
    EXPECT_EQ(renderer_->drawCalls(), 1);
}

}  // namespace
