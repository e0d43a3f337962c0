/*
 * Runs both star tweens in a small scene with a clock stepped by hand. MakeStar builds a star with
 * linear eases and known delays, RunTo advances scripts and tweens frame by frame, and the tests
 * read alpha, scale, rotation and the particle object at chosen moments. The typed tests apply to
 * both kinds of star, while those on ExtraStar cover the twist and squash that only one kind has.
 * The clock, the tween runner and the active scene are global, so the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "ui/StarExtraTween.h"
#include "ui/StarTween.h"

using Code::UIUtils::StarExtraTween;
using Code::UIUtils::StarTween;

namespace {

// A star built as the end screen authors one: scale 0, an Image (and maybe a Text), and a
// switched-off particle object.
template <class Star>
class StarScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        platform::Scene::SetActive(&scene);
        particleObject = scene.CreateObject("Sparkle");
        particle = particleObject->AddComponent<platform::ParticleSystem>();
        // Keeps the object alive after its burst, so the tests can still ask whether it is
        // switched on.
        particle->destroyOnFinish = false;
        particleObject->SetActive(false);
    }
    void TearDown() override {
        // The scene is emptied while it is still the active one, and the global pointer is dropped
        // before the fixture and its scene go away.
        scene.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Time::Reset();
    }
    // The fields are set between CreateForBuild and FinishBuild, so the star already has them when
    // the build ends. Also stores image, and text when asked for, for the checks; without a text
    // that pointer stays null.
    Star* MakeStar(bool withText, float overallDelay, float fadeDelay, float scaleDelay) {
        platform::SceneObject* o = scene.CreateForBuild("Star", nullptr);
        o->transform().setLocalScale(platform::Vector3::zero());
        image = o->AddComponent<platform::Image>();
        if (withText) text = o->AddComponent<platform::Text>();
        Star* star = o->AddComponent<Star>();
        star->starParticle = particle;
        star->overallDelay = overallDelay;
        star->fadeDelay = fadeDelay;
        star->scaleDelay = scaleDelay;
        star->fadeEase = star->scaleEase = platform::Ease::Linear;
        scene.FinishBuild(*o);
        return star;
    }
    // Frames of `step` seconds until `until` seconds of tween time have passed.
    void RunTo(float until, float step = 0.01f) {
        // until is counted from the start of the test, not from the last call. The half step
        // absorbs rounding in the summed time: with steps of 0.01, a sum of 0.5999 on the way to
        // 0.6 stops there instead of running one frame too many.
        while (now_ + step * 0.5f < until) {
            platform::Time::BeginFrame(step);
            scene.RunStartAndUpdate();
            // Tweens move after the scripts' update and before late update, so late updates see
            // this frame's values.
            platform::Tweens::Main().Update(step);
            scene.RunLateUpdate();
            now_ += step;
        }
    }
    float Scale() const { return image->transform().localScale().x; }

    platform::Scene scene;
    platform::SceneObject* particleObject = nullptr;
    platform::ParticleSystem* particle = nullptr;
    platform::Image* image = nullptr;
    platform::Text* text = nullptr;
    float now_ = 0;
};

using StarKinds = ::testing::Types<StarTween, StarExtraTween>;
TYPED_TEST_SUITE(StarScene, StarKinds);

TYPED_TEST(StarScene, DelaysAddUpSoTheFadeScaleAndParticleComeInTurn) {
    // The overall delay is added to both others: the fade starts at 0.5 + 0.1 = 0.6 s and the
    // scale-up at 0.5 + 0.2 = 0.7 s. Each lasts 0.2 s, so they end at 0.8 s and 0.9 s. The checks
    // sit one 0.01 s frame either side of those moments.
    TypeParam* star = this->MakeStar(true, 0.5f, 0.1f, 0.2f);
    EXPECT_EQ(this->image->alpha(), 1.0f) << "the zero-length fade writes on the first update";
    this->RunTo(0.01f);
    EXPECT_EQ(this->image->alpha(), 0.0f);
    EXPECT_EQ(this->text->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(star->fadeDelay, 0.6f) << "the fields themselves change";
    EXPECT_FLOAT_EQ(star->scaleDelay, 0.7f);

    this->RunTo(0.59f);
    EXPECT_EQ(this->image->alpha(), 0.0f);
    this->RunTo(0.61f);
    EXPECT_GT(this->image->alpha(), 0.0f) << "fading from 0.6 s";
    EXPECT_FLOAT_EQ(this->text->alpha(), this->image->alpha());
    this->RunTo(0.69f);
    EXPECT_EQ(this->Scale(), 0.0f);
    this->RunTo(0.71f);
    EXPECT_GT(this->Scale(), 0.0f) << "scaling from 0.7 s";
    this->RunTo(0.89f);
    EXPECT_FALSE(this->particleObject->activeSelf());
    EXPECT_LT(this->Scale(), 1.0f);
    this->RunTo(0.9f);
    EXPECT_FLOAT_EQ(this->Scale(), 1.0f);
    EXPECT_TRUE(this->particleObject->activeSelf()) << "switched on when the scale-up ends";
    EXPECT_FLOAT_EQ(this->image->alpha(), 1.0f) << "the fade's 0.2 s were over at 0.8 s";
    EXPECT_FLOAT_EQ(this->text->alpha(), 1.0f);
}

TYPED_TEST(StarScene, WithoutATextOnlyTheImageFades) {
    platform::SceneObject* caption = this->scene.CreateObject("Caption");
    auto* elsewhere = caption->AddComponent<platform::Text>();
    this->MakeStar(false, 0, 0.1f, 0);
    this->RunTo(0.05f);
    EXPECT_EQ(this->image->alpha(), 0.0f);
    EXPECT_EQ(elsewhere->alpha(), 1.0f) << "a text on another object is not the star's";
    // The fade starts at 0.1 s and takes 0.2 s, so it has just ended.
    this->RunTo(0.3f);
    EXPECT_EQ(this->image->alpha(), 1.0f);
    EXPECT_EQ(elsewhere->alpha(), 1.0f);
}

TYPED_TEST(StarScene, AStarWithoutAnImageReportsItAndLeavesTheScreenRunning) {
    // Capturing starts before the build because no frame is run here: the error has to come while
    // the star is being built.
    platform::LogCapture log;
    platform::SceneObject* o = this->scene.CreateForBuild("Bare", nullptr);
    o->AddComponent<TypeParam>();
    this->scene.FinishBuild(*o);
    bool reported = false;
    for (const auto& e : log.entries)
        reported = reported || (e.level == platform::LogLevel::Error && e.message.find("needs an Image") != std::string::npos);
    EXPECT_TRUE(reported);
}

TYPED_TEST(StarScene, AnUnsetParticleIsSkipped) {
    TypeParam* star = this->MakeStar(false, 0, 0, 0);
    // Cleared after the build but before the first frame; the scale-up must still finish without a
    // particle to switch on.
    star->starParticle.reset();
    this->RunTo(0.3f);
    EXPECT_FLOAT_EQ(this->Scale(), 1.0f);
    EXPECT_FALSE(this->particleObject->activeSelf());
}

using ExtraStar = StarScene<StarExtraTween>;

// Degrees the star is turned about z from `from`, in (-180, 180].
float TurnedFrom(platform::Quaternion from, platform::Quaternion now) {
    float z = (platform::Quaternion::Inverse(from) * now).eulerAngles().z;
    // A turn of -60 degrees reads as 300 from eulerAngles, and 300 - 360 gives -60 again.
    return z > 180 ? z - 360 : z;
}

TEST_F(ExtraStar, EndsInItsStartingOrientationWhicheverWayItTwisted) {
    std::set<int> signs;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Each seed gets a new scene and clock by calling the fixture's own steps. now_ has to go
        // back to 0 with them, or RunTo would think the time had already passed and run no frames.
        TearDown();
        SetUp();
        now_ = 0;
        platform::Random::InitState(seed);
        platform::SceneObject* o = scene.CreateForBuild("Star", nullptr);
        // Starts at 15 degrees rather than 0, so a twist that returned to no rotation instead of
        // the starting one would fail.
        o->transform().setLocalRotation(platform::Quaternion::Euler(0, 0, 15));
        o->AddComponent<platform::Image>();
        auto* star = o->AddComponent<StarExtraTween>();
        star->overallDelay = 0.1f;
        // The twist begins at 0.1 + 0.2 = 0.3 s and is over 0.4 s later, at 0.7 s, which is where
        // the checks below are placed.
        star->rotateDelay = 0.2f;
        star->rotateDuration = 0.4f;
        scene.FinishBuild(*o);
        const platform::Quaternion start = o->transform().localRotation();

        RunTo(0.29f);
        EXPECT_NEAR(TurnedFrom(start, o->transform().localRotation()), 0, 1e-3f) << "seed " << seed;
        RunTo(0.31f);
        float jumped = TurnedFrom(start, o->transform().localRotation());
        // The limit is 50 rather than 60 because the star may already have turned back a little by
        // the time the frame ends.
        EXPECT_GT(std::fabs(jumped), 50.0f) << "the twist jumps by 60 at once, seed " << seed;
        signs.insert(jumped > 0 ? 1 : -1);
        RunTo(0.7f);
        EXPECT_NEAR(TurnedFrom(start, o->transform().localRotation()), 0, 1e-3f) << "seed " << seed;
    }
    EXPECT_EQ(signs.size(), 2u) << "both twist directions occur";
}

TEST_F(ExtraStar, TheSquashShrinksXAndYByTheirOwnAmountsAndReturns) {
    // A fixed seed makes the two random draws the same on every run, so the test for unequal x and
    // y cannot fail by chance.
    platform::Random::InitState(7);
    auto* star = MakeStar(false, 0, 0, 0);
    // Set after MakeStar but before the first frame, which is early enough for the squash to use
    // them.
    star->punchForce = 0.5f;
    star->punchDuration = 0.3f;
    star->punchDelay = 0.3f;  // after the 0.2 s scale-up
    RunTo(0.3f);
    ASSERT_FLOAT_EQ(Scale(), 1.0f);
    RunTo(0.33f);
    platform::Vector3 s = image->transform().localScale();
    EXPECT_LT(s.x, 1.0f);
    EXPECT_LT(s.y, 1.0f);
    EXPECT_NE(s.x, s.y) << "two independent draws";
    EXPECT_FLOAT_EQ(s.z, 1.0f) << "no squash in depth";
    // With a force of 0.5 the scale may not go below 1 - 0.5 = 0.5; the small margin is for float
    // rounding.
    EXPECT_GE(s.x, 0.5f - 1e-4f);
    EXPECT_GE(s.y, 0.5f - 1e-4f);
    // The squash starts at 0.3 s and lasts 0.3 s, so by 0.6 s the scale must be exactly one again.
    RunTo(0.6f);
    EXPECT_EQ(image->transform().localScale(), platform::Vector3::one());
}

TEST_F(ExtraStar, ADefaultStarHasNoSquashAndTheLibrarySaysWhy) {
    platform::LogCapture log;
    // The punch fields keep their defaults here. The scale has to end at one and a warning must be
    // logged; its wording is not checked.
    MakeStar(false, 0, 0, 0);
    RunTo(0.5f);
    EXPECT_EQ(image->transform().localScale(), platform::Vector3::one());
    bool warned = false;
    for (const auto& e : log.entries) warned = warned || e.level == platform::LogLevel::Warning;
    EXPECT_TRUE(warned);
}

}  // namespace
