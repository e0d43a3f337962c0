// The gather passes over the pieces of a level lying dormant (far from play, so out of view) and
// draws them again once they wake: what a frame draws is the same as with nothing dozing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/Mathf.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Vicinity.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr float kFov = 60, kNear = 0.3f, kFar = 60;
constexpr int kWidth = 540, kHeight = 960;
const Quaternion kLookingDown = Quaternion::Euler({25, 0, 0});
const Vector3 kBehind{0, 6, -10};  // the camera from the character

// The character's play area: what the camera can show (its far plane's corners) plus the
// camera's distance from the character.
float Reach() {
    const float up = std::tan(kFov * 0.5f * Mathf::Deg2Rad), side = up * kWidth / kHeight;
    return kFar * std::sqrt(1 + up * up + side * side) + kBehind.magnitude();
}

RenderView ViewFrom(float z) { return MakeRenderView(Vector3{0, 0, z} + kBehind, kLookingDown, kFov, kNear, kFar, kWidth, kHeight); }

MeshRenderer* Mesh(Scene& s, Transform* parent, PrimitiveMesh kind, Vector3 local, Vector3 scale, Color color, bool shadow = false) {
    SceneObject* o = s.CreateObject("Mesh", parent);
    o->transform().setLocalPosition(local);
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = kind;
    r->color = color;
    r->castShadow = shadow;
    return r;
}

// A lane as a level lays it: one ground along all of it, and along it pieces of a few kinds
// (rows of shadow-casting balloons, blocks, a see-through gate, a character of several parts).
SceneObject* BuildLane(Scene& s, float length) {
    SceneObject* level = s.CreateObject("Level");
    Transform* l = &level->transform();
    Mesh(s, l, PrimitiveMesh::Cube, {0, -0.25f, length * 0.5f}, {8, 0.5f, length}, {0.56f, 0.86f, 0.62f, 1});
    for (float z = 10; z < length; z += 9) {
        const int kind = static_cast<int>(z) % 4;
        SceneObject* piece = s.CreateObject("Piece", l);
        piece->transform().setLocalPosition({(kind - 1.5f) * 1.8f, 0, z});
        Transform* p = &piece->transform();
        if (kind == 0) {
            for (int i = 0; i < 3; ++i)
                Mesh(s, p, PrimitiveMesh::Sphere, {i * 0.8f - 0.8f, 0.4f, 0}, Vector3::one() * 0.7f, {1, 0.36f, 0.42f, 1}, true);
        } else if (kind == 1) {
            Mesh(s, p, PrimitiveMesh::Cube, {0, 0.75f, 0}, Vector3::one() * 1.5f, {0.72f, 0.62f, 0.95f, 1});
        } else if (kind == 2) {
            Mesh(s, p, PrimitiveMesh::Cube, {0, 2, 0}, {3, 0.4f, 0.4f}, {1, 1, 1, 0.5f});
        } else {
            Mesh(s, p, PrimitiveMesh::Capsule, {0, 0.75f, 0}, {0.6f, 0.45f, 0.45f}, {0.95f, 0.35f, 0.3f, 1}, true);
            Mesh(s, p, PrimitiveMesh::Sphere, {0, 1.5f, 0}, Vector3::one() * 0.5f, {1, 0.8f, 0.65f, 1}, true);
            SceneObject* label = s.CreateObject("Count", p);
            label->transform().setLocalPosition({0, 2.3f, 0});
            label->AddComponent<Text>()->worldSpace = true;
        }
    }
    return level;
}

// Everything a frame draws, compared exactly (poses and colours bit for bit, in drawing order).
void ExpectSameFrame(const RenderQueue& got, const RenderQueue& want) {
    for (std::size_t slot = 0; slot < want.opaque.size(); ++slot) {
        ASSERT_EQ(got.opaque[slot].size(), want.opaque[slot].size()) << "solid slot " << slot;
        if (!want.opaque[slot].empty()) {
            EXPECT_EQ(std::memcmp(got.opaque[slot].data(), want.opaque[slot].data(), want.opaque[slot].size() * sizeof(MeshInstance)), 0);
        }
    }
    ASSERT_EQ(got.transparent.size(), want.transparent.size());
    for (std::size_t i = 0; i < want.transparent.size(); ++i) {
        ASSERT_EQ(got.transparent[i].instances.size(), want.transparent[i].instances.size());
        EXPECT_EQ(std::memcmp(got.transparent[i].instances.data(), want.transparent[i].instances.data(),
                              want.transparent[i].instances.size() * sizeof(MeshInstance)),
                  0);
    }
    ASSERT_EQ(got.shadows.size(), want.shadows.size());
    for (std::size_t i = 0; i < want.shadows.size(); ++i) {
        EXPECT_EQ(got.shadows[i].centre, want.shadows[i].centre);
        EXPECT_EQ(got.shadows[i].radius, want.shadows[i].radius);
        EXPECT_EQ(got.shadows[i].strength, want.shadows[i].strength);
    }
    EXPECT_EQ(got.effects.size(), want.effects.size());
}

std::size_t Drawn(const RenderQueue& q) {
    std::size_t n = 0;
    for (const auto& slot : q.opaque) n += slot.size();
    for (const MeshRun& run : q.transparent) n += run.instances.size();
    return n;
}

class DormantGather : public ::testing::Test {
protected:
    ~DormantGather() override { Vicinity::Clear(); }
    // A frame's moments: Update (where what came near wakes), LateUpdate (where play is set and
    // what it left far dozes off).
    void Frame(Scene& s, float playZ) {
        s.RunStartAndUpdate();
        Vicinity::Set({0, 0, playZ}, Reach());
        s.RunLateUpdate();
    }
};

TEST_F(DormantGather, ADormantPieceIsPassedOverAndDrawnAgainOnceItWakes) {
    Scene scene;
    SceneObject* level = scene.CreateObject("Level");
    Mesh(scene, &level->transform(), PrimitiveMesh::Cube, {0, 0.5f, 5}, Vector3::one(), Color::white());
    MeshRenderer* far = Mesh(scene, &level->transform(), PrimitiveMesh::Cube, {0, 0.5f, 400}, Vector3::one(), Color::white());
    scene.AddDormantUnits(*level);
    RenderQueue queue;

    Frame(scene, 0);
    ASSERT_EQ(scene.dormantUnitCount(), 1u);
    ASSERT_TRUE(far->dormant());
    queue.Collect(scene, ViewFrom(0));
    EXPECT_EQ(queue.dormantSkipped, 1u);
    EXPECT_EQ(Drawn(queue), 1u);

    // The camera goes to it before play does (a cut): still asleep, so still passed over.
    queue.Collect(scene, ViewFrom(390));
    EXPECT_EQ(Drawn(queue), 0u);

    // Play comes near: it wakes at the next frame's Update and is drawn where it stands (the
    // near one, left behind, dozes off in its turn).
    Frame(scene, 390);
    Frame(scene, 390);
    ASSERT_FALSE(far->dormant());
    queue.Collect(scene, ViewFrom(390));
    EXPECT_EQ(queue.dormantSkipped, 1u);
    ASSERT_EQ(queue.OpaqueCount(PrimitiveMesh::Cube), 1u);
    const MeshInstance& drawn = queue.opaque[RenderQueue::MeshSlot(PrimitiveMesh::Cube)][0];
    EXPECT_FLOAT_EQ(drawn.model[14], 400.0f);
}

// A count over a character in a dormant piece is passed over like its meshes, and drawn again
// once the piece wakes; screen UI in a dormant piece (a stick's pad) is drawn all the while.
TEST_F(DormantGather, WorldTextsInADormantPieceWaitWithItScreenUiDoesNot) {
    Font font;
    const std::string file = Font::FindFontFile();
    if (file.empty() || !font.Load(file)) GTEST_SKIP() << "no font installed";
    Canvas::SetScreenSize(kWidth, kHeight);
    Scene scene;
    SceneObject* level = scene.CreateObject("Level");
    SceneObject* piece = scene.CreateObject("Enemy", &level->transform());
    piece->transform().setPosition({0, 0, 400});
    SceneObject* count = scene.CreateObject("Count", &piece->transform());
    count->transform().setLocalPosition({0, 2, 0});
    auto* worldText = count->AddComponent<Text>();
    worldText->worldSpace = true;
    worldText->fontSize = 90;
    worldText->SetText("3");
    worldText->setColor({0.1f, 0.1f, 0.1f, 1});  // dark: one quad, no halo
    SceneObject* pad = scene.CreateObject("Pad", &piece->transform());
    pad->AddComponent<Canvas>();
    SceneObject* arrows = scene.CreateObject("Arrows", &pad->transform());
    arrows->AddComponent<RectLayout>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* screenText = arrows->AddComponent<Text>();
    screenText->SetText("<>");
    screenText->setColor({0.1f, 0.1f, 0.1f, 1});
    scene.AddDormantUnits(*level);
    UiRenderer ui;
    ui.SetFont(&font);
    const RenderView view = ViewFrom(390);

    Frame(scene, 390);
    ui.Build(scene, &view, kWidth, kHeight);
    const std::size_t awake = ui.vertices().size();
    ASSERT_EQ(awake, 4u * 3) << "the count's glyph and the pad's two";

    Frame(scene, 0);
    ASSERT_TRUE(worldText->dormant());
    ui.Build(scene, &view, kWidth, kHeight);  // the camera cut ahead of play: the count still waits
    EXPECT_EQ(ui.vertices().size(), 4u * 2);

    Frame(scene, 390);
    Frame(scene, 390);
    ASSERT_FALSE(worldText->dormant());
    ui.Build(scene, &view, kWidth, kHeight);
    EXPECT_EQ(ui.vertices().size(), awake);
    Canvas::SetScreenSize(1080, 1920);
}

// Play and the camera run down a lane three times as long as the camera sees: every frame draws
// exactly what the same lane draws with nothing dozing, while the pieces behind and ahead sleep.
TEST_F(DormantGather, AlongTheLaneEveryFrameDrawsWhatItWouldWithNothingDozing) {
    constexpr float kLength = 600;
    Scene dozing, awake;
    dozing.AddDormantUnits(*BuildLane(dozing, kLength));
    BuildLane(awake, kLength);
    RenderQueue got, want;
    std::size_t skipped = 0, mostDrawn = 0;
    for (float z = 0; z <= kLength; z += 0.75f) {
        SCOPED_TRACE(z);
        Frame(dozing, z);
        Frame(awake, z);
        const RenderView view = ViewFrom(z);
        got.Collect(dozing, view);
        want.Collect(awake, view);
        ExpectSameFrame(got, want);
        if (HasFatalFailure()) return;
        skipped += got.dormantSkipped;
        mostDrawn = std::max(mostDrawn, Drawn(want));
    }
    EXPECT_GT(skipped, 0u) << "nothing dozed: the test shows nothing";
    EXPECT_GT(dozing.unitsWoken(), 20u) << "pieces ahead must have woken as play came";
    EXPECT_GT(mostDrawn, 10u);
}

}  // namespace
