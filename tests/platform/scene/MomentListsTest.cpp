// The scene calls each per-frame moment only on components whose class has it, in order of
// first enabling, and starts each component once before its first moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Vicinity.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

class Named : public Component {
public:
    std::string label;
    void Start() override { g_log.push_back(label + ".Start"); }

protected:
    void Note(const char* m) { g_log.push_back(label + "." + m); }
};
class FixedOnly : public Named {
public:
    void FixedUpdate() override { Note("Fixed"); }
};
class UpdateOnly : public Named {
public:
    void Update() override { Note("Update"); }
};
class UpdateFromItsBase : public UpdateOnly {};  // the moment comes from the class above
class LateOutOfReach : public Named {
protected:
    void LateUpdate() override { Note("Late"); }  // redeclared protected: still a moment
};
class Silent : public Named {};  // Start only
class Resting : public UpdateOnly {
public:
    Dormancy dormancy() const override { return Dormancy::Rests; }
};
class Dozing : public UpdateOnly {
public:
    Dormancy dormancy() const override { return Dormancy::Dozes; }
    void Doze() override { Note("Doze"); }
};

class MomentLists : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Scene::SetActive(&scene);
    }
    void TearDown() override {
        Vicinity::Clear();
        Scene::SetActive(nullptr);
    }
    template <class T>
    T* Add(const std::string& label, SceneObject* o = nullptr) {
        T* c = (o ? o : scene.CreateObject(label))->AddComponent<T>();
        c->label = label;
        return c;
    }
    std::vector<std::string> Frame() {
        g_log.clear();
        scene.RunFixedUpdate();
        scene.RunStartAndUpdate();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
        return g_log;
    }
    Scene scene;
};

using Log = std::vector<std::string>;
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MomentLists, EachMomentReachesTheClassesThatHaveIt) {
    SceneObject* later = scene.CreateObject("later");
    later->SetActive(false);
    Add<LateOutOfReach>("late", later);
    Add<UpdateFromItsBase>("derived");
    Add<Silent>("silent");
    Add<FixedOnly>("fixed");
    Add<UpdateOnly>("update");
    EXPECT_EQ(Frame(), (Log{"derived.Start", "silent.Start", "fixed.Start", "update.Start", "fixed.Fixed",
                            "derived.Update", "update.Update"}));
    later->SetActive(true);  // enabled last, so it comes last in its list
    EXPECT_EQ(Frame(), (Log{"late.Start", "fixed.Fixed", "derived.Update", "update.Update", "late.Late"}));
}

TEST_F(MomentLists, AComponentEnabledLaterStartsThenRunsInThatFrame) {
    UpdateOnly* waiting = Add<UpdateOnly>("waiting");
    waiting->setEnabled(false);
    Add<UpdateOnly>("first");
    EXPECT_EQ(Frame(), (Log{"first.Start", "first.Update"}));
    waiting->setEnabled(true);  // keeps its place from its first enabling, ahead of "first"
    EXPECT_EQ(Frame(), (Log{"waiting.Start", "waiting.Update", "first.Update"}));
    EXPECT_EQ(Frame(), (Log{"waiting.Update", "first.Update"}));
}

// Destroying many leaves holes that are closed between frames; the lists must still name the
// living in order, and a later destroy must still find its own place.
TEST_F(MomentLists, DestroysInRoundsKeepTheOrderOfTheLiving) {
    std::vector<UpdateOnly*> all;
    for (int i = 0; i < 24; ++i) all.push_back(Add<UpdateOnly>("u" + std::to_string(i)));
    Frame();
    auto destroy = [&](auto keep) {
        Log want;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!all[i]) continue;
            if (keep(i)) {
                want.push_back(all[i]->label + ".Update");
            } else {
                scene.Destroy(all[i]->gameObject());
                all[i] = nullptr;
            }
        }
        return want;
    };
    Log want = destroy([](std::size_t i) { return i % 2 == 0; });
    EXPECT_EQ(Frame(), want) << "destroyed this frame: no Update from the next frame on";
    EXPECT_EQ(Frame(), want);
    UpdateOnly* fresh = Add<UpdateOnly>("fresh");
    all.push_back(fresh);
    want = destroy([](std::size_t i) { return i % 4 != 2; });
    EXPECT_EQ(Frame(), (Log{"fresh.Start"}) + want);
    EXPECT_EQ(Frame(), want);
}

// A dormant piece of a level: what runs runs, what rests is skipped and what dozes dozes, each in
// its place; once it wakes every one has its moment again, in the order of first enabling.
TEST_F(MomentLists, ADormantPieceRunsRestsAndDozesInItsPlaces) {
    Vicinity::ClearSpots();
    SceneObject* level = scene.CreateObject("Level");
    SceneObject* piece = scene.CreateObject("Piece", &level->transform());
    Add<UpdateOnly>("before");
    Add<UpdateOnly>("runs", piece);
    Add<Resting>("rests", piece);
    Add<Dozing>("dozes", piece);
    Add<UpdateOnly>("after");
    scene.AddDormantUnits(*level);
    Frame();
    const Log all{"before.Update", "runs.Update", "rests.Update", "dozes.Update", "after.Update"};
    Vicinity::Set({0, 0, 1000}, 10);
    EXPECT_EQ(Frame(), all) << "it dozes off at the end of the frame play left it in";
    EXPECT_EQ(scene.dormantUnitCount(), 1u);
    EXPECT_EQ(Frame(), (Log{"before.Update", "runs.Update", "dozes.Doze", "after.Update"}));
    Vicinity::Set({0, 0, 5}, 10);
    EXPECT_EQ(Frame(), all);
    EXPECT_EQ(scene.dormantUnitCount(), 0u);
}

}  // namespace
