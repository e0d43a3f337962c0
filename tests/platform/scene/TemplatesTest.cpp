/*
 * Writes small JSON templates into a temporary folder and checks what comes of loading,
 * instantiating and checking them: field values, references, event calls, nested templates, listed
 * names and content errors. The fixture points Resources at that folder and makes its own scene
 * the active one, so a test writes its files first, then loads a prefab and instantiates it.
 * Recorder components and the static operations append to process-wide lists, which the tests read
 * to learn what ran and in which order. The parameterised suites put one template per case through
 * the same steps and compare the reported error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Resources.h"
#include "tests/TempFolder.h"

using namespace platform;
using platform::testing::Moments;
using platform::testing::Recorder;

namespace {

// A component with one of every field kind the loader reads.
struct Holder : Component {
    float speed = 0;
    Vector3 offset;
    Color tint;
    std::vector<int> numbers;
    // The template gives this reference and the next the same path, Body/Hand: this one must end
    // at the Recorder on that object, the next at the object itself.
    Ref<Recorder> recorder;
    Ref<SceneObject> hand;
    Prefab spawn;
    AuthoredEvent onHit;
    // Ties each JSON key to a member. Apart from "type", a key not named here is refused, as the
    // case with "sped" shows, so a new member needs an entry before a template can set it.
    static void Reflect(TypeBuilder<Holder>& t) {
        t.Field("speed", &Holder::speed).Field("offset", &Holder::offset).Field("tint", &Holder::tint)
            .Field("numbers", &Holder::numbers).Field("recorder", &Holder::recorder).Field("hand", &Holder::hand)
            .Field("spawn", &Holder::spawn).Field("onHit", &Holder::onHit);
    }
};

// Where the static operations and the vector-taking method below leave their marks.
std::vector<std::string>& StaticCalls() {
    // Created on the first call and kept for the whole process, so marks outlive a test until
    // SetUp clears them.
    static std::vector<std::string> calls;
    return calls;
}
void Ring() { StaticCalls().push_back("Ring"); }
// The mark carries the argument, so a test can tell whether true or false arrived.
void Light(bool on) { StaticCalls().push_back(on ? "Light on" : "Light off"); }

// Takes the list argument of an event: AimAt stores what it was given, so a test can compare it,
// [1, 2.5, -3] arriving as Vector3(1, 2.5f, -3).
struct Aimer : Component {
    Vector3 aimedAt;
    void AimAt(Vector3 p) { aimedAt = p; }
    static void Reflect(TypeBuilder<Aimer>& t) { t.Method("AimAt", &Aimer::AimAt); }
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global while gtest runs SetUp for each test, so this flag, shared with
        // the derived suites, keeps the types from being registered twice.
        static bool registered = false;
        if (!registered) {
            platform::testing::RegisterRecorder();
            Registry::Global().AddComponent<Holder>("Holder");
            Registry::Global().AddComponent<Aimer>("Aimer");
            // The order of the methods counts: the static_no_method case expects the error to list
            // them as "Ring, Light".
            Registry::Global().AddStatics("Bell").Method("Ring", &Ring).Method("Light", &Light);
            registered = true;
        }
        dir = bt_test::FreshTempFolder("bt_templates_");
        // Deleting and recreating leaves the folder empty. A leftover JSON file would turn up in
        // the listing test's result.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Resources::SetRoot(dir);
        // Instantiate is passed no scene, and the tests count the objects in this one, so it has
        // to be active before a prefab is built.
        Scene::SetActive(&scene);
        // Both lists are shared by the whole process; marks from an earlier test would break the
        // exact comparisons below.
        Moments().clear();
        StaticCalls().clear();
    }
    void TearDown() override {
        // The scene is a member and is destroyed after TearDown, so it stops being the active one
        // while it still exists.
        Scene::SetActive(nullptr);
        // Tests reuse names with other content, such as Thing, so loaded data must not carry over
        // to the next one.
        Resources::Clear();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // A name may hold folders, as in prefabs/effects/Pop, and opening a stream does not create
        // them.
        std::filesystem::create_directories((dir / name).parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads it.
        std::ofstream(dir / (name + ".json")) << text;
    }
    std::filesystem::path dir;
    // gtest builds a new fixture object for each test, so every test starts with its own scene.
    Scene scene;
};

TEST_F(Templates, BuildsFieldsAndResolvesReferencesInsideTheTree) {
    Write("Child", R"({"name": "Child", "components": [{"type": "Recorder", "label": "inner"}]})");
    // The Holder sits on the root and points at Hand, two levels below it, so its references can
    // resolve only once the children exist.
    Write("Thing", R"({
      "name": "Thing", "tag": "Ball", "layer": 3, "position": [1, 2, 3],
      "components": [{"type": "Holder", "speed": 2.5, "offset": [0, 1, 0], "tint": "#ff000080",
                      "numbers": [1, 2], "recorder": {"ref": "Body/Hand"}, "hand": {"ref": "Body/Hand"},
                      "spawn": {"template": "Child"},
                      "onHit": [{"target": {"ref": "Body/Hand", "component": "Recorder"}, "method": "Add", "arg": 5}]}],
      "children": [{"name": "Body", "children": [{"name": "Hand", "components": [{"type": "Recorder", "label": "hand"}]}]},
                   {"template": "Child", "name": "Nested", "position": [0, 5, 0]}]
    })");
    SceneObject* thing = Resources::LoadPrefab("Thing").Instantiate();
    auto* h = thing->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(thing->tag, "Ball");
    EXPECT_EQ(thing->layer, 3);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->offset, Vector3(0, 1, 0));
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2}));
    Transform* hand = thing->transform().Find("Body/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(h->recorder.get(), hand->gameObject().GetComponent<Recorder>());
    EXPECT_EQ(h->hand.get(), &hand->gameObject());
    EXPECT_EQ(h->spawn.path(), "Child");
    h->onHit.Invoke();
    EXPECT_EQ(h->recorder->count, 5);
    // The name given beside the template replaces the template's own name, Child.
    Transform* nested = thing->transform().Find("Nested");
    ASSERT_NE(nested, nullptr);
    // The parent stands at (1, 2, 3) with no rotation or scale authored, so the local position (0,
    // 5, 0) lands at (1, 7, 3).
    EXPECT_EQ(nested->position(), Vector3(1, 7, 3));
    // Moments came after the whole tree (nested instance included) existed, in tree order.
    EXPECT_EQ(Moments(), (std::vector<std::string>{"hand.Awake", "hand.OnEnable", "inner.Awake", "inner.OnEnable"}));
}

TEST_F(Templates, CallsStaticOperationsAndPassesVectorArguments) {
    Write("Thing", R"({
      "components": [{"type": "Aimer"},
                     {"type": "Holder", "onHit": [
                        {"target": {"static": "Bell"}, "method": "Light", "arg": true},
                        {"target": {"ref": "", "component": "Aimer"}, "method": "AimAt", "arg": [1, 2.5, -3]},
                        {"target": {"static": "Bell"}, "method": "Ring"},
                        {"target": {"static": "Bell"}, "method": "Light", "arg": false}]}]
    })");
    SceneObject* thing = Resources::LoadPrefab("Thing").Instantiate();
    EXPECT_TRUE(StaticCalls().empty());  // nothing runs at load
    thing->GetComponent<Holder>()->onHit.Invoke();
    // The calls run in the order listed. AimAt is second but leaves no mark here, so four calls
    // give three marks; its effect is checked on the component.
    EXPECT_EQ(StaticCalls(), (std::vector<std::string>{"Light on", "Ring", "Light off"}));
    EXPECT_EQ(thing->GetComponent<Aimer>()->aimedAt, Vector3(1, 2.5f, -3));
}

TEST_F(Templates, InstantiateAtAPoseAndSharesOnePrefabPerPath) {
    Write("Ball", R"({"name": "Ball", "position": [9, 9, 9]})");
    Prefab a = Resources::LoadPrefab("Ball"), b = Resources::LoadPrefab("Ball");
    EXPECT_EQ(a.data(), b.data());
    // The given pose replaces the authored position, so the object stands at (1, 0, 0) and not at
    // (9, 9, 9).
    SceneObject* o = a.Instantiate(Vector3{1, 0, 0}, Quaternion::identity());
    EXPECT_EQ(o->transform().position(), Vector3(1, 0, 0));
    // Building without a pose after building with one shows that the shared data kept its authored
    // position.
    EXPECT_EQ(a.Instantiate()->transform().position(), Vector3(9, 9, 9));
}

// The folder check: a template checked on its own file is built inside another only for what
// that file says of it (its pose, its overrides, the references into it).
struct ApartCase {
    const char* name;
    const char* level;  // nests "Part", whose own file has a bad speed
    bool apart;         // "Part" is checked on its own file by the same check
    const char* says;   // the fault the level's check finds; empty: none
    // gtest finds this overload through the argument's type and prints the case's name instead of
    // the struct's raw bytes.
    friend void PrintTo(const ApartCase& c, std::ostream* os) { *os << c.name; }
};

class CheckedApart : public Templates, public ::testing::WithParamInterface<ApartCase> {};

TEST_P(CheckedApart, FindsWhatTheFileItselfSays) {
    const ApartCase& c = GetParam();
    // The bad speed is in the second component of the first child, hence the pointer
    // /children/0/components/1/speed in the cases. The Recorder on Arm gives references from Level
    // something to find.
    Write("Part", R"({"name": "Part", "children": [{"name": "Arm", "components": [{"type": "Recorder"}, {"type": "Holder", "speed": "fast"}]}]})");
    Write("Level", c.level);
    // Level is listed along with Part, yet its own faults must still be found: being listed
    // excuses a file only where it is nested in another.
    const std::vector<std::string> apart = c.apart ? std::vector<std::string>{"Level", "Part"} : std::vector<std::string>{};
    // Stays empty when the check throws nothing, which is what the cases without a fault compare
    // against.
    std::string found;
    try {
        CheckDataFile(scene, "Level", apart);
    } catch (const ContentError& e) {
        found = e.what();
    }
    if (*c.says) {
        EXPECT_NE(found.find(c.says), std::string::npos) << found;
    }
    else EXPECT_EQ(found, "");
    EXPECT_EQ(scene.objectCount(), 0u) << "the check frees what it built";
    // A Recorder leaves a mark when it wakes, so an empty list shows that the check woke none of
    // them.
    EXPECT_TRUE(Moments().empty());
}

// Each case's name becomes part of a test name, so it must be unique and use only letters, digits
// and underscores. With apart set, Part's own fault is passed over for a plain nested use, but
// overriding something inside Part through "set" brings it back.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedApart,
    ::testing::Values(
        ApartCase{"alone_the_nested_fault_is_found", R"({"children": [{"template": "Part"}]})", false, "Part.json at /children/0/components/1/speed"},
        ApartCase{"apart_it_is_left_to_its_file", R"({"children": [{"template": "Part"}]})", true, ""},
        ApartCase{"a_reference_into_it_resolves",
                  R"({"children": [{"template": "Part", "name": "P"}], "components": [{"type": "Holder", "recorder": {"ref": "P/Arm"}}]})", true, ""},
        ApartCase{"a_broken_reference_into_it",
                  R"({"children": [{"template": "Part", "name": "P"}], "components": [{"type": "Holder", "recorder": {"ref": "P/Leg"}}]})", true,
                  "Level.json at /components/0/recorder: no object at the path \"P/Leg\""},
        ApartCase{"the_instance_pose_is_checked", R"({"children": [{"template": "Part", "position": [1, 2]}]})", true, "Level.json at /children/0/position"},
        ApartCase{"an_overridden_instance_is_built_whole",
                  R"({"children": [{"template": "Part", "set": [{"path": "Arm", "component": "Recorder", "fields": {}}]}]})", true, "Part.json at /children/0/components/1/speed"},
        ApartCase{"an_unknown_component_still_stops_the_build",
                  R"({"children": [{"template": "Part"}, {"components": [{"type": "Nope"}]}]})", true, "Level.json at /children/1/components/0/type"}),
    [](const auto& info) { return info.param.name; });

// Resource names come from the folder however its path is written.
TEST_F(Templates, ListsEveryDataFileByItsResourceName) {
    Write("LevelPrefabs/Level1", "{}");
    Write("prefabs/effects/Pop", "{}");
    Write("GameData", "{}");
    std::ofstream(dir / "notes.txt") << "not data";
    // Names are relative to the root, without .json. The comparison includes the order, in which
    // capitals come before small letters.
    const std::vector<std::string> want = {"GameData", "LevelPrefabs/Level1", "prefabs/effects/Pop"};
    // Four spellings of one folder: plain, with a trailing separator, through a dot, and down into
    // prefabs and back up. The last relies on prefabs having been created by the second Write.
    for (const std::filesystem::path& root : {dir, dir / "", dir / "." / "", dir / "prefabs" / ".."}) {
        Resources::SetRoot(root);
        EXPECT_EQ(Resources::AllDataFiles(), want) << root;
        // A listed name must also work as the name to load under the same root.
        for (const std::string& name : want) EXPECT_NO_THROW(Resources::LoadJson(name)) << root << " " << name;
    }
    // A root that does not exist gives an empty list, not an exception.
    Resources::SetRoot(dir / "missing");
    EXPECT_TRUE(Resources::AllDataFiles().empty());
}

// The text becomes Bad.json. The pointer must equal the error's exactly, while the wording need
// only occur somewhere in the message.
struct BadCase {
    const char* name;
    const char* text;
    const char* pointer;
    const char* says;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class TemplateErrors : public Templates, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TemplateErrors, StopWithFileAndSpotAndBuildNothing) {
    const BadCase& c = GetParam();
    Write("Bad", c.text);
    try {
        // Loading and building share the try, so a case does not fix which of the two refuses the
        // template.
        Resources::LoadPrefab("Bad").Instantiate();
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file.find("Bad.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.pointer, c.pointer) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    // Even a fault that shows late, such as a reference to a missing object, must leave no
    // half-built tree in the scene.
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(Moments().empty());
}

// Indexes in the pointers count from zero: /components/1/onHit/0/target is the first call in the
// second component's event. An unknown method or a wrong argument is reported at the call's
// target, not at "method" or "arg". In self_including, Bad nests itself two levels down, so a
// build that did not notice would never end.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        BadCase{"unknown_type", R"({"components": [{"type": "Nope"}]})", "/components/0/type", "unknown component type"},
        BadCase{"unknown_field", R"({"components": [{"type": "Holder", "sped": 1}]})", "/components/0/sped", "unknown field"},
        BadCase{"wrong_kind", R"({"components": [{"type": "Holder", "speed": "fast"}]})", "/components/0/speed", "expected a number"},
        BadCase{"bad_vector", R"({"children": [{"position": [1, 2]}]})", "/children/0/position", "list of 3"},
        BadCase{"broken_path", R"({"components": [{"type": "Holder", "hand": {"ref": "Nowhere"}}]})", "/components/0/hand", "no object at the path"},
        BadCase{"wrong_component", R"({"components": [{"type": "Holder", "recorder": {"ref": ""}}]})", "/components/0/recorder", "has no Recorder"},
        BadCase{"unknown_method", R"({"components": [{"type": "Recorder"}, {"type": "Holder", "onHit": [{"target": {"ref": "", "component": "Recorder"}, "method": "Explode"}]}]})", "/components/1/onHit/0/target", "no method"},
        BadCase{"wrong_arg", R"({"components": [{"type": "Recorder"}, {"type": "Holder", "onHit": [{"target": {"ref": "", "component": "Recorder"}, "method": "Add", "arg": "x"}]}]})", "/components/1/onHit/0/target", "whole number"},
        BadCase{"static_unknown", R"({"components": [{"type": "Holder", "onHit": [{"target": {"static": "Gong"}, "method": "Ring"}]}]})", "/components/0/onHit/0/target", "not a class of static operations"},
        BadCase{"static_component", R"({"components": [{"type": "Holder", "onHit": [{"target": {"static": "Recorder"}, "method": "Bump"}]}]})", "/components/0/onHit/0/target", "not a class of static operations"},
        BadCase{"static_no_method", R"({"components": [{"type": "Holder", "onHit": [{"target": {"static": "Bell"}, "method": "Toll"}]}]})", "/components/0/onHit/0/target", "methods: Ring, Light"},
        BadCase{"static_wrong_arg", R"({"components": [{"type": "Holder", "onHit": [{"target": {"static": "Bell"}, "method": "Light", "arg": 1}]}]})", "/components/0/onHit/0/target", "true or false"},
        BadCase{"vector_arg_short", R"({"components": [{"type": "Aimer"}, {"type": "Holder", "onHit": [{"target": {"ref": "", "component": "Aimer"}, "method": "AimAt", "arg": [1, 2]}]}]})", "/components/1/onHit/0/target", "three numbers"},
        BadCase{"static_as_component", R"({"components": [{"type": "Bell"}]})", "/components/0/type", ""},
        BadCase{"missing_template", R"({"children": [{"template": "Gone"}]})", "/children/0/template", "file not found"},
        BadCase{"self_including", R"({"children": [{"children": [{"template": "Bad"}]}]})", "/children/0/children/0/template", "contains itself"},
        BadCase{"unknown_key", R"({"colour": 1})", "/colour", "unknown key"},
        BadCase{"malformed", R"({"name": )", "", "not valid JSON"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
