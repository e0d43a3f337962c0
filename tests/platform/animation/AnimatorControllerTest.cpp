/*
 * Checks how AnimatorController::FromJson turns JSON into a controller and how it refuses faulty
 * input. The data tests read kValid directly, the fault cases patch a copy of it in one place and
 * search the ContentError for file, spot and reason, and the file tests write it to a temporary
 * folder and load it through Resources. The last test reads the game's own Player.json and
 * Enemy.json instead. The type registry and the Resources root are shared by the whole process, so
 * the file fixture registers once and puts the root back after each test.
 */
#include "platform/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

using namespace platform;
using nlohmann::json;

namespace {

// The fault cases address this document by index, for example /transitions/1 for the any-state
// transition and /states/2 for Empty, so reordering entries breaks them.
const json kValid = json::parse(R"({
  "type": "AnimatorController",
  "parameters": [{"name": "speed", "type": "float", "default": 0.5},
                 {"name": "grounded", "type": "bool", "default": true},
                 {"name": "damage", "type": "trigger"}],
  "defaultState": "Walk",
  "states": [{"name": "Idle", "clip": "idle"},
             {"name": "Walk", "clip": "walk", "speedParameter": "speed"},
             {"name": "Empty"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"float": "speed", "greater": 0.1}, {"bool": "grounded"}]},
    {"from": "*", "to": "Empty", "conditions": [{"trigger": "damage"}], "duration": 0.2},
    {"from": "Empty", "to": "Idle", "exitTime": 1}],
  "clips": {
    "idle": {"length": 1, "loop": true,
             "tracks": [{"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 1, 0]}]}]},
    "walk": {"loop": true,
             "tracks": [{"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]},
                        {"path": "Body/LegL", "property": "localEulerAngles",
                         "keys": [{"time": 0, "value": [30, 0, 0]}, {"time": 0.8, "value": [-30, 0, 0]}]}],
             "events": [{"time": 0.4, "method": "Step", "arg": 2}]}}
})");

TEST(AnimatorControllerData, ReadsEveryPartAndResolvesTheNames) {
    auto c = AnimatorController::FromJson(kValid, "Test.json");
    ASSERT_EQ(c->parameters().size(), 3u);
    EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
    EXPECT_TRUE(c->parameters()[1].defaultBool);
    EXPECT_EQ(c->parameters()[2].type, AnimatorParameterType::Trigger);
    // Walk is the second state, so this fails if the loader ignores "defaultState" and takes the
    // first entry.
    EXPECT_EQ(c->defaultState(), c->FindState("Walk"));

    const AnimatorState& walk = c->states()[c->FindState("Walk")];
    // The state Walk plays the clip walk, while Empty names no clip and yields a null pointer,
    // which callers have to expect.
    EXPECT_EQ(c->ClipOf(c->FindState("Walk"))->name, "walk");
    EXPECT_EQ(walk.speedParameterIndex, c->FindParameter("speed"));
    EXPECT_EQ(c->ClipOf(c->FindState("Empty")), nullptr);

    const auto& t = c->transitions();
    EXPECT_EQ(t[0].fromState, c->FindState("Idle"));
    EXPECT_EQ(t[0].conditions[0].mode, AnimatorCondition::Mode::FloatGreater);
    EXPECT_EQ(t[0].conditions[1].mode, AnimatorCondition::Mode::BoolEquals);
    EXPECT_TRUE(t[0].conditions[1].value);  // "equals" defaults to true
    EXPECT_TRUE(t[1].fromAnyState());
    EXPECT_EQ(t[1].conditions[0].parameterIndex, c->FindParameter("damage"));
    EXPECT_TRUE(t[2].hasExitTime);
    EXPECT_FALSE(t[0].hasExitTime);

    const AnimationClip& walkClip = c->clips()[c->FindClip("walk")];
    EXPECT_FLOAT_EQ(walkClip.length, 0.8f);  // from its last key
    // A numeric argument can be read in two forms: the 2 in the document arrives as an int and as
    // a float.
    EXPECT_EQ(walkClip.events[0].arg.i, 2);
    EXPECT_FLOAT_EQ(walkClip.events[0].arg.f, 2.0f);
}

// A binding is one pair of path and property, whichever clip it comes from. The three tracks
// therefore give two bindings, since both clips move Body's localPosition.
TEST(AnimatorControllerData, BindingsJoinTheSamePropertyAcrossClips) {
    auto c = AnimatorController::FromJson(kValid, "Test.json");
    ASSERT_EQ(c->bindings().size(), 2u);  // Body position (both clips) and the leg's angles (walk only)
    int body = -1, leg = -1;
    // The conditional chooses which variable receives b, so the test does not depend on the order
    // in which the bindings are stored.
    for (int b = 0; b < 2; ++b) (c->bindings()[b].path == "Body" ? body : leg) = b;
    const int idle = c->FindClip("idle"), walk = c->FindClip("walk");
    EXPECT_GE(c->TrackFor(idle, body), 0);
    EXPECT_GE(c->TrackFor(walk, body), 0);
    // A result of -1 means the clip has no track for that binding. Otherwise the result indexes
    // the tracks of that same clip.
    EXPECT_EQ(c->TrackFor(idle, leg), -1);
    EXPECT_EQ(c->clips()[walk].tracks[c->TrackFor(walk, leg)].path, "Body/LegL");
}

// Each case breaks the valid controller in one place: `patch` is a JSON pointer and a value.
struct Broken {
    const char* name;
    const char* pointer;
    const char* value;
    // This can differ from `pointer`: a late event is patched in at /clips/idle/events but
    // reported at /clips/idle/length, and a bad trigger name is reported one level deeper than the
    // patched condition.
    const char* spot;     // expected in the message: where
    const char* message;  // expected in the message: what
};

class AnimatorControllerFaults : public ::testing::TestWithParam<Broken> {};

TEST_P(AnimatorControllerFaults, AreReportedWithTheSpot) {
    const Broken& b = GetParam();
    json doc = kValid;
    // Writing through a JSON pointer replaces an existing value or adds a missing key, which is
    // how /states/0/clips and /parameters/2/default introduce keys that kValid lacks. doc is a
    // copy, so the cases cannot affect one another.
    doc[json::json_pointer(b.pointer)] = json::parse(b.value);
    try {
        AnimatorController::FromJson(doc, "Broken.json");
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find(b.spot), std::string::npos) << what;
        EXPECT_NE(what.find(b.message), std::string::npos) << what;
    }
}

// Some cases mark the exact edge of a rule. KeysOutOfOrder sets the second key's time to 0, the
// same as the first, so equal times are refused as well as falling ones. UnknownSource shows that
// "Any" is looked up as an ordinary state name, unlike "*", and StateNamedAny keeps a state from
// taking "*" as its name. EventAfterTheEnd puts an event at 1.5 into a clip of length 1.
INSTANTIATE_TEST_SUITE_P(
    Controller, AnimatorControllerFaults,
    ::testing::Values(
        Broken{"UnknownClip", "/states/0/clip", R"("idel")", "/states/0/clip", "\"idel\", which is not in \"clips\""},
        Broken{"UnknownDefault", "/defaultState", R"("Run")", "defaultState", "\"Run\" is not a state"},
        Broken{"UnknownTarget", "/transitions/0/to", R"("Run")", "/transitions/0/to", "no state named \"Run\""},
        Broken{"UnknownSource", "/transitions/2/from", R"("Any")", "/transitions/2/from", "no state named \"Any\""},
        Broken{"UnknownParameter", "/transitions/1/conditions/0", R"({"trigger": "hurt"})",
               "/transitions/1/conditions/0/trigger", "no parameter named \"hurt\""},
        Broken{"WrongKind", "/transitions/1/conditions/0", R"({"trigger": "speed"})", "/transitions/1/conditions/0",
               "\"speed\" is a float parameter, not a trigger"},
        Broken{"SpeedParameterNotFloat", "/states/1/speedParameter", R"("grounded")", "/states/1/speedParameter",
               "not a float parameter"},
        Broken{"TwoFloatTests", "/transitions/0/conditions/0", R"({"float": "speed", "greater": 1, "less": 2})",
               "/transitions/0/conditions/0", "one of \"greater\" or \"less\""},
        Broken{"FiresEveryFrame", "/transitions/2", R"({"from": "Empty", "to": "Idle"})", "/transitions/2",
               "needs \"conditions\" or an \"exitTime\""},
        Broken{"DuplicateState", "/states/2/name", R"("Idle")", "/states/2/name", "a second state named \"Idle\""},
        Broken{"StateNamedAny", "/states/2/name", R"("*")", "/states/2/name", "any state"},
        Broken{"TriggerDefault", "/parameters/2/default", "true", "/parameters/2/default", "a trigger has no default"},
        Broken{"UnknownKey", "/states/0/clips", R"("idle")", "/states/0/clips", "unknown key \"clips\""},
        Broken{"KeysOutOfOrder", "/clips/walk/tracks/1/keys/1/time", "0", "/clips/walk/tracks/1/keys/1",
               "key times must rise"},
        Broken{"EventAfterTheEnd", "/clips/idle/events", R"([{"time": 1.5, "method": "Late"}])", "/clips/idle/length",
               "has a key or event at 1.5"},
        Broken{"UnknownProperty", "/clips/idle/tracks/0/property", R"("position")", "/clips/idle/tracks/0/property",
               "expected one of localPosition, localEulerAngles, localScale"},
        Broken{"NoStates", "/states", "[]", "/states", "at least one state"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

class AnimatorControllerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initialiser runs once per process, so the types enter the global registry a
        // single time however many tests run.
        static bool registered = [] {
            RegisterAnimationTypes(Registry::Global());
            return true;
        }();
        (void)registered;
        previousRoot_ = Resources::Root();
    }
    void TearDown() override {
        // The root goes back before the folder is deleted, so Resources is not left pointing at a
        // missing path. dir_ stays empty when a test did not call UseFolderWith, and then nothing
        // is deleted.
        Resources::SetRoot(previousRoot_);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Stores doc under the resource name plus ".json", so "animation/Hero" becomes
    // animation/Hero.json. The folder carries the running test's name, which keeps tests from
    // sharing files.
    void UseFolderWith(const std::string& resource, const json& doc) {
        dir_ = std::filesystem::temp_directory_path() /
               ("anim_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_ / std::filesystem::path(resource).parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything loads it.
        std::ofstream(dir_ / (resource + ".json")) << doc.dump(2);
        Resources::SetRoot(dir_);
    }
    std::filesystem::path previousRoot_, dir_;
};

TEST_F(AnimatorControllerFiles, LoadThroughResourcesAsOneSharedAsset) {
    UseFolderWith("animation/Hero", kValid);
    auto* a = Resources::Load<AnimatorController>("animation/Hero");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, Resources::Load<AnimatorController>("animation/Hero"));
    EXPECT_EQ(a->FindState("Walk"), a->defaultState());
    EXPECT_EQ(a->Finish(), "");
}

TEST_F(AnimatorControllerFiles, ABrokenFileNamesItselfAndTheSpot) {
    json doc = kValid;
    doc["transitions"][0]["to"] = "Run";
    UseFolderWith("animation/Hero", doc);
    try {
        Resources::LoadAsset("animation/Hero");
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file.find("Hero.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/transitions/0/to"), std::string::npos) << e.what();
    }
}

// The game's own controllers: what the player and enemy code relies on is there.
TEST(AnimatorControllerAssets, PlayerAndEnemyControllersLoadWithTheGamesParameters) {
    const std::filesystem::path assets = std::filesystem::path(BT_SOURCE_DIR) / "assets/animation";
    auto load = [&](const char* file) {
        std::ifstream in(assets / file);
        // This is EXPECT because ASSERT returns without a value, which a lambda returning a
        // controller cannot do. With a missing file, json::parse then throws on the unreadable
        // stream and the test ends there.
        EXPECT_TRUE(in.good()) << file;
        return AnimatorController::FromJson(json::parse(in), file);
    };
    auto player = load("Player.json");
    EXPECT_EQ(player->parameters()[player->FindParameter("speed")].type, AnimatorParameterType::Float);
    EXPECT_EQ(player->parameters()[player->FindParameter("damage")].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(player->parameters()[player->FindParameter("dance")].type, AnimatorParameterType::Trigger);

    auto enemy = load("Enemy.json");
    EXPECT_EQ(enemy->parameters()[enemy->FindParameter("getDamage")].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(enemy->parameters()[enemy->FindParameter("attack")].type, AnimatorParameterType::Trigger);
    const AnimationClip* attack = enemy->ClipOf(enemy->FindState("Attack"));
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->events.size(), 3u);
    EXPECT_EQ(attack->events[0].method, "SpawnBall");
    EXPECT_EQ(attack->events[1].method, "Throw");
    EXPECT_EQ(attack->events[2].method, "PlaySound") << "the swing is heard with the throw";
    EXPECT_EQ(attack->events[2].arg.s, "enemyThrow");
    EXPECT_FALSE(attack->loop);
}

}  // namespace
