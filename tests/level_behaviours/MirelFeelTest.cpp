/*
 * Checks how a feel finds the player for a tag, and how collision and trigger sources drive it.
 * Every player holds an effect that merely counts, so a test calls the feel or a source and then
 * reads the counters to see which entry was reached. Counts add up over a whole test, since
 * nothing sets them back. Log lines are captured to tell a silent miss from a reported one.
 */
#include "level_behaviours/MirelFeel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "PhysicsScene.h"
#include "level_behaviours/CollisionFeedback.h"
#include "level_behaviours/TriggerFeedback.h"
#include "platform/core/Log.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/Collision.h"

namespace {

// An effect that only counts how often it is played and reset.
class CountingFeedback : public platform::Feedback {
public:
    int plays = 0, resets = 0;
    const char* kind() const override { return "counting"; }
    void Play(platform::FeedbackPlayer&) override { ++plays; }
    void Reset() override { ++resets; }
    platform::RecordFields Fields() override { return platform::FieldsOf(*this); }
    // Nothing to register: the counters are test state, not authored fields.
    static void Reflect(platform::TypeBuilder<CountingFeedback>&) {}
};

// A "Gate" with a MirelFeel of entries "Trigger", "trigger", "collision" and an entry without a
// player, each player holding one counting effect.
class MirelFeels : public bt_test::PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        gate = scene.CreateObject("Gate");
        feel = gate->AddComponent<Code::Utils::MirelFeel>();
        // Order matters, because the lookup takes the first match: "Trigger" has to come before
        // "trigger" for the shadowing test to mean anything.
        for (const char* tag : {"Trigger", "trigger", "collision"}) {
            platform::SceneObject* o = scene.CreateObject(std::string(tag) + "Player", &gate->transform());
            auto* player = o->AddComponent<platform::FeedbackPlayer>();
            // The player owns the effect. The map keeps a plain pointer, valid as long as the
            // scene's objects live, and its keys are case-sensitive, so "Trigger" and "trigger"
            // have separate counters.
            counters[tag] = &player->Add(std::make_unique<CountingFeedback>());
            feel->feedbacks.push_back({tag, player});
        }
        feel->feedbacks.push_back({"silent", nullptr});
    }
    // The tag must be one that SetUp stored, in the same case. "silent" has no counter.
    int Plays(const char* tag) { return counters[tag]->plays; }
    // Fills in only the collider, on a new object carrying the tag; the sources under test need no
    // contact data.
    platform::Collision CollisionWithTag(const std::string& tag) {
        platform::SceneObject* o = scene.CreateObject("Party");
        o->tag = tag;
        platform::Collision c;
        c.collider = o->AddComponent<platform::SphereCollider>();
        return c;
    }

    platform::SceneObject* gate = nullptr;
    Code::Utils::MirelFeel* feel = nullptr;
    std::map<std::string, CountingFeedback*> counters;
};

TEST_F(MirelFeels, TheFirstEntryMatchingWithoutRegardToCaseWins) {
    // Captures from the first call on, so the check at the end covers every lookup in the test,
    // the one without a player included.
    platform::LogCapture lines;
    feel->Play("TRIGGER");
    feel->Play("trigger");
    feel->Play("Collision");
    EXPECT_EQ(Plays("Trigger"), 2);
    EXPECT_EQ(Plays("trigger"), 0);  // shadowed by the earlier "Trigger"
    EXPECT_EQ(Plays("collision"), 1);
    feel->Revert("tRiGgEr");
    EXPECT_EQ(counters["Trigger"]->resets, 1);
    EXPECT_EQ(counters["trigger"]->resets, 0);
    feel->Play("silent");  // an entry without a player: nothing to play, nothing wrong
    EXPECT_TRUE(lines.entries.empty());
}

TEST_F(MirelFeels, AnUnknownTagWritesOneErrorLineAndPlaysNothing) {
    for (const char* op : {"Play", "Revert"}) {
        SCOPED_TRACE(op);
        // Made anew for each operation, so that each is held to exactly one line of its own.
        platform::LogCapture lines;
        if (std::string(op) == "Play") feel->Play("Boom");
        else feel->Revert("Boom");
        // An ASSERT, because the lines below read the first entry and must not run on an empty
        // list.
        ASSERT_EQ(lines.entries.size(), 1u);
        EXPECT_EQ(lines.entries[0].level, platform::LogLevel::Error);
        EXPECT_EQ(lines.entries[0].message, "Gate tag not match = Boom");  // the tag as asked, not upper-cased
        EXPECT_EQ(lines.entries[0].context, "Gate");
        for (auto& [tag, counter] : counters) {
            EXPECT_EQ(counter->plays, 0) << tag;
            EXPECT_EQ(counter->resets, 0) << tag;
        }
    }
}

TEST_F(MirelFeels, CollisionFeedbackPlaysCollisionForItsTagOrForAnyoneWithoutOne) {
    auto* fb = gate->AddComponent<Code::Utils::CollisionFeedback>();
    struct Case {
        std::string compareTag, partyTag;
        bool plays;
    };
    // Running total over the cases: 1, 2, 3, then still 3 for the two that do not match.
    int expected = 0;
    for (const Case& c : {Case{"", "Untagged", true}, Case{"", "Ball", true}, Case{"Ball", "Ball", true},
                          Case{"Ball", "Untagged", false}, Case{"Ball", "ball", false}}) {
        SCOPED_TRACE(c.compareTag + " / " + c.partyTag);
        fb->compareTag = c.compareTag;
        // The last case shows that this comparison does respect case: "ball" does not pass for
        // "Ball", although the feel's own tag lookup ignores case.
        fb->OnCollisionEnter(CollisionWithTag(c.partyTag));
        expected += c.plays;
        EXPECT_EQ(Plays("collision"), expected);
    }
    EXPECT_EQ(Plays("Trigger"), 0);
}

TEST_F(MirelFeels, TriggerFeedbackPlaysTriggerForEveryColliderThatEnters) {
    auto* fb = gate->AddComponent<Code::Utils::TriggerFeedback>();
    for (const char* tag : {"Ball", "Untagged", "Finish"}) fb->OnTriggerEnter(*CollisionWithTag(tag).collider);
    // All three plays land on the first entry, whatever tag the entering object has.
    EXPECT_EQ(Plays("Trigger"), 3);
    EXPECT_EQ(Plays("collision"), 0);
}

TEST_F(MirelFeels, FeedbackSourcesWithoutAFeelFailInTheirOwnMoment) {
    platform::SceneObject* bare = scene.CreateObject("Bare");
    auto* fb = bare->AddComponent<Code::Utils::TriggerFeedback>();
    // The component was added outside the expectation, so an object without a feel must be
    // accepted at that point; the error belongs to the first event that needs the feel.
    EXPECT_THROW(fb->OnTriggerEnter(*CollisionWithTag("Ball").collider), platform::MissingReferenceError);
}

}  // namespace
