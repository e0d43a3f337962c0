/*
 * Runs an Animator in a small scene and checks what frames do to its state, to the pose of the
 * animated children and to the event methods it calls. The fixture builds an Enemy with Body and
 * ArmR below it and gives it the kCharacter controller. A test sets parameters, steps time with
 * Frames, and then reads the animator, the transforms or the Calls log, to which Pitcher and Echo
 * append when an event reaches them. A parameter acts when a frame is stepped, so the Set call has
 * to come before Frames. The clock and the log outlive a test, so SetUp resets both.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Vicinity.h"

using namespace platform;
using nlohmann::json;

namespace {

// One list shared by the receivers and the tests. Entries pile up until SetUp clears them, so a
// test that attacks twice expects both rounds.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for the enemy: the attack clip calls its SpawnBall and Throw by name.
class Pitcher : public Component {
public:
    void SpawnBall() { Calls().push_back("SpawnBall"); }
    void Throw() { Calls().push_back("Throw"); }
    void Note(int n) { Calls().push_back("Note" + std::to_string(n)); }
    // Switches the animator off from inside one of its events.
    void StopAnimator() {
        Calls().push_back("StopAnimator");
        GetComponent<Animator>()->setEnabled(false);
    }
    static void Reflect(TypeBuilder<Pitcher>& t) {
        t.Method("SpawnBall", &Pitcher::SpawnBall)
            .Method("Throw", &Pitcher::Throw)
            .Method("Note", &Pitcher::Note)
            .Method("StopAnimator", &Pitcher::StopAnimator);
    }
};

// A second receiver on the same object: events reach every component that has the method.
class Echo : public Component {
public:
    void Throw() { Calls().push_back("Echo.Throw"); }
    static void Reflect(TypeBuilder<Echo>& t) { t.Method("Throw", &Echo::Throw); }
};

// Tests patch transitions 0 (any state to Hit) and 1 (Idle to Walk) by index, so their order
// matters. No "defaultState" is given, and play starts in Idle, the first state. The attack events
// are listed with 0.6 before 0.2 but must fire in time order. The idle track is relative, so its
// values add to the body's rest height of 1.
const char* kCharacter = R"({
  "parameters": [{"name": "speed", "type": "float"}, {"name": "damage", "type": "trigger"},
                 {"name": "dance", "type": "trigger"}, {"name": "attack", "type": "trigger"},
                 {"name": "loud", "type": "bool"}],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Hit", "clip": "hit"},
             {"name": "Dance", "clip": "dance"}, {"name": "Attack", "clip": "attack"}, {"name": "Chant", "clip": "chant"}],
  "transitions": [
    {"from": "*", "to": "Hit", "conditions": [{"trigger": "damage"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"float": "speed", "greater": 0.1}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"float": "speed", "less": 0.1}]},
    {"from": "Idle", "to": "Dance", "conditions": [{"trigger": "dance"}]},
    {"from": "Idle", "to": "Attack", "conditions": [{"trigger": "attack"}]},
    {"from": "Idle", "to": "Chant", "conditions": [{"bool": "loud", "equals": true}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Attack", "to": "Idle", "exitTime": 1}],
  "clips": {
    "idle": {"length": 1, "loop": true,
             "tracks": [{"path": "Body", "property": "localPosition", "relative": true,
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0.4, 0]}]}]},
    "walk": {"length": 1, "loop": true,
             "tracks": [{"path": "Body/ArmR", "property": "localEulerAngles",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [90, 0, 0]}]}]},
    "hit": {"length": 0.5,
            "tracks": [{"path": "Body", "property": "localScale",
                        "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 1, 1]}]}]},
    "dance": {"length": 1, "loop": true},
    "attack": {"length": 1, "events": [{"time": 0.6, "method": "Throw"}, {"time": 0.2, "method": "SpawnBall"}]},
    "chant": {"length": 0.5, "loop": true, "events": [{"time": 0, "method": "Note", "arg": 1},
                                                        {"time": 0.25, "method": "Note", "arg": 2}]}}
})";

class AnimatorInScene : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = [] {
            RegisterAnimationTypes(Registry::Global());
            Registry::Global().AddComponent<Pitcher>("AnimatorTestPitcher");
            Registry::Global().AddComponent<Echo>("AnimatorTestEcho");
            return true;
        }();
        (void)registered;
        Calls().clear();
        Time::Reset();
        Scene::SetActive(&scene);
        character = scene.CreateObject("Enemy");
        body = scene.CreateObject("Body", &character->transform());
        arm = scene.CreateObject("ArmR", &body->transform());
        body->transform().setLocalPosition({0, 1, 0});
        pitcher = character->AddComponent<Pitcher>();
        animator = character->AddComponent<Animator>();
        Use(kCharacter);
    }
    // scene is a member about to be destroyed, so the global active pointer must not keep its
    // address.
    void TearDown() override { Scene::SetActive(nullptr); }

    // Assigning controller frees the previous one, so the animator's raw pointer has to be
    // replaced before another frame runs.
    void Use(const std::string& text) {
        controller = AnimatorController::FromJson(json::parse(text), "Character.json");
        animator->controller = controller.get();
    }
    // The clock moves first so that the updates see this frame's dt. Late updates are not run
    // here; the far-from-play test adds them itself.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(dt);
            scene.RunStartAndUpdate();
            scene.FlushDestroyed();
        }
    }
    // Frames until the animator leaves `state`; the state time it had reached, or -1 if it never leaves.
    double TimeReachedIn(const char* state, int limit = 100) {
        // `last` is read before each step, so the result is the time seen just before the frame
        // that leaves. It is also -1 when the animator was not in `state` to begin with, and
        // `limit` keeps a state without an exit from looping forever.
        double last = -1;
        for (int i = 0; i < limit && animator->IsInState(state); ++i) {
            last = animator->stateTime();
            Frames(1);
        }
        return animator->IsInState(state) ? -1 : last;
    }

    std::unique_ptr<AnimatorController> controller;  // outlives the scene's animator
    Scene scene;
    SceneObject *character = nullptr, *body = nullptr, *arm = nullptr;
    Pitcher* pitcher = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorInScene, StartsInTheDefaultStateAndPlaysItsClipOnTheChildren) {
    EXPECT_EQ(animator->currentStateName(), "");
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(animator->stateTime(), 0.5, 1e-5);
    EXPECT_NEAR(body->transform().localPosition().y, 1.2f, 1e-4);  // rest 1, plus half of 0.4
}

TEST_F(AnimatorInScene, AFloatAboveAndBelowTheThresholdSwitchesWalking) {
    // The steps run in sequence on one animator, and both comparisons are strict. At 0.1 Idle does
    // not start walking, and once 0.2 has started it, 0.1 does not stop it, so a value resting on
    // the threshold cannot flicker between the states.
    struct Step {
        float speed;
        const char* state;
    } steps[] = {{0.1f, "Idle"}, {0.2f, "Walk"}, {0.1f, "Walk"}, {0.05f, "Idle"}, {3.0f, "Walk"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.speed);
        animator->SetFloat("speed", s.speed);
        Frames(1);
        EXPECT_EQ(animator->currentStateName(), s.state);
    }
}

TEST_F(AnimatorInScene, TheClipDrivesTheChildAndUnanimatedPropertiesGoBackToRest) {
    Frames(3);  // Idle lifts the body
    ASSERT_GT(body->transform().localPosition().y, 1.05f);
    animator->SetFloat("speed", 1);
    // The frame that takes the transition already plays 0.1 s of Walk, so five frames reach 0.5 s
    // and the arm stands at 45 of 90 degrees.
    Frames(5);  // Walk for half its clip
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 45.0f, 1e-2);
    EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-6);  // walk leaves the body alone: back to rest
    animator->SetFloat("speed", 0);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 0.0f, 1e-3);
}

TEST_F(AnimatorInScene, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    Frames(1);
    animator->SetTrigger("damage");
    EXPECT_TRUE(animator->IsTriggerSet("damage"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_FALSE(animator->IsTriggerSet("damage"));
    EXPECT_NEAR(body->transform().localScale().x, 1.2f, 1e-4);  // a fifth into the hit clip
}

TEST_F(AnimatorInScene, ATriggerNoTransitionCanTakeWaitsForOne) {
    animator->SetFloat("speed", 1);
    Frames(1);
    ASSERT_TRUE(animator->IsInState("Walk"));
    // A trigger stays set until a transition uses it or ResetTrigger clears it, so one set too
    // early acts later, when a fitting state is reached.
    animator->SetTrigger("dance");  // only Idle dances
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(animator->IsTriggerSet("dance"));
    animator->SetFloat("speed", 0);
    Frames(2);  // Walk -> Idle, then Idle -> Dance
    EXPECT_TRUE(animator->IsInState("Dance"));
    EXPECT_FALSE(animator->IsTriggerSet("dance"));
    animator->SetTrigger("dance");
    animator->ResetTrigger("dance");
    EXPECT_FALSE(animator->IsTriggerSet("dance"));
}

TEST_F(AnimatorInScene, ExitTimeLeavesOnceTheClipHasPlayedThrough) {
    Frames(1);
    animator->SetTrigger("damage");
    Frames(1);
    // Hit already stands at 0.1 s here and is last seen at about 0.5. The 1e-6 slack below absorbs
    // the rounding from adding 0.1f repeatedly.
    double reached = TimeReachedIn("Hit");
    ASSERT_GE(reached, 0) << "never left Hit";
    EXPECT_GE(reached, 0.5 - 1e-6);  // not before the clip's end
    EXPECT_LT(reached, 0.6 - 1e-6);  // and in the first frame after it
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(body->transform().localScale().x, 1.0f, 1e-6);
}

TEST_F(AnimatorInScene, AnAnyStateTransitionDoesNotRestartItsOwnStateUnlessAllowed) {
    Frames(1);
    animator->SetTrigger("damage");
    Frames(2);
    double before = animator->stateTime();
    // Hit is at 0.2 s. By default an any-state transition skips the state it leads to, so the clip
    // runs on to 0.3 and the trigger stays unused.
    animator->SetTrigger("damage");
    Frames(1);
    EXPECT_GT(animator->stateTime(), before);  // still the same play of Hit
    EXPECT_TRUE(animator->IsTriggerSet("damage"));

    json text = json::parse(kCharacter);
    text["transitions"][0]["canTransitionToSelf"] = true;
    Use(text.dump());
    Frames(1);
    animator->SetTrigger("damage");
    Frames(3);
    // Hit is at 0.3 s. With canTransitionToSelf the trigger starts it over, so the next frame ends
    // at 0.1 and not at 0.4.
    animator->SetTrigger("damage");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_NEAR(animator->stateTime(), 0.1, 1e-5);  // restarted
}

TEST_F(AnimatorInScene, ADisabledAnimatorDoesNothingButKeepsItsParameters) {
    Frames(2);
    Vector3 pose = body->transform().localPosition();
    double time = animator->stateTime();
    animator->setEnabled(false);
    animator->SetTrigger("damage");
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Time and pose are compared without a tolerance, because a disabled animator must not change
    // them at all.
    EXPECT_EQ(animator->stateTime(), time);
    EXPECT_EQ(body->transform().localPosition(), pose);
    EXPECT_TRUE(animator->IsTriggerSet("damage"));
    animator->Advance(0.1f);  // stepping by hand is refused too
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->setEnabled(true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hit"));
}

TEST_F(AnimatorInScene, TheAttackClipCallsSpawnBallThenThrowOncePerAttack) {
    Frames(1);
    for (int attack = 1; attack <= 2; ++attack) {
        SCOPED_TRACE(attack);
        animator->SetTrigger("attack");
        Frames(1);
        ASSERT_TRUE(animator->IsInState("Attack"));
        // Twenty frames are 2 s, enough for the 1 s clip and the return to Idle. The next round
        // depends on that, since the attack transition leaves from Idle.
        Frames(20);  // through the clip and back to Idle
        EXPECT_TRUE(animator->IsInState("Idle"));
        std::vector<std::string> expected;
        for (int i = 0; i < attack; ++i) expected.insert(expected.end(), {"SpawnBall", "Throw"});
        EXPECT_EQ(Calls(), expected);
    }
}

TEST_F(AnimatorInScene, OneLongFramePassesEveryEventInOrder) {
    Frames(1);
    animator->SetTrigger("attack");
    // This short frame enters Attack at 0.05 s, before both events. The 3 s frame then has to
    // cross 0.2 and 0.6 in one go, in time order, and must not repeat them past the clip's end at
    // 1 s.
    Frames(1, 0.05f);
    Frames(1, 3.0f);  // far past the end of the clip
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SpawnBall", "Throw"}));
}

TEST_F(AnimatorInScene, EventsReachEveryComponentThatHasTheMethod) {
    character->AddComponent<Echo>();
    Frames(1);
    animator->SetTrigger("attack");
    Frames(12);
    // Pitcher was added in SetUp and Echo after it, and Throw reaches them in that order. Echo has
    // no SpawnBall, so that event is logged once.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SpawnBall", "Throw", "Echo.Throw"}));
}

TEST_F(AnimatorInScene, ALoopingClipFiresItsEventsOncePerLoopWithTheirArguments) {
    Frames(1);
    animator->SetBool("loud", true);
    // 0.125 is exact in binary, so frames land precisely on the events: Note1 at 0, 0.5 and 1.0,
    // Note2 at 0.25, 0.75 and 1.25. An event at time 0 fires on entry, and one at the very end of
    // a frame's span fires in that frame.
    Frames(10, 0.125f);  // Chant enters on the first of these: 1.25 s of a 0.5 s loop
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Note1", "Note2", "Note1", "Note2", "Note1", "Note2"}));
}

TEST_F(AnimatorInScene, AnEventThatSwitchesTheAnimatorOffEndsThePass) {
    json text = json::parse(kCharacter);
    // Both events are due at 0.2, so SpawnBall is next in the same pass when StopAnimator disables
    // the animator, and it must still be dropped.
    text["clips"]["attack"]["events"] = json::parse(R"([{"time": 0.2, "method": "StopAnimator"},
                                                        {"time": 0.2, "method": "SpawnBall"}])");
    Use(text.dump());
    Frames(1);
    animator->SetTrigger("attack");
    Frames(5);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StopAnimator"}));
}

TEST_F(AnimatorInScene, AnEventNoComponentOffersIsReportedOnce) {
    json text = json::parse(kCharacter);
    text["clips"]["attack"]["events"] = json::parse(R"([{"time": 0.1, "method": "Vanish"}])");
    Use(text.dump());
    LogCapture log;
    Frames(1);
    // Twelve frames play the 1 s clip and return to Idle, so the second attack really starts and
    // reaches the event again. The warning must still appear a single time.
    for (int i = 0; i < 2; ++i) {
        animator->SetTrigger("attack");
        Frames(12);
    }
    int warnings = 0;
    for (const auto& e : log.entries)
        if (e.level == LogLevel::Warning && e.message.find("\"Vanish\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorInScene, UnknownAndMismatchedParametersAreReportedAndHandledSafely) {
    LogCapture log;
    animator->SetFloat("sped", 2);  // not declared: kept, and reported
    animator->SetFloat("sped", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("sped"), 3);
    animator->SetBool("speed", true);  // declared as a float: refused
    EXPECT_FALSE(animator->GetBool("speed"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0);
    // These count messages, not calls: two SetFloat calls on "sped" give one, and so do the
    // SetBool and GetBool on "speed".
    EXPECT_EQ(log.Count("Animator: the controller \"Character.json\" has no parameter \"sped\""), 1);
    EXPECT_EQ(log.Count("Animator: \"speed\" is a float parameter, not a bool"), 1);
}

TEST_F(AnimatorInScene, ACrossFadeBlendsFromThePoseItLeaves) {
    json text = json::parse(kCharacter);
    text["transitions"][1]["duration"] = 0.4;  // Idle -> Walk
    Use(text.dump());
    Frames(1);
    animator->SetFloat("speed", 1);
    Frames(1);
    ASSERT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(animator->isInTransition());
    // A quarter of the way from rest (0) to the walk's 9 degrees at 0.1 s.
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 9.0f * 0.25f, 1e-2);
    // The 0.4 s fade is complete after four frames in all, and the arm follows the walk clip
    // alone: 0.4 of 90 degrees is 36.
    Frames(3);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 36.0f, 1e-2);
}

// Far from play the animator writes nothing, yet a cross-fade begun there starts from the pose
// it would have shown, and once near every animated value is exactly what it would have been.
TEST_F(AnimatorInScene, FarFromPlayItWritesNothingAndComesBackExactly) {
    json text = json::parse(kCharacter);
    text["transitions"][1]["duration"] = 0.4;  // Idle -> Walk
    Use(text.dump());
    Vicinity::ClearSpots();
    bool piece = false;  // the character is a piece of a level, which dozes off while far
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            if (piece) scene.RunLateUpdate();
        }
    };
    // Plays six frames of walking, the first `farFrames` of them far away, and returns the poses
    // of frames 2 to 5. Runs with 0, 1 or 2 far frames thus give lists of equal length that can be
    // compared entry by entry. The fade spans the first four frames, so the recorded stretch
    // covers its end and the plain walk after it.
    auto play = [&](int farFrames) {
        // An earlier run leaves the arm turned by the walk. Clock, pose, controller and speed are
        // put back first, because the poses are compared exactly and a leftover would show.
        Time::Reset();
        body->transform().setLocalPosition({0, 1, 0});
        arm->transform().setLocalRotation({});
        Use(text.dump());
        animator->Rebind();
        animator->SetFloat("speed", 0);
        Vicinity::Set({1000, 0, 0}, 10);
        frames(3);
        EXPECT_EQ(scene.dormantUnitCount(), piece ? 1u : 0u);
        animator->SetFloat("speed", 1);  // the fade begins while far
        frames(farFrames);
        if (farFrames > 0) {
            EXPECT_EQ(body->transform().localPosition(), (Vector3{0, 1, 0})) << "nothing written far";
        }
        Vicinity::Set({0, 0, 0}, 10);
        std::vector<std::pair<Vector3, Quaternion>> poses;  // every frame near, the fade's included
        for (int i = farFrames; i < 6; ++i) {
            frames(1);
            if (i >= 2) poses.emplace_back(body->transform().localPosition(), arm->transform().localRotation());
        }
        return poses;
    };
    Vicinity::SetEnabled(false);
    const auto awake = play(0);
    Vicinity::SetEnabled(true);
    for (int farFrames : {1, 2}) {
        SCOPED_TRACE(farFrames);
        EXPECT_EQ(play(farFrames), awake);
    }
    // Dozing, it steps its states but works out no pose until the fade needs one.
    SceneObject* level = scene.CreateObject("Level");
    character->transform().SetParent(&level->transform(), true);
    scene.AddDormantUnits(*level);
    // Both lambdas captured `piece` by reference, so from here on `frames` also runs late updates
    // and `play` expects one dormant unit.
    piece = true;
    for (int farFrames : {1, 2}) {
        SCOPED_TRACE(farFrames);
        EXPECT_EQ(play(farFrames), awake);
    }
    // Vicinity is static state that the fixture's TearDown does not touch, so it is cleared here.
    Vicinity::Clear();
}

TEST_F(AnimatorInScene, PlayJumpsToAStateAtANormalizedTime) {
    Frames(1);
    // Play acts at once, without a frame. Half of Hit is 0.25 s, and one more frame makes 0.35 of
    // 0.5 s, so the scale becomes 1 + 0.7 = 1.7.
    animator->Play("Hit", 0.5f);
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_NEAR(animator->normalizedTime(), 0.5, 1e-6);
    Frames(1);
    EXPECT_NEAR(body->transform().localScale().x, 1.7f, 1e-4);
    LogCapture log;
    animator->Play("Fly");
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_TRUE(log.Contains("Animator: the controller \"Character.json\" has no state \"Fly\""));
}

}  // namespace
