#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Resources.h"
#include "tests/TempFolder.h"

using namespace platform;
using platform::testing::Moments;
using platform::testing::Recorder;

namespace {

// A recorder that can be recycled: its label and count come back as the template set them.
struct Reusable : Recorder {
    bool Recyclable() const override { return true; }
    static void Reflect(TypeBuilder<Reusable>& t) { t.Base<Recorder>(); }
};

class ScenePool : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            platform::testing::RegisterRecorder();
            Registry::Global().AddComponent<Reusable>("Reusable");
            registered = true;
        }
        dir = bt_test::FreshTempFolder("bt_scene_pool_");
        std::filesystem::create_directories(dir);
        Resources::SetRoot(dir);
        Scene::SetActive(&scene);
        Moments().clear();
        Write("Puff", R"({"name": "Puff", "tag": "Fx", "layer": 3,
            "components": [{"type": "Reusable", "label": "puff", "count": 2}],
            "children": [{"name": "Spark", "active": false, "position": [1, 2, 3]},
                         {"name": "Glow", "scale": [2, 2, 2],
                          "components": [{"type": "Reusable", "label": "glow"}]}]})");
        puff = Resources::LoadPrefab("Puff");
    }
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
        Resources::Clear();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json")) << text;
    }
    SceneObject* Spawn(Vector3 at) { return puff.Spawn(scene, &at, nullptr, nullptr); }
    void DestroyNow(SceneObject& o) {
        scene.Destroy(o);
        scene.FlushDestroyed();
    }
    std::filesystem::path dir;
    Scene scene;
    Prefab puff;
};

}  // namespace

TEST_F(ScenePool, AnInstanceDestroyedWholeComesBackAsTheTemplateBuiltIt) {
    SceneObject* first = Spawn({5, 0, 0});
    Reusable* counter = first->GetComponent<Reusable>();
    const Ref<Reusable> oldHandle(counter);
    const Ref<SceneObject> oldObject(first);
    // Play changes everything a template sets.
    first->name = "Renamed";
    first->tag = "Other";
    first->layer = 9;
    first->transform().setLocalScale({3, 3, 3});
    counter->count = 99;
    counter->label = "changed";
    counter->setEnabled(false);
    Transform* spark = first->transform().Find("Spark");
    spark->gameObject().SetActive(true);
    spark->setLocalPosition({9, 9, 9});
    spark->SetParent(nullptr, false);
    spark->SetParent(&first->transform(), false);  // after Glow now
    DestroyNow(*first);

    EXPECT_EQ(scene.pooledCount(), 1u);
    EXPECT_FALSE(oldHandle) << "handles to a retired instance read as destroyed";
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(scene.roots().size(), 0u);

    SceneObject* again = Spawn({0, 0, 7});
    EXPECT_EQ(again, first) << "the same instance comes back";
    EXPECT_EQ(scene.pooledCount(), 0u);
    EXPECT_FALSE(oldHandle) << "old handles stay dead: the new life is a new object";
    EXPECT_EQ(again->name, "Puff");
    EXPECT_EQ(again->tag, "Fx");
    EXPECT_EQ(again->layer, 3);
    EXPECT_EQ(again->transform().position(), (Vector3{0, 0, 7}));
    EXPECT_EQ(again->transform().localScale(), (Vector3{1, 1, 1}));
    ASSERT_EQ(again->transform().childCount(), 2);
    EXPECT_EQ(again->transform().GetChild(0)->gameObject().name, "Spark");
    EXPECT_EQ(again->transform().GetChild(1)->gameObject().name, "Glow");
    EXPECT_FALSE(again->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(again->transform().GetChild(0)->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(again->transform().GetChild(1)->localScale(), (Vector3{2, 2, 2}));
    Reusable* reborn = again->GetComponent<Reusable>();
    EXPECT_TRUE(reborn->enabled());
    EXPECT_EQ(reborn->count, 2);
    EXPECT_EQ(reborn->label, "puff");
    EXPECT_TRUE(Ref<Reusable>(reborn));
    EXPECT_EQ(scene.FindObjectsOfType<Reusable>().size(), 2u);
}

TEST_F(ScenePool, ARecycledInstanceHearsTheMomentsOfANewOneInTheSameOrder) {
    auto life = [&](Vector3 at) {
        Moments().clear();
        SceneObject* o = Spawn(at);
        scene.RunStartAndUpdate();
        DestroyNow(*o);
        return Moments();
    };
    SceneObject* other = scene.CreateObject("other");
    other->AddComponent<Recorder>("other");
    scene.RunStartAndUpdate();
    const std::vector<std::string> fresh = life({0, 0, 0});
    ASSERT_EQ(scene.pooledCount(), 1u);
    const std::vector<std::string> recycled = life({1, 0, 0});
    EXPECT_EQ(recycled, fresh);
    // Its updates come after those of components enabled before it, as for a new object.
    EXPECT_EQ(recycled, (std::vector<std::string>{"puff.Awake", "puff.OnEnable", "glow.Awake", "glow.OnEnable",
                                                  "puff.Start", "glow.Start", "other.Update", "puff.Update",
                                                  "glow.Update", "puff.OnDisable", "glow.OnDisable",
                                                  "puff.OnDestroy", "glow.OnDestroy"}));
}

// Components destroyed or added in play: the one destroyed is gone for everyone at once, as a
// freed one is, and the instance still comes back as the template built it.
TEST_F(ScenePool, ComponentsDestroyedOrAddedInPlayDoNotFollowTheInstanceBack) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> change;
    };
    const Case cases[] = {
        {"a component destroyed on its own",
         [&](SceneObject& o) {
             Ref<Reusable> gone(o.GetComponent<Reusable>());
             scene.Destroy(*gone);
             scene.FlushDestroyed();
             EXPECT_FALSE(gone) << "a destroyed component reads as destroyed";
             EXPECT_EQ(o.GetComponent<Reusable>(), nullptr);
         }},
        {"a component added", [](SceneObject& o) { o.AddComponent<Recorder>("added"); }},
    };
    for (const Case& c : cases) {
        SceneObject* o = Spawn({});
        const std::size_t built = o->components().size();
        c.change(*o);
        DestroyNow(*o);
        ASSERT_EQ(scene.pooledCount(), 1u) << c.what;
        SceneObject* again = Spawn({});
        EXPECT_EQ(again, o) << c.what;
        EXPECT_EQ(again->components().size(), built) << c.what;
        EXPECT_EQ(again->GetComponent<Recorder>(), again->GetComponent<Reusable>()) << c.what;
        ASSERT_NE(again->GetComponent<Reusable>(), nullptr) << c.what;
        EXPECT_EQ(again->GetComponent<Reusable>()->label, "puff") << c.what;
        DestroyNow(*again);
    }
}

// What keeps a template out of the pools: its instances are freed, and every spawn builds anew.
TEST_F(ScenePool, OnlySpawnedInstancesOfRecyclableComponentsAreKept) {
    Write("Plain", R"({"name": "Plain", "components": [{"type": "Recorder"}]})");
    SceneObject* plain = Resources::LoadPrefab("Plain").Spawn(scene, nullptr, nullptr, nullptr);
    DestroyNow(*plain);
    EXPECT_EQ(scene.pooledCount(), 0u) << "a component that cannot be recycled";
    DestroyNow(*puff.Instantiate(scene));
    EXPECT_EQ(scene.pooledCount(), 0u) << "instantiated, not spawned";
}

TEST_F(ScenePool, AnInstanceWaitsUntilAllOfItIsDestroyed) {
    SceneObject* o = Spawn({});
    Transform* glow = o->transform().Find("Glow");
    glow->SetParent(nullptr, true);  // a part that went its own way, as a rope's ends do
    DestroyNow(*o);
    EXPECT_EQ(scene.pooledCount(), 0u) << "part of it is still in play";
    EXPECT_NE(Spawn({}), o) << "so the next spawn is built anew";
    DestroyNow(glow->gameObject());
    EXPECT_EQ(scene.pooledCount(), 1u) << "the last part destroyed: it comes back whole";
}

// A reload destroys what is in play, which waits like anything else; prewarmed instances wait
// without a moment run, and come to life as new ones.
TEST_F(ScenePool, PoolsOutliveAReloadAndPrewarmedInstancesHearNothingUntilSpawned) {
    Spawn({});
    scene.Clear();
    EXPECT_EQ(scene.pooledCount(), 1u);
    Moments().clear();
    puff.Prewarm(scene, 3);
    EXPECT_EQ(scene.pooledCount(), 3u) << "two more built to make three";
    EXPECT_TRUE(Moments().empty());
    EXPECT_EQ(scene.roots().size(), 0u);
    EXPECT_EQ(scene.objectCount(), 0u);
    SceneObject* o = Spawn({});
    EXPECT_EQ(Moments(), (std::vector<std::string>{"puff.Awake", "puff.OnEnable", "glow.Awake", "glow.OnEnable"}));
    EXPECT_EQ(o->GetComponent<Reusable>()->count, 2);
    EXPECT_EQ(scene.pooledCount(), 2u);
}

// Components added in play come from the room the level reserved, and go back to it whichever
// way they go: each one taken is as new (its fields as built, its moments from Awake on), and
// handles to its last life read false. Past the room, components are made as usual.
TEST_F(ScenePool, ComponentsAddedInPlayComeFromTheReservedRoomAsNew) {
    struct Case {
        const char* what;
        std::function<SceneObject*()> make;           // the object the component is added to
        std::function<void(SceneObject&, Component&)> drop;  // how the component goes
    };
    const Case cases[] = {
        {"with a recycled instance", [&] { return Spawn({}); },
         [&](SceneObject& o, Component&) { DestroyNow(o); }},
        {"with a plain object", [&] { return scene.CreateObject("Plain"); },
         [&](SceneObject& o, Component&) { DestroyNow(o); }},
        {"on its own", [&] { return scene.CreateObject("Plain"); },
         [&](SceneObject&, Component& c) {
             scene.Destroy(c);
             scene.FlushDestroyed();
         }},
    };
    scene.ReserveComponents<Reusable>(1);
    for (const Case& c : cases) {
        SceneObject* o = c.make();
        Reusable* added = o->AddComponent<Reusable>();
        added->label = "used";
        added->count = 7;
        const Ref<Reusable> handle(added);
        c.drop(*o, *added);
        EXPECT_FALSE(handle) << c.what;

        Moments().clear();
        SceneObject* next = scene.CreateObject("Next");
        Reusable* again = next->AddComponent<Reusable>();
        EXPECT_EQ(again, added) << c.what << ": from the room";
        EXPECT_EQ(again->label, "r") << c.what;
        EXPECT_EQ(again->count, 0) << c.what;
        EXPECT_EQ(&again->gameObject(), next) << c.what;
        EXPECT_EQ(Moments(), (std::vector<std::string>{"r.Awake", "r.OnEnable"})) << c.what;
        Reusable* beyond = next->AddComponent<Reusable>();
        EXPECT_NE(beyond, again) << c.what << ": the room holds one";
        DestroyNow(*next);
    }
}
