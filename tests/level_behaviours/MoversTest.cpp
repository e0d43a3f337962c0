/*
 * Tests three components that move or turn an object: two advance on physics steps, Rotate on
 * rendered frames. The plain tests compare poses with distances worked out by hand. The
 * parameterised ones run each component through the same scenarios by way of Tick, which picks the
 * clock it listens to. They compare a run that was partly far from play with one that was near
 * throughout, and demand equal poses. Game phase and vicinity are static, so tests set them before
 * ticking, and the far fixture puts the vicinity back afterwards.
 */
#include <gtest/gtest.h>

#include "BehaviourScene.h"
#include "level_behaviours/ForwardMotion.h"
#include "level_behaviours/Mover.h"
#include "level_behaviours/Rotate.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vicinity.h"

using platform::Quaternion;
using platform::Vector3;

namespace {

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class Movers : public bt_test::BehaviourScene {
protected:
    // An object turned a quarter turn about y, so its local x is the world's -z.
    platform::SceneObject* TurnedObject() {
        platform::SceneObject* o = scene.CreateObject("Platform");
        o->transform().setPosition({1, 2, 3});
        // The same turn takes local z to the world's +x, which the ForwardMotion test relies on.
        o->transform().setRotation(Quaternion::Euler(0, 90, 0));
        return o;
    }
};

TEST_F(Movers, MoverMovesAlongItsOwnAxesOnlyWhileInPlay) {
    struct Case {
        GameState phase;
        bool moves;
    };
    for (Case c : {Case{GameState::Boot, false}, Case{GameState::Game, true}, Case{GameState::Win, false},
                   Case{GameState::Fail, false}}) {
        SCOPED_TRACE(ToString(c.phase));
        // Set before the steps run, as the phase is shared by the whole game and not part of the
        // scene.
        Mirel::MirelEvents::gameState = c.phase;
        platform::SceneObject* o = TurnedObject();
        o->AddComponent<Code::Utils::Mover>()->motion = {2, 0, 0};
        Steps(5);  // 0.1 s
        // 2 units per second for 0.1 s is 0.2 along local x, which is the world's -z: 3 becomes
        // 2.8.
        ExpectNear(o->transform().position(), c.moves ? Vector3{1, 2, 3 - 0.2f} : Vector3{1, 2, 3});
        // Removes this case's object, so the next one starts in an empty scene.
        scene.Clear();
    }
}

TEST_F(Movers, ForwardMotionMovesInEveryPhase) {
    for (GameState phase : {GameState::Boot, GameState::Game, GameState::Win, GameState::Fail}) {
        SCOPED_TRACE(ToString(phase));
        Mirel::MirelEvents::gameState = phase;
        platform::SceneObject* o = TurnedObject();
        auto* m = o->AddComponent<Code::Utils::ForwardMotion>();
        m->direction = {1, 0, 0.5f};
        m->speed = 3;
        Steps(10);  // 0.2 s: 0.6 units per unit of direction
        // Local travel is (0.6, 0, 0.3). The turn sends the 0.6 to -z and the 0.3 to +x.
        ExpectNear(o->transform().position(), Vector3{1 + 0.3f, 2, 3 - 0.6f});
        scene.Clear();
    }
}

TEST_F(Movers, SteppedMoversIgnoreRenderedFrames) {
    Mirel::MirelEvents::gameState = GameState::Game;
    platform::SceneObject* a = scene.CreateObject("A");
    a->AddComponent<Code::Utils::Mover>()->motion = {0, 0, 1};
    platform::SceneObject* b = scene.CreateObject("B");
    b->AddComponent<Code::Utils::ForwardMotion>()->direction = {0, 0, 1};
    // A whole second of frames, so even a slow drift would break the exact zero checks below.
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_EQ(a->transform().position(), Vector3::zero());
    EXPECT_EQ(b->transform().position(), Vector3::zero());
    Step();
    ExpectNear(a->transform().position(), {0, 0, 0.02f});
    ExpectNear(b->transform().position(), {0, 0, 0.04f});  // default speed 2
}

TEST_F(Movers, RotateTurnsPerRenderedFrameByItsDelta) {
    platform::SceneObject* o = scene.CreateObject("Blocker");
    auto* r = o->AddComponent<Rotate>();
    r->speed = 2;
    r->eulerAngles = {0, 45, 0};
    Steps(20);  // physics steps turn nothing
    EXPECT_NEAR(Quaternion::Angle(o->transform().rotation(), Quaternion::identity()), 0, 1e-3f);
    Frame(0.1f);   // 9 degrees
    Frame(0.05f);  // 4.5 more
    Frame(0.2f);   // 18 more
    // The rate is 2 * 45 = 90 degrees per second, and 0.1 + 0.05 + 0.2 s of frames give 9 + 4.5 +
    // 18 = 31.5.
    EXPECT_NEAR(Quaternion::Angle(o->transform().rotation(), Quaternion::Euler(0, 31.5f, 0)), 0, 1e-2f);
}

TEST_F(Movers, RotateFollowsTheTimeScale) {
    platform::SceneObject* o = scene.CreateObject("Blocker");
    auto* r = o->AddComponent<Rotate>();
    r->speed = 1;
    r->eulerAngles = {90, 0, 0};
    platform::Time::setTimeScale(0.5f);
    Frame(0.2f);  // 0.1 s of game time
    EXPECT_NEAR(Quaternion::Angle(o->transform().rotation(), Quaternion::Euler(9, 0, 0)), 0, 1e-2f);
}

// Far from play a mover waits, then comes near exactly where it would have been had it moved
// all along (bit for bit), and anything else moving it restarts it from the new place.
struct FarCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    void (*add)(platform::SceneObject&);
    bool byFrames;  // Rotate turns per rendered frame; the others per physics step
};

// Speeds such as 0.3 and 1.7 have no exact binary float, so a catch-up that rounds differently
// from tick-by-tick motion can show up in the exact comparison.
void AddMover(platform::SceneObject& o) { o.AddComponent<Code::Utils::Mover>()->motion = {0.3f, 0, 1.7f}; }
void AddForward(platform::SceneObject& o) {
    auto* m = o.AddComponent<Code::Utils::ForwardMotion>();
    m->direction = {1, 0, 0.5f};
    m->speed = 2.3f;
}
void AddRotate(platform::SceneObject& o) {
    auto* r = o.AddComponent<Rotate>();
    r->speed = 1.5f;
    r->eulerAngles = {0, 70, 0};
}

class FarMovers : public Movers, public ::testing::WithParamInterface<FarCase> {
protected:
    void SetUp() override {
        Movers::SetUp();
        platform::Vicinity::ClearSpots();
    }
    void TearDown() override {
        platform::Vicinity::Clear();
        // One test switches the vicinity off; without this the later ones would never see an
        // object wait.
        platform::Vicinity::SetEnabled(true);
        Movers::TearDown();
    }
    void Tick() {
        if (GetParam().byFrames) {
            Frame(1 / 60.0f);
        } else {
            Step();
            // Step alone does not get this far, so without the call a stepped piece would not be
            // counted as dormant in Run.
            scene.RunLateUpdate();  // where a far piece of the level dozes off
        }
    }
    struct Pose {
        Vector3 at;
        Quaternion turn;
        // Compares without tolerance, unlike ExpectNear.
        bool operator==(const Pose&) const = default;
    };
    static Pose PoseOf(const platform::SceneObject& o) { return {o.transform().position(), o.transform().rotation()}; }
    // `farTicks` ticks with play far away, then `nearTicks` with play around the object; with
    // `piece`, the object is a piece of a level, which dozes off while far.
    Pose Run(int farTicks, int nearTicks, bool piece = false) {
        Mirel::MirelEvents::gameState = GameState::Game;
        platform::SceneObject* o = TurnedObject();
        GetParam().add(*o);
        if (piece) {
            platform::SceneObject* level = scene.CreateObject("Level");
            o->transform().SetParent(&level->transform(), true);
            scene.AddDormantUnits(*level);
        }
        // Taken after the parenting, so that only ticks can make a difference.
        const Pose start = PoseOf(*o);
        // The object is about 499 units from this spot, far outside its radius of 50.
        platform::Vicinity::Set({500, 0, 0}, 50);
        for (int i = 0; i < farTicks; ++i) Tick();
        EXPECT_EQ(PoseOf(*o), start) << "far from play it waits";
        // Only a piece that has ticked while far can be dormant. With no far ticks it had no
        // chance to doze off, so the count is 0.
        EXPECT_EQ(scene.dormantUnitCount(), piece && farTicks > 0 ? 1u : 0u);
        // Stays around the object for the rest of the run: 200 steps are 4 s, and the fastest
        // mover covers about 10 units in that time.
        platform::Vicinity::Set({0, 0, 0}, 50);
        for (int i = 0; i < nearTicks; ++i) Tick();
        // Copied before Clear, which takes the object with it.
        Pose end = PoseOf(*o);
        scene.Clear();
        return end;
    }
};

TEST_P(FarMovers, ComeNearExactlyWhereTheyWouldHaveBeen) {
    const Pose awake = Run(0, 200);
    // Every run has 200 ticks in all. 1 is the shortest wait, and 199 leaves a single near tick to
    // make up for everything missed.
    for (int farTicks : {1, 37, 199}) {
        SCOPED_TRACE(farTicks);
        EXPECT_EQ(Run(farTicks, 200 - farTicks), awake);
    }
}

TEST_P(FarMovers, DozingOffAsAPieceOfTheLevelTheyComeNearExactlyWhereTheyWouldHaveBeen) {
    const Pose awake = Run(0, 200);
    for (int farTicks : {1, 37, 199}) {
        SCOPED_TRACE(farTicks);
        // Same split as above, but now the object sleeps as a dormant unit and has to wake before
        // it can catch up.
        EXPECT_EQ(Run(farTicks, 200 - farTicks, true), awake);
    }
}

TEST_P(FarMovers, SwitchedOffTheyNeverWait) {
    platform::Vicinity::SetEnabled(false);
    Mirel::MirelEvents::gameState = GameState::Game;
    platform::SceneObject* o = TurnedObject();
    GetParam().add(*o);
    const Pose start = PoseOf(*o);
    platform::Vicinity::Set({500, 0, 0}, 50);
    Tick();
    // One tick is enough: with the vicinity on, the object would still be at its start this far
    // from play.
    EXPECT_NE(PoseOf(*o), start);
}

TEST_P(FarMovers, APoseSetByOthersIsWhereTheyGoOnFrom) {
    Mirel::MirelEvents::gameState = GameState::Game;
    platform::SceneObject* o = TurnedObject();
    GetParam().add(*o);
    // Long enough to tell the two outcomes apart: ForwardMotion covers about 1.5 units and Rotate
    // 52.5 degrees in 30 ticks.
    for (int i = 0; i < 30; ++i) Tick();
    const Pose before = PoseOf(*o);
    o->transform().setPosition({7, 7, 7});
    o->transform().setRotation(Quaternion::Euler(0, 90, 0));
    Tick();
    const Pose after = PoseOf(*o);
    // One tick's worth from the new pose, not the whole run's from the old one.
    EXPECT_LT(Vector3::Distance(after.at, {7, 7, 7}), 0.1f);
    // Rotate makes 105 degrees per second, so one frame of 1/60 s is 1.75. The distance bound
    // above works alike: ForwardMotion, the fastest, moves about 0.05 per step.
    EXPECT_LT(Quaternion::Angle(after.turn, Quaternion::Euler(0, 90, 0)), 3.0f);
    EXPECT_NE(after, before);
}

// Runs each FarMovers test once per component. A new component joins by adding a case with its own
// setup function and clock.
INSTANTIATE_TEST_SUITE_P(Movers, FarMovers,
                         ::testing::Values(FarCase{"Mover", AddMover, false}, FarCase{"ForwardMotion", AddForward, false},
                                           FarCase{"Rotate", AddRotate, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movers, ANewSpeedGoesOnFromWhereTheMoverIs) {
    Mirel::MirelEvents::gameState = GameState::Game;
    platform::SceneObject* o = scene.CreateObject("Wall");
    auto* m = o->AddComponent<Code::Utils::Mover>();
    m->motion = {0, 0, 1};
    Steps(50);  // 1 s
    m->motion = {0, 0, -2};
    Steps(25);  // 0.5 s back
    // 1 unit forward, then 0.5 s at 2 units per second back. Applying the new speed to the whole
    // 1.5 s would give -3 instead.
    ExpectNear(o->transform().position(), {0, 0, 0});
    auto* r = o->AddComponent<Rotate>();
    r->speed = 1;
    r->eulerAngles = {0, 90, 0};
    Frame(0.5f);  // 45 degrees
    r->eulerAngles = {0, -30, 0};
    Frame(0.5f);  // 15 back
    // 45 degrees less 15. The Mover on the same object does not disturb this, as it ignores
    // frames.
    EXPECT_NEAR(Quaternion::Angle(o->transform().rotation(), Quaternion::Euler(0, 30, 0)), 0, 1e-2f);
}

}  // namespace
