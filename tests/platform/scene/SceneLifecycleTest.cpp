/*
 * Drives a scene by hand, phase by phase, and compares the moments its recorders logged with the
 * expected list. Objects wake as soon as they are active and complete, start when the next frame
 * runs, and go away when FlushDestroyed is called, not at Destroy. Tests that use Frame get all
 * four phases in order; others call single phases to look at the state in between. Refs show
 * whether an object is still there, since they turn false once it is gone.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace platform;
using platform::testing::Moments;
using platform::testing::Recorder;

namespace {

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Moments().clear();
        Scene::SetActive(&scene);
    }
    // The scene member is destroyed after this, so the global pointer to it is dropped first.
    void TearDown() override { Scene::SetActive(nullptr); }
    Recorder* Add(SceneObject* o, std::string label) {
        return o->AddComponent<Recorder>(std::move(label));
    }
    void Frame() {
        scene.RunFixedUpdate();
        scene.RunStartAndUpdate();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    Scene scene;
};

TEST_F(SceneLifecycle, MomentsRunInFrameOrder) {
    Add(scene.CreateObject("a"), "a");
    Frame();
    Frame();
    // The fixed phase starts waiting components itself, which is why Start comes before
    // FixedUpdate although RunStartAndUpdate is called second. The second frame has no Start.
    std::vector<std::string> want = {"a.Awake",      "a.OnEnable", "a.Start",       "a.FixedUpdate",
                                     "a.Update",     "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                     "a.LateUpdate"};
    EXPECT_EQ(Moments(), want);
}

TEST_F(SceneLifecycle, BuiltTreeWakesInTreeOrderAfterItIsComplete) {
    // Objects made for a build hold back Awake and OnEnable until FinishBuild gets the root, so
    // each component can count on the whole tree.
    SceneObject* root = scene.CreateForBuild("root", nullptr);
    SceneObject* child = scene.CreateForBuild("child", &root->transform());
    Add(root, "root");
    Add(child, "child");
    EXPECT_TRUE(Moments().empty()) << "no moment while the tree is being built";
    scene.FinishBuild(*root);
    std::vector<std::string> want = {"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"};
    EXPECT_EQ(Moments(), want);
}

TEST_F(SceneLifecycle, InactiveObjectsWakeWhenFirstActivated) {
    SceneObject* o = scene.CreateObject("o");
    o->SetActive(false);
    Add(o, "o");
    Frame();
    EXPECT_TRUE(Moments().empty());
    o->SetActive(true);
    o->SetActive(false);
    // There is no Start, as no frame ran while the object was active.
    std::vector<std::string> want = {"o.Awake", "o.OnEnable", "o.OnDisable"};
    EXPECT_EQ(Moments(), want);
}

TEST_F(SceneLifecycle, DeactivatingAParentDisablesTheSubtreeOnce) {
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", &parent->transform());
    Add(child, "c");
    Moments().clear();
    parent->SetActive(false);
    child->SetActive(false);  // already inactive in the hierarchy: nothing more
    parent->SetActive(true);  // child stays off by itself
    EXPECT_EQ(Moments(), std::vector<std::string>{"c.OnDisable"});
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(SceneLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject* o = scene.CreateObject("o");
    Recorder* r = Add(o, "o");
    Ref<Recorder> handle(r);
    Ref<SceneObject> objHandle(o);
    Frame();
    Moments().clear();
    scene.Destroy(*o);
    EXPECT_TRUE(handle) << "still readable until the frame ends";
    scene.RunStartAndUpdate();
    EXPECT_TRUE(Moments().empty()) << "a destroying object gets no further moments";
    scene.FlushDestroyed();
    EXPECT_EQ(Moments(), (std::vector<std::string>{"o.OnDisable", "o.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objHandle);
    // Using a handle whose object is gone throws.
    EXPECT_THROW(handle->Bump(), MissingReferenceError);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneLifecycle, DestroyingAParentTakesChildrenAndLeavesSiblings) {
    SceneObject* p = scene.CreateObject("p");
    SceneObject* c = scene.CreateObject("c", &p->transform());
    SceneObject* other = scene.CreateObject("other");
    Ref<SceneObject> child(c), sibling(other);
    scene.Destroy(*p);
    scene.FlushDestroyed();
    EXPECT_FALSE(child);
    EXPECT_TRUE(sibling);
    EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(SceneLifecycle, DestroyFromOnDestroyIsFlushedTheSameFrame) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    Ref<SceneObject> bh(b);
    Recorder* r = Add(a, "a");
    // b is queued while the flush is already working on a, and the single FlushDestroyed below has
    // to pick it up.
    r->onMoment = [&](Recorder&, const char* m) {
        if (std::string(m) == "OnDestroy") scene.Destroy(*b);
    };
    scene.Destroy(*a);
    scene.FlushDestroyed();
    EXPECT_FALSE(bh);
}

TEST_F(SceneLifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    SceneObject* o = scene.CreateObject("o");
    Recorder* r = Add(o, "spawner");
    bool spawned = false;
    r->onMoment = [&](Recorder&, const char* m) {
        // The flag keeps the second RunStartAndUpdate from spawning one more, which would add to
        // the expected list.
        if (std::string(m) == "Update" && !spawned) {
            spawned = true;
            Add(scene.CreateObject("n"), "new");
        }
    };
    scene.RunStartAndUpdate();
    EXPECT_EQ(Moments().back(), "new.OnEnable");
    Moments().clear();
    scene.RunStartAndUpdate();
    // The waiting starts run before the first update, so new.Start comes ahead of spawner.Update.
    EXPECT_EQ(Moments(), (std::vector<std::string>{"new.Start", "spawner.Update", "new.Update"}));
}

TEST_F(SceneLifecycle, AFailingMomentIsLoggedAndTheFrameGoesOn) {
    Recorder* bad = Add(scene.CreateObject("bad"), "bad");
    Add(scene.CreateObject("good"), "good");
    // The exception is caught around the single call, so the next component still gets its Update
    // and one error is logged.
    bad->onMoment = [](Recorder&, const char* m) {
        if (std::string(m) == "Update") throw std::runtime_error("boom");
    };
    LogCapture log;
    scene.RunStartAndUpdate();
    EXPECT_EQ(Moments().back(), "good.Update");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Error);
    EXPECT_NE(log.entries[0].message.find("boom"), std::string::npos);
}

TEST_F(SceneLifecycle, FindFirstObjectOfTypeSkipsInactiveAndFollowsSceneOrder) {
    SceneObject* off = scene.CreateObject("off");
    Add(off, "off");
    off->SetActive(false);
    SceneObject* p = scene.CreateObject("p");
    Recorder* deep = Add(scene.CreateObject("deep", &p->transform()), "deep");
    Add(scene.CreateObject("later"), "later");
    // The search goes down each root before the next: off is skipped, deep under p is found, and
    // later is not the answer.
    EXPECT_EQ(scene.FindFirstObjectOfType<Recorder>(), deep);
}

TEST_F(SceneLifecycle, ReparentingKeepsTheWorldPose) {
    SceneObject* a = scene.CreateObject("a");
    a->transform().setPosition({1, 2, 3});
    a->transform().setLocalScale({2, 2, 2});
    a->transform().setRotation(Quaternion::Euler(0, 90, 0));
    SceneObject* b = scene.CreateObject("b");
    b->transform().setPosition({5, 0, 0});
    // SetParent rewrites the local values to keep the world ones: under a parent scaled by 2, the
    // local scale has to become 0.5 for a world scale of 1.
    b->transform().SetParent(&a->transform());
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-4);
    EXPECT_EQ(a->transform().Find("b"), &b->transform());
}

TEST_F(SceneLifecycle, SceneClearKeepsObjectsMarkedToSurviveLoads) {
    SceneObject* keep = scene.CreateObject("keep");
    scene.DontDestroyOnLoad(*keep);
    Ref<SceneObject> k(keep), gone(scene.CreateObject("gone"));
    // Clear needs no flush after it: the unmarked object is gone on return.
    scene.Clear();
    EXPECT_TRUE(k);
    EXPECT_FALSE(gone);
}

}  // namespace
