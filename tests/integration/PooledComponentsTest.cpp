// Every kind of component that play spawns from pools, changed in play and spawned again: what
// its template authored comes back, references to its own parts included.
#include <filesystem>
#include <fstream>
#include <functional>

#include "enemies/EnemyBall.h"
#include "game/register_game_types.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/effects/Feedbacks.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Resources.h"
#include "player/Ball.h"
#include "player/MirelRope.h"
#include "player/Rope.h"
#include "tests/TempFolder.h"
#include "tests/level_behaviours/PhysicsScene.h"

using namespace platform;

namespace {

// One of each pooled kind, every field below set to something other than its default.
constexpr const char* kKit = R"({"name": "Kit", "components": [
    {"type": "Rigidbody", "mass": 2.5, "useGravity": false, "isKinematic": true},
    {"type": "SphereCollider", "radius": 0.75, "friction": 0.3},
    {"type": "SpringJoint", "connectedBody": {"ref": "Other", "component": "Rigidbody"}, "spring": 40},
    {"type": "MeshRenderer", "color": "#ff0000"},
    {"type": "TrailRenderer", "time": 0.5},
    {"type": "AudioSource", "sound": "pop", "volume": 0.5},
    {"type": "ParticleSystem", "count": 5, "palette": ["#00ff00"], "playOnStart": false, "destroyOnFinish": false},
    {"type": "FeedbackPlayer", "effects": [
        {"kind": "flash", "target": {"ref": "Other"}, "color": "#0000ff", "duration": 0.4},
        {"kind": "punchScale", "punch": [1, 1, 1], "vibrato": 3, "delay": 0.1}]},
    {"type": "Ball", "enemyCollisionFeedback": {"ref": "", "component": "FeedbackPlayer"}},
    {"type": "EnemyBall", "playerCollideFeedback": {"ref": "", "component": "FeedbackPlayer"}},
    {"type": "Rope", "handle1": {"ref": "Other"}, "tension": 0.7}],
  "children": [
    {"name": "Other", "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Strand", "components": [{"type": "MirelRope", "handle1": {"ref": "Strand/H1"}, "handle2": {"ref": "Strand/H2"}}],
     "children": [{"name": "H1"}, {"name": "H2"}]}]})";

// A view of one spawned kit that looks its parts up afresh on each call and owns nothing. The
// lookups are dereferenced unchecked, so a component or child missing from kKit crashes the test
// instead of failing an expectation.
struct Kit {
    SceneObject& root;
    template <class T>
    T& Get() const { return *root.GetComponent<T>(); }
    Transform& Other() const { return *root.transform().Find("Other"); }
    Code::MirelRope& Strand() const { return *root.transform().Find("Strand")->gameObject().GetComponent<Code::MirelRope>(); }
    // The index is the effect's position in kKit's "effects" list, and the cast is unchecked.
    // Reordering that list means changing Flash and Punch with it.
    FlashFeedback& Flash() const { return static_cast<FlashFeedback&>(*Get<FeedbackPlayer>().effects[0]); }
    PunchScaleFeedback& Punch() const { return static_cast<PunchScaleFeedback&>(*Get<FeedbackPlayer>().effects[1]); }
};

// One row of the table: play runs on the kit's first life, expectBuilt on its second. what names
// the row in a failure message.
struct Case {
    const char* what;
    std::function<void(const Kit&)> play;         // what a life changes
    std::function<void(const Kit&)> expectBuilt;  // what the template authored
};

// The play steps of the whole table run on the same kit before it is destroyed, and the checks
// follow only after the respawn. A row should therefore touch fields that no other row sets, or it
// could hide the other's change. A play step must also set a value that differs from the authored
// one, as mass 2.5 becomes 9; otherwise its check would pass without anything being restored. A
// new pooled kind needs both an entry in kKit and a row here.
const Case kCases[] = {
    {"a body's settings, set through their setters",
     [](const Kit& k) { k.Get<Rigidbody>().setMass(9); k.Get<Rigidbody>().setUseGravity(true); },
     [](const Kit& k) { EXPECT_EQ(k.Get<Rigidbody>().mass(), 2.5f); EXPECT_FALSE(k.Get<Rigidbody>().useGravity()); }},
    {"a sphere's own radius and its collider's friction",
     [](const Kit& k) { k.Get<SphereCollider>().radius = 3; k.Get<SphereCollider>().friction = 0.9f; },
     [](const Kit& k) { EXPECT_EQ(k.Get<SphereCollider>().radius, 0.75f); EXPECT_EQ(k.Get<SphereCollider>().friction, 0.3f); }},
    {"a joint's spring and its body, one of its own tree",
     [](const Kit& k) { k.Get<SpringJoint>().spring = 1; k.Get<SpringJoint>().connectedBody = nullptr; },
     [](const Kit& k) {
         EXPECT_EQ(k.Get<SpringJoint>().spring, 40);
         // Compared by address: the reference has to lead to the Rigidbody in this kit's own Other
         // child, not to an equal body elsewhere.
         EXPECT_EQ(k.Get<SpringJoint>().connectedBody.get(), k.Other().gameObject().GetComponent<Rigidbody>());
     }},
    {"a renderer's colour", [](const Kit& k) { k.Get<MeshRenderer>().color = Color::white(); },
     [](const Kit& k) { EXPECT_EQ(k.Get<MeshRenderer>().color, Color(1, 0, 0)); }},
    {"a trail's time", [](const Kit& k) { k.Get<TrailRenderer>().time = 2; },
     [](const Kit& k) { EXPECT_EQ(k.Get<TrailRenderer>().time, 0.5f); }},
    {"a sound's name and volume",
     [](const Kit& k) { k.Get<AudioSource>().sound = "a name longer than the authored one"; k.Get<AudioSource>().volume = 1; },
     [](const Kit& k) { EXPECT_EQ(k.Get<AudioSource>().sound, "pop"); EXPECT_EQ(k.Get<AudioSource>().volume, 0.5f); }},
    {"a burst's count and palette",
     [](const Kit& k) { k.Get<ParticleSystem>().count = 50; k.Get<ParticleSystem>().palette.push_back(Color::white()); },
     [](const Kit& k) {
         // Play left the count at 50 and the palette with two colours, green and the white pushed
         // onto it. Comparing the whole vector catches a restore that rewrites the first colour
         // but leaves the added one behind.
         EXPECT_EQ(k.Get<ParticleSystem>().count, 5);
         EXPECT_EQ(k.Get<ParticleSystem>().palette, std::vector<Color>{Color(0, 1, 0)});
     }},
    {"a feedback effect's settings and target",
     [](const Kit& k) {
         // Covers plain values and a reference inside the effects list, whose entries are objects
         // of different classes held by the FeedbackPlayer. Both entries are changed, so restoring
         // only the first, or only the component's own fields, is not enough.
         k.Flash().color = Color::white();
         k.Flash().duration = 3;
         k.Flash().target = nullptr;
         k.Punch().vibrato = 30;
         k.Punch().delay = 0;
     },
     [](const Kit& k) {
         EXPECT_EQ(k.Flash().color, Color(0, 0, 1));
         EXPECT_EQ(k.Flash().duration, 0.4f);
         // The flash's target was set to null in play and must again be the Other child of this
         // same tree.
         EXPECT_EQ(k.Flash().target.get(), &k.Other().gameObject());
         EXPECT_EQ(k.Punch().vibrato, 3);
         EXPECT_EQ(k.Punch().delay, 0.1f);
     }},
    {"a balloon's feedback", [](const Kit& k) { k.Get<Code::Ball>().enemyCollisionFeedback = nullptr; },
     [](const Kit& k) { EXPECT_EQ(k.Get<Code::Ball>().enemyCollisionFeedback.get(), &k.Get<FeedbackPlayer>()); }},
    {"an enemy ball's feedback", [](const Kit& k) { k.Get<Code::EnemyBall>().playerCollideFeedback = nullptr; },
     [](const Kit& k) { EXPECT_EQ(k.Get<Code::EnemyBall>().playerCollideFeedback.get(), &k.Get<FeedbackPlayer>()); }},
    {"a rope's handle and tension",
     [](const Kit& k) { k.Get<Code::Rope>().handle1 = nullptr; k.Get<Code::Rope>().tension = 0.1f; },
     [](const Kit& k) { EXPECT_EQ(k.Get<Code::Rope>().handle1.get(), &k.Other()); EXPECT_EQ(k.Get<Code::Rope>().tension, 0.7f); }},
    {"a drawn rope's target, given in play (none authored)",
     [](const Kit& k) { k.Strand().handle1Target = &k.Other(); },
     [](const Kit& k) {
         // The template gives no handle1Target, so the right value is null: a restore that only
         // writes the authored fields would keep the target from the earlier life. handle2 was
         // authored and not touched, and must still lead to H2.
         EXPECT_EQ(k.Strand().handle1Target.get(), nullptr);
         EXPECT_EQ(k.Strand().handle2->gameObject().name, "H2");
     }},
};

// Writes kKit to a fresh folder as a prefab file and loads it through Resources, so the test goes
// through the same template loading as a prefab read from disk.
class PooledComponents : public bt_test::PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        // The global registry outlives a single test, so the game's types are registered only if
        // they are not there yet. Finding "Ball" stands for the whole set.
        if (!Registry::Global().Find("Ball")) RegisterGameTypes(Registry::Global());
        dir = bt_test::FreshTempFolder("bt_pooled_components_");
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadPrefab reads it.
        std::ofstream(dir / "Kit.json") << kKit;
        Resources::SetRoot(dir);
        kit = Resources::LoadPrefab("Kit");
    }
    void TearDown() override {
        PhysicsScene::TearDown();
        Resources::Clear();
        // The folder goes last, after Resources has been cleared.
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    Prefab kit;
    LogCapture log;  // a rope with no player to hear says so
};

}  // namespace

// Lives through one spawn, change, destroy and respawn, then checks each row against the template.
TEST_F(PooledComponents, ComeBackWithWhatTheirTemplateAuthored) {
    SceneObject* first = kit.Spawn(scene, nullptr, nullptr, nullptr);
    // One frame lets the first life actually run before its fields are changed.
    Frame(0.02f);
    for (const Case& c : kCases) c.play(Kit{*first});
    scene.Destroy(*first);
    // Completes the destroy now, so that the next spawn can take the same object from the pool.
    scene.FlushDestroyed();

    SceneObject* again = kit.Spawn(scene, nullptr, nullptr, nullptr);
    // This has to be an ASSERT: a newly built kit would hold the authored values anyway, and the
    // checks below would pass without testing reuse. No frame runs between the spawn and those
    // checks, so they see the fields just as the spawn left them.
    ASSERT_EQ(again, first) << "the kit came back from its pool";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        c.expectBuilt(Kit{*again});
    }
}
