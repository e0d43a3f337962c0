/*
 * Runs a ParticleSystem on one object and checks when its particles appear, how they fly, change
 * and leave, and that the random seed decides the burst. A burst comes by itself in the first
 * frame or at once from Play; frames or Simulate then move it on. Clock, random state and active
 * scene are shared between tests, so SetUp sets them anew each time, with a fixed seed.
 */
#include "platform/effects/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/effects/RegisterEffectsTypes.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override {
        // The registry is global and other tests in the same program may have filled it already,
        // so the types are added only if they are not there.
        if (!Registry::Global().Find("ParticleSystem")) RegisterEffectsTypes(Registry::Global());
        Time::Reset();
        Random::InitState(1234);
        Scene::SetActive(&scene);
        burst = scene.CreateObject("Burst");
        burst->transform().setPosition({0, 5, 0});
        ps = burst->AddComponent<ParticleSystem>();
        // Turns false once the object is destroyed, which the plain pointers beside it can't show.
        alive = Ref<SceneObject>(burst);
    }
    void TearDown() override { Scene::SetActive(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(kDt);
            scene.RunStartAndUpdate();
            scene.FlushDestroyed();
        }
    }

    Scene scene;
    SceneObject* burst = nullptr;
    ParticleSystem* ps = nullptr;
    Ref<SceneObject> alive;
};

TEST_F(ParticleSystemTest, BurstsItsCountOnTheFirstFrameFromTheObjectsPosition) {
    ps->count = 12;
    // Without gravity the velocity stays as it was at the start, so going back one step along it
    // leads to the starting point.
    ps->gravity = 0;
    EXPECT_TRUE(ps->particles().empty());  // not before its first frame
    Frames(1);
    ASSERT_EQ(ps->particles().size(), 12u);
    EXPECT_TRUE(ps->isPlaying());
    for (const Particle& p : ps->particles()) {
        // One step of flight from the object's position.
        Vector3 back = p.position - p.velocity * kDt;
        EXPECT_NEAR(Vector3::Distance(back, {0, 5, 0}), 0, 1e-4);
        // x and y of speed are the lowest and highest starting speed, with a little room for
        // rounding.
        EXPECT_GE(p.velocity.magnitude(), ps->speed.x - 1e-4f);
        EXPECT_LE(p.velocity.magnitude(), ps->speed.y + 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ParticlesLeaveAtTheEndOfTheirLifeThenTheObjectDestroysItself) {
    ps->count = 30;
    ps->lifetime = {0.3f, 0.6f};
    Frames(1);
    std::size_t last = ps->particles().size();
    bool someGoneEarly = false;
    // At most 20 frames, 1 s, for lives of up to 0.6 s. The object destroys itself on the way and
    // takes the system with it, so alive has to be asked before each look at the particles.
    for (int i = 0; i < 20 && alive; ++i) {
        for (const Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
        EXPECT_LE(ps->particles().size(), last);
        // Fewer than a frame ago but not none: some went before the others.
        someGoneEarly = someGoneEarly || (ps->particles().size() < last && !ps->particles().empty());
        last = ps->particles().size();
        Frames(1);
    }
    EXPECT_TRUE(someGoneEarly);  // lifetimes differ: they do not all go at once
    EXPECT_FALSE(alive);         // destroyed once the last one went
}

TEST_F(ParticleSystemTest, WithoutDestroyOnFinishItStaysAndCanBurstAgain) {
    ps->destroyOnFinish = false;
    ps->lifetime = {0.1f, 0.1f};
    // 0.25 s, past the fixed life of 0.1 s, so the first burst is over.
    Frames(5);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->particles().empty());
    ps->Play();
    // Play fills the list at once, without a frame.
    EXPECT_EQ(ps->particles().size(), static_cast<std::size_t>(ps->count));
    ps->Stop();
    EXPECT_TRUE(ps->particles().empty());
    Frames(2);
    EXPECT_TRUE(alive);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameBurst) {
    ps->playOnStart = false;
    ps->palette = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    auto burstWith = [&](uint32_t seed) {
        Random::InitState(seed);
        ps->Play();
        // The lambda returns a copy, so the next Play doesn't change the bursts already taken.
        return ps->particles();
    };
    auto a = burstWith(99), b = burstWith(99), c = burstWith(100);
    ASSERT_EQ(a.size(), b.size());
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
        EXPECT_EQ(a[i].tint, b[i].tint);
        // One velocity that differs is enough to tell the two seeds apart.
        differs = differs || !(a[i].velocity == c[i].velocity);
    }
    EXPECT_TRUE(differs);
}

// A burst spawned from a pool gets back the settings it was built with and none of its last
// life's particles, so the same seed bursts the same as a new one.
TEST_F(ParticleSystemTest, ARecycledBurstBurstsAsANewOne) {
    ps->playOnStart = false;
    ps->palette = {Color(1, 0, 0), Color(0, 1, 0)};
    FieldCopies kept;  // as its pool keeps it
    ASSERT_TRUE(CopyComponentFields(*ps, kept));
    auto burstWith = [&](uint32_t seed) {
        Random::InitState(seed);
        ps->Play();
        return ps->particles();
    };
    const auto fresh = burstWith(7);
    // A life that changes every setting and leaves particles in flight.
    ps->count = 3;
    ps->lifetime = {5, 5};
    ps->speed = {0, 0};
    ps->size = {9, 9};
    ps->sizeOverLife = {2, 2};
    ps->startColor = Color(0, 0, 0);
    ps->endColor = Color(0, 0, 0);
    ps->palette = {Color(0, 0, 1), Color(0, 0, 1), Color(0, 0, 1)};
    ps->gravity = 4;
    ps->spread = 0;
    ps->direction = Vector3::right();
    ps->playOnStart = true;
    ps->destroyOnFinish = false;
    ps->Play();
    // The copies know which component they came from, so it isn't named again. They bring back the
    // settings; ResetForReuse then drops the particles still in flight.
    RestoreFields(kept);
    ps->ResetForReuse();
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isPlaying());
    // False as it was when the copies were taken, although the life in between set it to true.
    EXPECT_FALSE(ps->playOnStart);
    EXPECT_TRUE(ps->destroyOnFinish);
    const auto again = burstWith(7);
    ASSERT_EQ(again.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(again[i].velocity, fresh[i].velocity);
        EXPECT_EQ(again[i].lifetime, fresh[i].lifetime);
        EXPECT_EQ(again[i].startSize, fresh[i].startSize);
        EXPECT_EQ(again[i].size, fresh[i].size);
        EXPECT_EQ(again[i].color, fresh[i].color);
    }
}

TEST_F(ParticleSystemTest, TheConeFollowsTheObjectsTurnedDirection) {
    // No spread, so each particle flies exactly along the turned direction.
    ps->spread = 0;
    ps->direction = Vector3::up();
    burst->transform().setEulerAngles({0, 0, 90});  // up turns to -x
    ps->playOnStart = false;
    ps->Play();
    for (const Particle& p : ps->particles()) {
        Vector3 d = p.velocity.normalized();
        EXPECT_NEAR(d.x, -1, 1e-4);
        EXPECT_NEAR(d.y, 0, 1e-4);
    }
    ps->spread = 30;
    ps->Play();
    // Spread is the angle from the middle of the cone to its edge: within 30 degrees the dot
    // product with the axis is at least cos 30, about 0.866.
    for (const Particle& p : ps->particles())
        EXPECT_GE(Vector3::Dot(p.velocity.normalized(), {-1, 0, 0}), std::cos(30 * Mathf::Deg2Rad) - 1e-4f);
}

TEST_F(ParticleSystemTest, GravitySizeAndColourChangeOverLife) {
    ps->playOnStart = false;
    ps->count = 4;
    // Both ends of the range are the same here and for size, which takes chance out of the values
    // checked below.
    ps->lifetime = {1, 1};
    ps->size = {0.4f, 0.4f};
    ps->sizeOverLife = {1, 0};
    ps->startColor = Color(1, 1, 1, 1);
    ps->endColor = Color(1, 0, 0, 0);
    ps->palette = {Color(0.5f, 1, 1, 1)};
    ps->gravity = 2;
    ps->Play();
    std::vector<Vector3> v0;
    for (const Particle& p : ps->particles()) v0.push_back(p.velocity);
    // Half of the 1 s life: size 0.4 falls to 0.2, and green and alpha, going from 1 to 0, stand
    // at 0.5.
    ps->Simulate(0.5f);
    // The system's gravity multiplies that of the physics settings; over 0.5 s each velocity gains
    // half of the product.
    const Vector3 g = PhysicsSettings::gravity() * 2.0f;
    for (std::size_t i = 0; i < ps->particles().size(); ++i) {
        const Particle& p = ps->particles()[i];
        EXPECT_NEAR((p.velocity - v0[i] - g * 0.5f).magnitude(), 0, 1e-4);
        EXPECT_NEAR(p.size, 0.2f, 1e-5);
        EXPECT_NEAR(p.color.r, 0.5f, 1e-5);  // the tint times red staying 1
        EXPECT_NEAR(p.color.g, 0.5f, 1e-5);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-5);
    }
}

}  // namespace
