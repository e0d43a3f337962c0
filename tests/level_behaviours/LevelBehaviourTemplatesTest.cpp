// Level templates name every level behaviour and its fields as the level designers write them.
#include <gtest/gtest.h>

#include <memory>

#include "BehaviourScene.h"
#include "game/register_game_types.h"
#include "level_behaviours/CollisionFeedback.h"
#include "level_behaviours/CollisionTrigger.h"
#include "level_behaviours/DistanceJoint.h"
#include "level_behaviours/ForwardMotion.h"
#include "level_behaviours/FrictionJoint.h"
#include "level_behaviours/JoystickController.h"
#include "level_behaviours/Magnet.h"
#include "level_behaviours/MirelFeel.h"
#include "level_behaviours/Mover.h"
#include "level_behaviours/RigidbodyFollower.h"
#include "level_behaviours/Rotate.h"
#include "level_behaviours/RotateBymotion.h"
#include "level_behaviours/SlowmoToggler.h"
#include "level_behaviours/TriggerFeedback.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Joystick.h"

using platform::Vector3;

namespace {

// The field values here are repeated as expectations in ReadsEveryComponentWithItsFields, so
// change both together. References find children by name, so renaming Hook or Fx also means
// changing the components that point to them.
const char* kLevelPiece = R"({
  "name": "Piece",
  "components": [
    {"type": "Rigidbody"},
    {"type": "Mover", "motion": [1, 0, 2]},
    {"type": "ForwardMotion", "speed": 3, "direction": [0, 0, 1]},
    {"type": "Rotate", "speed": 2, "eulerAngles": [0, 90, 0]},
    {"type": "RotateBymotion", "rotateSpeed": 120},
    {"type": "RigidbodyFollower", "target": [1, 2, 3], "force": 50},
    {"type": "DistanceJoint", "ConnectedRigidbody": {"ref": "Hook"}, "DetermineDistanceOnStart": false,
     "Distance": 2.5, "Spring": 0.3, "Damper": 1},
    {"type": "FrictionJoint", "Friction": 0.2},
    {"type": "Magnet", "forceMode": "Acceleration", "layerMask": [3, 5], "radius": 4, "force": 7},
    {"type": "JoystickController", "speed": 6},
    {"type": "SlowmoToggler"},
    {"type": "MirelFeel", "feedbacks": [{"tag": "collision", "feedbacks": {"ref": "Fx", "component": "FeedbackPlayer"}},
                                         {"tag": "trigger", "feedbacks": null}]},
    {"type": "CollisionFeedback", "compareTag": "Ball"},
    {"type": "TriggerFeedback"},
    {"type": "CollisionTrigger", "compareTag": "Player", "collisionEvents": {
      "triggerEnter": [{"target": {"ref": "", "component": "SlowmoToggler"}, "method": "Slowmo", "arg": true}],
      "triggerExit": [{"target": {"ref": "", "component": "SlowmoToggler"}, "method": "Slowmo", "arg": false}]}}
  ],
  "children": [
    {"name": "Hook", "position": [0, 4, 0]},
    {"name": "Fx", "components": [{"type": "FeedbackPlayer"}]},
    {"name": "Stick", "components": [{"type": "Joystick", "handleRange": 0.5, "axisOptions": "Horizontal", "snapX": true}]}
  ]
})";

// Builds on the scene without physics and runs no step or frame, so the tests see the fields just
// as the loader filled them, before a component could change them.
class LevelBehaviourTemplates : public bt_test::BehaviourScene {
protected:
    // The types must be registered before Instantiate, which looks them up by the names in the
    // text. The Prefab is only a temporary, and the object returned lives on in the scene.
    // Registration runs on the one global registry at each load, so it has to stand being
    // repeated.
    platform::SceneObject* Load(const char* json) {
        RegisterGameTypes(platform::Registry::Global());
        auto data = std::make_shared<platform::TemplateData>();
        data->path = data->file = "Piece";
        data->root = nlohmann::json::parse(json);
        return platform::Prefab(data).Instantiate(scene);
    }
};

TEST_F(LevelBehaviourTemplates, ReadsEveryComponentWithItsFields) {
    platform::SceneObject* o = Load(kLevelPiece);
    EXPECT_EQ(o->GetComponent<Code::Utils::Mover>()->motion, Vector3(1, 0, 2));
    auto* fm = o->GetComponent<Code::Utils::ForwardMotion>();
    EXPECT_EQ(fm->speed, 3);
    EXPECT_EQ(fm->direction, Vector3(0, 0, 1));
    auto* rot = o->GetComponent<Rotate>();
    EXPECT_EQ(rot->speed, 2);
    EXPECT_EQ(rot->eulerAngles, Vector3(0, 90, 0));
    EXPECT_EQ(o->GetComponent<Code::Utils::RotateBymotion>()->rotateSpeed, 120);
    auto* follower = o->GetComponent<RigidbodyFollower>();
    EXPECT_EQ(follower->target, Vector3(1, 2, 3));
    EXPECT_EQ(follower->force, 50);
    auto* joint = o->GetComponent<Code::Utils::DistanceJoint>();
    // A reference without a component name gives the child's Transform, which is the type this
    // field holds.
    EXPECT_EQ(joint->ConnectedRigidbody.get(), o->transform().Find("Hook"));
    EXPECT_FALSE(joint->DetermineDistanceOnStart);
    // The authored 2.5 is still there because no step has run, and measuring at the start is
    // switched off as well.
    EXPECT_EQ(joint->Distance, 2.5f);
    EXPECT_EQ(joint->Spring, 0.3f);
    EXPECT_EQ(joint->Damper, 1);
    EXPECT_EQ(o->GetComponent<Code::Utils::FrictionJoint>()->Friction, 0.2f);
    auto* magnet = o->GetComponent<Code::Utils::Magnet>();
    // The template writes the force mode as a word, and the loader turns it into the enum value.
    EXPECT_EQ(magnet->forceMode, platform::ForceMode::Acceleration);
    // The template lists layer numbers, which become bits of the mask: 3 and 5 give 8 + 32 = 40.
    EXPECT_EQ(magnet->layerMask.value, (1 << 3) | (1 << 5));
    EXPECT_EQ(magnet->radius, 4);
    EXPECT_EQ(magnet->force, 7);
    EXPECT_EQ(o->GetComponent<Code::Utils::JoystickController>()->speed, 6);
    auto* feel = o->GetComponent<Code::Utils::MirelFeel>();
    // Stops the test here if an entry is missing, since the next lines index the list.
    ASSERT_EQ(feel->feedbacks.size(), 2u);
    EXPECT_EQ(feel->feedbacks[0].tag, "collision");
    // This reference also names a component, so it gives the FeedbackPlayer on the child and not
    // the child's Transform.
    EXPECT_EQ(feel->feedbacks[0].feedbacks.get(), o->transform().Find("Fx")->GetComponent<platform::FeedbackPlayer>());
    // A null reference keeps its entry, with its tag, and only leaves the player empty.
    EXPECT_FALSE(feel->feedbacks[1].feedbacks);
    EXPECT_EQ(o->GetComponent<Code::Utils::CollisionFeedback>()->compareTag, "Ball");
    // The template gives this component no fields, so only its presence is checked.
    EXPECT_NE(o->GetComponent<Code::Utils::TriggerFeedback>(), nullptr);
    auto* stick = o->transform().Find("Stick")->GetComponent<platform::Joystick>();
    EXPECT_EQ(stick->handleRange, 0.5f);
    EXPECT_EQ(stick->axisOptions, platform::Joystick::AxisOptions::Horizontal);
    EXPECT_TRUE(stick->snapX);
    // The template does not mention snapY, so this shows that a field left out keeps its default
    // and is not affected by snapX.
    EXPECT_FALSE(stick->snapY);
}

TEST_F(LevelBehaviourTemplates, AContactRelayDrivesTheSlowMotionSwitch) {
    platform::SceneObject* o = Load(kLevelPiece);
    // The lists are invoked directly, without a contact, so the compareTag check plays no part and
    // only the wiring from template to method is tested.
    auto& events = o->GetComponent<Code::Utils::CollisionTrigger>()->collisionEvents;
    // The template names only the two trigger lists, and a list left out loads as empty.
    EXPECT_TRUE(events.collisionEnter.calls.empty());
    events.triggerEnter.Invoke();
    // The authored argument true reaches Slowmo and brings the time scale down to a quarter. The
    // exit call passes false and restores it to one.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.25f);
    events.triggerExit.Invoke();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(LevelBehaviourTemplates, AContactRelayEndsTheLevelThroughTheStaticRaiser) {
    // A static target is named by its registered name, so the goal needs no receiving component or
    // object in the scene.
    platform::SceneObject* o = Load(R"({
      "name": "Goal",
      "components": [{"type": "CollisionTrigger", "compareTag": "Player", "collisionEvents": {
        "triggerEnter": [{"target": {"static": "MirelEventsTrigger"}, "method": "EndGame", "arg": true}],
        "collisionEnter": [{"target": {"static": "MirelEventsTrigger"}, "method": "StartGame"}]}}]
    })");
    auto& events = o->GetComponent<Code::Utils::CollisionTrigger>()->collisionEvents;
    // The fixture starts in the Boot state, so reaching Game proves that this call arrived. The
    // call has no argument in the template, unlike EndGame, whose true selects Win.
    events.collisionEnter.Invoke();
    EXPECT_EQ(Mirel::MirelEvents::gameState, GameState::Game);
    events.triggerEnter.Invoke();
    EXPECT_EQ(Mirel::MirelEvents::gameState, GameState::Win);
}

}  // namespace
