/*
 * Checks two canvas effects in a scene stepped by hand: a view that shows the live particles of a
 * system as child images, and a pulse that swings an object's scale. Each test builds an object,
 * sets its fields before FinishBuild, then calls Frame with a chosen length and reads the result.
 * The clock and the active scene are global, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "ui/PulseScale.h"
#include "ui/UiParticles.h"

using Code::UIUtils::PulseScale;
using Code::UIUtils::UiParticles;

namespace {

class CanvasEffects : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Time::Reset();
    }
    void Frame(float dt) {
        platform::Time::BeginFrame(dt);
        scene.RunStartAndUpdate();
        scene.RunLateUpdate();
        // Objects destroyed during the frame are removed here, so the checks after a frame do not
        // see them.
        scene.FlushDestroyed();
    }
    platform::Scene scene;
};

TEST_F(CanvasEffects, EachLiveParticleIsAPieceAtItsOffsetSizeAndColour) {
    platform::SceneObject* o = scene.CreateForBuild("Sparkle", nullptr);
    o->transform().setPosition({3, -100, 2});  // anywhere in the world: only offsets count
    auto* burst = o->AddComponent<platform::ParticleSystem>();
    burst->count = 4;
    // Ranges with equal ends leave nothing to chance, and with no spread or gravity all four
    // particles fly the same straight line, so one set of numbers fits every piece.
    burst->lifetime = {0.5f, 0.5f};
    burst->speed = {2, 2};
    burst->size = {0.3f, 0.3f};
    burst->sizeOverLife = {1, 1};
    burst->spread = 0;
    burst->gravity = 0;
    burst->startColor = burst->endColor = platform::Color{1, 0.8f, 0.2f, 1};
    auto* view = o->AddComponent<UiParticles>();
    view->canvasUnitsPerWorldUnit = 100;
    scene.FinishBuild(*o);

    Frame(0.1f);
    auto pieces = o->GetComponentsInChildren<platform::Image>();
    ASSERT_EQ(pieces.size(), 4u);
    for (platform::Image* piece : pieces) {
        EXPECT_FALSE(piece->raycastTarget) << "pieces never catch fingers";
        EXPECT_EQ(piece->sprite, "circle");
        EXPECT_EQ(piece->color(), (platform::Color{1, 0.8f, 0.2f, 1}));
        auto* layout = piece->gameObject().GetComponent<platform::RectLayout>();
        // Straight up at 2 units/s for 0.1 s, 100 canvas units per unit, 30 units across.
        EXPECT_NEAR((layout->offsetMin.y + layout->offsetMax.y) / 2, 20, 1e-3f);
        EXPECT_NEAR((layout->offsetMin.x + layout->offsetMax.x) / 2, 0, 1e-3f);
        EXPECT_NEAR(layout->offsetMax.x - layout->offsetMin.x, 30, 1e-3f);
    }

    // Switched off before the burst runs out, so that the object and its pieces are still there to
    // be counted.
    burst->destroyOnFinish = false;
    // The particles are then 0.1 + 0.5 = 0.6 s old, past their 0.5 s lifetime. The plain search
    // skips the hidden pieces and the one with true finds all four.
    Frame(0.5f);  // past their life
    EXPECT_TRUE(o->GetComponentsInChildren<platform::Image>().empty()) << "pieces of dead particles are hidden";
    EXPECT_EQ(o->GetComponentsInChildren<platform::Image>(true).size(), 4u) << "and kept for the next burst";
}

TEST_F(CanvasEffects, APulseSwingsAroundTheAuthoredScaleAndStopsWhenPaused) {
    platform::SceneObject* o = scene.CreateForBuild("TapHint", nullptr);
    // A scale of 2 shows that the amplitude is a share of the authored scale: the peak is 2 * 1.1
    // = 2.2, not 2.1.
    o->transform().setLocalScale({2, 2, 2});
    auto* pulse = o->AddComponent<PulseScale>();
    pulse->amplitude = 0.1f;
    pulse->period = 1.0f;
    scene.FinishBuild(*o);
    Frame(0.25f);
    EXPECT_NEAR(o->transform().localScale().x, 2.2f, 1e-4f);
    // Three quarters through the 1 s period the swing is at its lowest, 2 * 0.9 = 1.8.
    Frame(0.5f);
    EXPECT_NEAR(o->transform().localScale().y, 1.8f, 1e-4f);
    platform::Time::setTimeScale(0);
    // The scaled frame length is 0, so the pulse keeps its place and the last 0.25 s completes the
    // period, back at 2.
    Frame(0.1f);
    EXPECT_NEAR(o->transform().localScale().y, 1.8f, 1e-4f);
    platform::Time::setTimeScale(1);
    Frame(0.25f);
    EXPECT_NEAR(o->transform().localScale().x, 2.0f, 1e-4f);
}

}  // namespace
