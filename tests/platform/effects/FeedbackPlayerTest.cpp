/*
 * Drives a FeedbackPlayer on a crate in a scene and checks what its effects do at once, over time,
 * on a reset and when read from JSON templates. The fixture first sets up the shared state the
 * effects work through (types, clock, tweens, active scene), and Frames then moves clock, scene
 * and tweens on in steps of 0.05 s. Recording effects write to one log that shows their order,
 * while the real ones are judged by the scales, colours, hook calls and spawned objects they leave
 * behind.
 */
#include "platform/effects/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/effects/CameraShake.h"
#include "platform/effects/ColorTargets.h"
#include "platform/effects/Feedbacks.h"
#include "platform/effects/Haptics.h"
#include "platform/effects/RegisterEffectsTypes.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// One log shared by the Recording effects of a test; SetUp empties it, so entries don't carry over
// to the next.
std::vector<std::string>& Played() {
    static std::vector<std::string> log;
    return log;
}

// An effect that only writes down when it is played and reset.
class Recording : public Feedback {
public:
    // The delay belongs to the base class, so it is assigned in the body: an initialiser list
    // can't name an inherited member.
    explicit Recording(std::string n, float d = 0) : label(std::move(n)) { delay = d; }
    std::string label;
    const char* kind() const override { return "recording"; }
    void Play(FeedbackPlayer&) override { Played().push_back(label); }
    void Reset() override { Played().push_back("reset " + label); }
    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<Recording>& t) {
        ReflectCommon(t);
        t.Field("label", &Recording::label);
    }
};

// Something with a colour, as a mesh renderer or a UI graphic has.
class Tinted : public Component {
public:
    Color color = Color::white();
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    static void Reflect(TypeBuilder<Tinted>& t) { t.Field("color", &Tinted::color); }
};

void ExpectColorNear(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4);
    EXPECT_NEAR(a.g, b.g, 1e-4);
    EXPECT_NEAR(a.b, b.b, 1e-4);
    EXPECT_NEAR(a.a, b.a, 1e-4);
}

class FeedbackPlayerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override {
        // A static's initialiser runs once in the process, so the types go into the global
        // registry with the first test and not again with the later ones.
        static bool registered = [] {
            RegisterEffectsTypes(Registry::Global());
            Registry::Global().AddComponent<Tinted>("FeedbackTestTinted");
            ColorTargets::Register<Tinted>(&Tinted::GetColor, &Tinted::SetColor);
            return true;
        }();
        (void)registered;
        Played().clear();
        Tweens::Main().Clear();
        Time::Reset();
        Scene::SetActive(&scene);
        crate = scene.CreateObject("Crate");
        crate->transform().setPosition({1, 2, 3});
        player = crate->AddComponent<FeedbackPlayer>();
        previousRoot_ = Resources::Root();
    }
    void TearDown() override {
        // The tweens and the active scene are static, while the scene is a member that is
        // destroyed after this. Both are let go here so that neither refers to it later.
        Tweens::Main().Clear();
        Scene::SetActive(nullptr);
        Resources::SetRoot(previousRoot_);
        // Empty unless the test called Assets.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // The clock moves first, so what updates in the scene sees this step's time, and destroyed
    // objects are cleared out last. Frames(5) is 0.25 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(kDt);
            scene.RunStartAndUpdate();
            Tweens::Main().Update(kDt);
            scene.FlushDestroyed();
        }
    }
    // An assets folder holding these files (resource path -> JSON text).
    void Assets(std::initializer_list<std::pair<const char*, const char*>> files) {
        // The folder bears the running test's name, so tests don't share files. A second call in
        // one test writes into the same folder and replaces files of the same name.
        dir_ = std::filesystem::temp_directory_path() /
               ("fx_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        for (auto& [path, text] : files) {
            // A resource path may hold folders: "effects/Pop" becomes effects/Pop.json, so the
            // parent folder has to be made before the file.
            auto file = dir_ / (std::string(path) + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        Resources::SetRoot(dir_);
    }

    Scene scene;
    SceneObject* crate = nullptr;
    FeedbackPlayer* player = nullptr;
    std::filesystem::path previousRoot_, dir_;
};

TEST_F(FeedbackPlayerTest, PlayStartsTheEffectsInListOrderEachAfterItsDelay) {
    player->Add(std::make_unique<Recording>("a"));
    player->Add(std::make_unique<Recording>("b", 0.2f));
    player->Add(std::make_unique<Recording>("c"));
    player->Play();
    // Effects without a delay are played inside Play itself, before any frame has run, and a
    // waiting one doesn't hold up those after it in the list.
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(player->IsPlaying());
    // 0.15 s in, "b" with its 0.2 s still waits; two more frames make 0.25 s. Checking on either
    // side of 0.2 s keeps float rounding out of the result.
    Frames(3);
    EXPECT_EQ(Played().size(), 2u);
    Frames(2);
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, ResetCancelsWaitingEffectsAndResetsEveryOne) {
    player->Add(std::make_unique<Recording>("now"));
    player->Add(std::make_unique<Recording>("later", 0.1f));
    player->Play();
    player->Reset();
    // 0.5 s is well past the delay of 0.1 s, so "later" would have shown up had it still been
    // waiting. It is reset all the same, though it was never played.
    Frames(10);
    EXPECT_EQ(Played(), (std::vector<std::string>{"now", "reset now", "reset later"}));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, APunchSwingsTheScaleAndComesBackWithoutDrift) {
    SceneObject* lid = scene.CreateObject("Lid", &crate->transform());
    // The rest scale is not one, so a punch that went back to one instead of to the scale it found
    // would fail.
    lid->transform().setLocalScale({2, 2, 2});
    auto& punch = player->Add(std::make_unique<PunchScaleFeedback>());
    punch.target = &lid->transform();
    punch.punch = {1, 1, 1};
    punch.duration = 0.5f;
    player->Play();
    Frames(2);
    EXPECT_NE(lid->transform().localScale(), Vector3(2, 2, 2));
    player->Play();  // again in mid-swing: starts over from the rest scale
    // 0.6 s, past the 0.5 s counted from the second play. The scale is compared exactly: a small
    // error left by each punch would add up over many plays.
    Frames(12);
    EXPECT_EQ(lid->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, ResetStopsAPunchAtTheRestScale) {
    auto& punch = player->Add(std::make_unique<PunchScaleFeedback>());  // no target: the player's own object
    punch.duration = 1.0f;
    player->Play();
    Frames(3);
    ASSERT_NE(crate->transform().localScale(), Vector3::one());
    player->Reset();
    EXPECT_EQ(crate->transform().localScale(), Vector3::one());
    // More frames after the reset show that no tween is left to move the scale again.
    Frames(3);
    EXPECT_EQ(crate->transform().localScale(), Vector3::one());
}

TEST_F(FeedbackPlayerTest, AFlashSetsTheColourAndFadesBackToTheOriginal) {
    auto* tint = crate->AddComponent<Tinted>();
    tint->color = {0, 0, 1, 1};
    auto& flash = player->Add(std::make_unique<FlashFeedback>());
    flash.target = Ref<Object>(crate);  // a scene object: its first component with a colour
    flash.color = {1, 0, 0, 1};
    flash.duration = 0.2f;
    player->Play();
    ExpectColorNear(tint->color, {1, 0, 0, 1});
    // 0.1 s is half of the fade, so the colour is between red and blue when the second play
    // starts.
    Frames(2);
    player->Play();  // again while fading: still returns to blue, not to the half-faded colour
    Frames(6);
    ExpectColorNear(tint->color, {0, 0, 1, 1});

    // A reset in mid-fade has to bring the original back at once, without waiting for another
    // frame.
    player->Play();
    Frames(1);
    player->Reset();
    ExpectColorNear(tint->color, {0, 0, 1, 1});
}

TEST_F(FeedbackPlayerTest, AFlashCanDriveAColourGivenByCode) {
    Color seen = Color::black();
    auto& flash = player->Add(std::make_unique<FlashFeedback>());
    // A getter and a setter take the place of a target. Both refer to the local variable, so the
    // fade has to end within the test: four frames are 0.2 s, past its 0.1 s.
    flash.access = {[&] { return seen; }, [&](Color c) { seen = c; }};
    flash.color = Color::white();
    flash.duration = 0.1f;
    player->Play();
    ExpectColorNear(seen, Color::white());
    Frames(4);
    ExpectColorNear(seen, Color::black());
}

TEST_F(FeedbackPlayerTest, ShakeAndHapticEffectsGoThroughTheirHooks) {
    std::vector<float> amplitudes;
    int stops = 0;
    // The subscriber passed here is the key by which the subscriptions are removed again below.
    CameraShake::OnShake.Subscribe(this, [&](const ShakeRequest& r) { amplitudes.push_back(r.amplitude); });
    CameraShake::OnStop.Subscribe(this, [&] { ++stops; });
    std::vector<float> pulses;
    // SetHandler hands back the handler it replaces, kept here to be put back at the end.
    Haptics::Handler previous = Haptics::SetHandler([&](float s) { pulses.push_back(s); });

    auto& shake = player->Add(std::make_unique<CameraShakeFeedback>());
    shake.amplitude = 0.7f;
    auto& buzz = player->Add(std::make_unique<HapticFeedback>());
    buzz.duration = 0.08f;
    player->Play();
    player->Reset();
    // With haptics off the second play still shakes the camera but gives no pulse, hence two
    // amplitudes and one pulse below. The switch is global, so it is turned on again right after.
    Haptics::SetEnabled(false);  // the player's haptics switch
    player->Play();
    Haptics::SetEnabled(true);

    // The hooks are static and the lambdas refer to locals of this test, so they must be gone
    // before it returns.
    CameraShake::OnShake.Unsubscribe(this);
    CameraShake::OnStop.Unsubscribe(this);
    Haptics::SetHandler(previous);
    EXPECT_EQ(amplitudes, (std::vector<float>{0.7f, 0.7f}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(pulses, std::vector<float>{0.08f}) << "no pulse while haptics are off";
}

TEST_F(FeedbackPlayerTest, AParticleBurstSpawnsItsTemplateAtThePlayer) {
    // The template holds nothing but a name, which is all the test needs to find its copies in the
    // scene.
    Assets({{"effects/Pop", R"({"name": "Pop"})"}});
    auto& burst = player->Add(std::make_unique<ParticleBurstFeedback>());
    burst.effect = Resources::LoadPrefab("effects/Pop");
    burst.offset = {0, 1, 0};
    player->Play();
    player->Play();  // each play is a new copy
    std::vector<SceneObject*> pops;
    // The copies stand at the root of the scene and not under the crate, so they can outlive the
    // player's reset.
    for (Transform* root : scene.roots())
        if (root->gameObject().name == "Pop") pops.push_back(&root->gameObject());
    ASSERT_EQ(pops.size(), 2u);
    EXPECT_NE(pops[0], pops[1]);
    // The crate's position (1, 2, 3) plus the offset (0, 1, 0).
    EXPECT_EQ(pops[0]->transform().position(), Vector3(1, 3, 3));
    player->Reset();  // spawned copies live on
    Frames(1);
    EXPECT_NE(scene.Find("Pop"), nullptr);
}

// The first bursts of a level take nothing from the heap: once a player is built for the level
// or for a pool, its bursts wait in their own pool, and the first plays take them from there.
TEST_F(FeedbackPlayerTest, APlayersBurstsWaitInTheirPoolOnceItIsBuiltForALevelOrAPool) {
    Assets({{"effects/Pop", R"({"name": "Pop"})"},
            {"Balloon", R"({"name": "Balloon", "components": [{"type": "FeedbackPlayer", "effects": [
                {"kind": "particles", "effect": {"template": "effects/Pop"}}]}]})"}});
    const Prefab balloon = Resources::LoadPrefab("Balloon");
    const TemplateData& pop = *Resources::LoadPrefab("effects/Pop").data();
    struct Case {
        const char* how;
        void (*build)(Scene&, const Prefab&);
    };
    const Case cases[] = {
        {"instantiated for the level", [](Scene& s, const Prefab& p) { p.Instantiate(s, nullptr); }},
        {"prewarmed into its pool", [](Scene& s, const Prefab& p) { p.Prewarm(s, 2); }},
    };
    for (const Case& c : cases) {
        // The count is kept by the scene, so a new one for each case starts without copies from
        // the case before.
        Scene level;
        c.build(level, balloon);
        // One balloon in the level and two in the pool both leave three copies of Pop waiting.
        EXPECT_EQ(level.pooledCount(pop), 3) << c.how;
        for (Transform* root : level.roots()) EXPECT_NE(root->gameObject().name, "Pop") << c.how << ": none in play";
        level.Clear();
    }
}

TEST_F(FeedbackPlayerTest, TheEffectsListIsReadFromATemplate) {
    Assets({{"effects/Pop", R"({"name": "Pop"})"},
            {"Crate", R"({"name": "Crate", "components": [{"type": "FeedbackPlayer", "effects": [
                {"kind": "punchScale", "target": {"ref": "Lid"}, "punch": [0.5, 0.5, 0.5], "duration": 0.4, "vibrato": 3},
                {"kind": "flash", "target": {"ref": "Lid", "component": "FeedbackTestTinted"}, "color": "#ff0000",
                 "duration": 0.25, "delay": 0.1},
                {"kind": "particles", "effect": {"template": "effects/Pop"}, "offset": [0, 1, 0]},
                {"kind": "cameraShake", "amplitude": 0.5, "frequency": 10},
                {"kind": "haptic", "duration": 0.1}]}],
              "children": [{"name": "Lid", "components": [{"type": "FeedbackTestTinted"}]}]})"}});
    SceneObject* built = Resources::LoadPrefab("Crate").Instantiate();
    auto* fp = built->GetComponent<FeedbackPlayer>();
    ASSERT_NE(fp, nullptr);
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(fp->effects.size(), 5u);
    std::vector<std::string> kinds;
    for (const auto& e : fp->effects) kinds.push_back(e->kind());
    EXPECT_EQ(kinds, (std::vector<std::string>{"punchScale", "flash", "particles", "cameraShake", "haptic"}));
    auto* punch = dynamic_cast<PunchScaleFeedback*>(fp->effects[0].get());
    // A ref names an object within the template, and it has to lead to the Lid of this very copy.
    // The punch gets its Transform.
    EXPECT_EQ(punch->target.get(), &built->transform().Find("Lid")->transform());
    EXPECT_EQ(punch->vibrato, 3);
    auto* flash = dynamic_cast<FlashFeedback*>(fp->effects[1].get());
    // With "component" given, the ref leads to the component registered under that name and not to
    // the object.
    EXPECT_EQ(flash->target.get(), built->transform().Find("Lid")->gameObject().GetComponent<Tinted>());
    EXPECT_FLOAT_EQ(flash->delay, 0.1f);
    // A colour written with six digits is fully opaque.
    EXPECT_EQ(flash->color, Color(1, 0, 0, 1));
    EXPECT_EQ(dynamic_cast<ParticleBurstFeedback*>(fp->effects[2].get())->effect.path(), "effects/Pop");
    EXPECT_FLOAT_EQ(dynamic_cast<CameraShakeFeedback*>(fp->effects[3].get())->frequency, 10);
}

TEST_F(FeedbackPlayerTest, AnUnknownKindOrFieldStopsTheLoadAtItsSpot) {
    // The spot is as close as the fault allows: the value of an unknown kind, the key of an
    // unknown field, and the whole effect when its kind is missing.
    struct Case {
        const char* effect;
        const char* spot;
        const char* message;
    } cases[] = {
        {R"({"kind": "wobble"})", "/components/0/effects/0/kind", "unknown feedback kind \"wobble\""},
        {R"({"kind": "haptic", "strength": 2})", "/components/0/effects/0/strength", "unknown field \"strength\""},
        {R"({"duration": 2})", "/components/0/effects/0", "a feedback effect is {\"kind\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // Makes each case the first effect of the first component, which is why the spots start
        // with /components/0/effects/0.
        std::string text = std::string(R"({"name": "Bad", "components": [{"type": "FeedbackPlayer", "effects": [)") +
                           c.effect + "]}]}";
        Assets({{"Bad", text.c_str()}});
        try {
            // Loading and building are both inside the try, so the test holds whichever of them
            // finds the fault.
            Resources::LoadPrefab("Bad").Instantiate();
            ADD_FAILURE() << "loaded without complaint";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.pointer, c.spot) << e.what();
            EXPECT_NE(e.detail.find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
