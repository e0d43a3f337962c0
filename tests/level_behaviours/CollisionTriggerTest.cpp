/*
 * Checks that a CollisionTrigger passes each of the four contact moments to its own event list,
 * and only when the other party's tag matches compareTag exactly. The fixture builds a gate from a
 * template in which each list calls Note on the ContactLog beside the trigger, so the notes show
 * which lists ran and in what order. Most of the checks call the contact handlers directly with a
 * made-up party, which needs no physics step. The last test lets the physics world produce the
 * contacts from a real fall.
 */
#include "level_behaviours/CollisionTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "game/register_game_types.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"

using bt_test::ExpectNear;

namespace {

// Writes down which authored call reached it.
class ContactLog : public platform::Component {
public:
    // Kept in order of arrival, so comparing the whole list also catches a doubled or misrouted
    // call.
    std::vector<std::string> notes;
    void Note(std::string what) { notes.push_back(what); }
    // The template refers to the method by name, so Note has to be made known here before an event
    // call can reach it.
    static void Reflect(platform::TypeBuilder<ContactLog>& t) { t.Method("Note", &ContactLog::Note); }
};

// A gate whose four event lists each note their own name, relaying contacts with "Ball".
const char* kGate = R"({
  "name": "Gate",
  "components": [
    {"type": "ContactLog"},
    {"type": "CollisionTrigger", "compareTag": "Ball", "collisionEvents": {
      "collisionEnter": [{"target": {"ref": "", "component": "ContactLog"}, "method": "Note", "arg": "collisionEnter"}],
      "triggerEnter":   [{"target": {"ref": "", "component": "ContactLog"}, "method": "Note", "arg": "triggerEnter"}],
      "collisionExit":  [{"target": {"ref": "", "component": "ContactLog"}, "method": "Note", "arg": "collisionExit"}],
      "triggerExit":    [{"target": {"ref": "", "component": "ContactLog"}, "method": "Note", "arg": "triggerExit"}]
    }}
  ]
})";

class CollisionTriggers : public bt_test::PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        platform::Registry& r = platform::Registry::Global();
        RegisterGameTypes(r);
        // The registry is global and outlives a single test, so the type is added only the first
        // time. This has to come before Instantiate, which finds component types by the names in
        // the template.
        if (!r.Find("ContactLog")) r.AddComponent<ContactLog>("ContactLog");
        auto data = std::make_shared<platform::TemplateData>();
        data->path = data->file = "Gate";
        // The template comes from the text above instead of a file, and path and file only receive
        // a label.
        data->root = nlohmann::json::parse(kGate);
        gate = platform::Prefab(data).Instantiate(scene);
        trigger = gate->GetComponent<Code::Utils::CollisionTrigger>();
        log = gate->GetComponent<ContactLog>();
    }
    // A party with a collider, tagged `tag`.
    platform::Collider* Party(const std::string& tag) {
        platform::SceneObject* o = scene.CreateObject("Party");
        o->tag = tag;
        return o->AddComponent<platform::SphereCollider>();
    }
    platform::Collision CollisionWith(platform::Collider* other) {
        // Only the collider is filled in. The trigger reaches the other party's tag through it.
        platform::Collision c;
        c.collider = other;
        return c;
    }
    platform::SceneObject* gate = nullptr;
    Code::Utils::CollisionTrigger* trigger = nullptr;
    ContactLog* log = nullptr;
};

TEST_F(CollisionTriggers, RelaysEachMomentToItsOwnListOnlyForTheTag) {
    struct Case {
        const char* moment;
        std::string tag;
        bool relayed;
    };
    // The refused tags include near misses: "ball" differs only in case and "Balls" only by a
    // letter at the end, so neither a caseless nor a prefix comparison would pass.
    for (const Case& c : {Case{"collisionEnter", "Ball", true}, Case{"collisionExit", "Ball", true},
                          Case{"triggerEnter", "Ball", true}, Case{"triggerExit", "Ball", true},
                          Case{"collisionEnter", "ball", false}, Case{"collisionExit", "Untagged", false},
                          Case{"triggerEnter", "Balls", false}, Case{"triggerExit", "", false}}) {
        SCOPED_TRACE(std::string(c.moment) + " with tag \"" + c.tag + "\"");
        // One gate serves all the cases, so the notes of the case before are dropped first.
        log->notes.clear();
        // Created anew in each round, so the line count below covers this case alone.
        platform::LogCapture lines;
        platform::Collider* other = Party(c.tag);
        const std::string m = c.moment;
        if (m == "collisionEnter") trigger->OnCollisionEnter(CollisionWith(other));
        if (m == "collisionExit") trigger->OnCollisionExit(CollisionWith(other));
        if (m == "triggerEnter") trigger->OnTriggerEnter(*other);
        if (m == "triggerExit") trigger->OnTriggerExit(*other);
        EXPECT_EQ(log->notes, c.relayed ? std::vector<std::string>{c.moment} : std::vector<std::string>{});
        // Only a relayed trigger entry writes a line, and it is exactly "Trigger" at information level.
        if (c.relayed && m == "triggerEnter") {
            ASSERT_EQ(lines.entries.size(), 1u);
            EXPECT_EQ(lines.entries[0].level, platform::LogLevel::Info);
            EXPECT_EQ(lines.entries[0].message, "Trigger");
        } else {
            EXPECT_TRUE(lines.entries.empty());
        }
    }
}

TEST_F(CollisionTriggers, AnEmptyTagIsComparedLikeAnyOther) {
    trigger->compareTag = "";
    trigger->OnTriggerEnter(*Party("Untagged"));
    EXPECT_TRUE(log->notes.empty());
    trigger->OnTriggerEnter(*Party(""));
    EXPECT_EQ(log->notes, std::vector<std::string>{"triggerEnter"});
}

TEST_F(CollisionTriggers, ABallFallingThroughTheGatesVolumeIsRelayedInAndOut) {
    // As a trigger volume the box lets bodies pass through and reports entry and exit instead of a
    // collision.
    gate->AddComponent<platform::BoxCollider>()->isTrigger = true;
    platform::Rigidbody* ball = Body("Ball", {0, 1, 0});
    ball->gameObject().tag = "Ball";
    ball->setVelocity({0, -10, 0});
    // Falls through the same volume without the "Ball" tag, so its contacts must add neither a
    // note nor a log line.
    platform::Rigidbody* other = Body("Crate", {0.1f, 1.2f, 0});
    other->setVelocity({0, -10, 0});
    platform::LogCapture lines;
    // 20 steps of 0.02 s at 10 units a second take the ball from y 1 to y -3, well past the box on
    // both sides.
    Steps(20);  // 4 units down: in and out of the 1-unit box
    EXPECT_EQ(log->notes, (std::vector<std::string>{"triggerEnter", "triggerExit"}));
    EXPECT_EQ(lines.Count("Trigger"), 1);
}

}  // namespace
