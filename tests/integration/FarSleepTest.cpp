// Far from play, the level's pieces doze off: movers, rotators and animators wait and come back
// exactly where they belong, and the bot plays a level the same, record for record, with that on
// and off. The one thing that changes is a simulated body (a swing, a raft, a buoy): it waits in
// the pose it had and starts simulating again when its piece wakes, so records are compared up to
// the first such waking. The camera's sight is cut short here so that most of the level starts
// far away (with the real sight a whole level is in view from its start), yet what it shows
// (the ground some 30 units ahead of the character) still covers the band ahead the bot looks
// at (26 units): what the game reads must be near.
#include <cstdint>

#include "GameRun.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vicinity.h"

using testing_support::GameRun;
using json = nlohmann::json;

namespace {

constexpr float kShortSight = 40;  // the camera's far plane in these runs

struct FarLevel {
    const char* name;
    int level;  // index into the level list
    unsigned seed;
    bool bodiesWait;  // it has simulated bodies that start far away
};
void PrintTo(const FarLevel& l, std::ostream* os) { *os << l.name; }

class FarSleep : public GameRun, public ::testing::WithParamInterface<FarLevel> {
protected:
    void TearDown() override {
        platform::Vicinity::SetEnabled(true);
        GameRun::TearDown();
    }
    // The whole level played by the bot; also tells whether the finish was ever far, and how many
    // records came before the frame in which a simulated body first woke (all, if none did).
    std::vector<json> Play(bool farSleeps, bool& finishWasFar, std::size_t& beforeBodyWoke) {
        platform::Vicinity::SetEnabled(farSleeps);
        records.clear();
        options.level = GetParam().level;
        options.seed = GetParam().seed;
        options.autoplay = true;
        options.attempts = 1;
        session = std::make_unique<game::GameSession>(1, true, true);
        const platform::GameHooks hooks = session->Hooks();
        app = std::make_unique<platform::Application>(options, hooks);
        platform::Trace::AddListener([this](const json& r) { records.push_back(r); });
        EXPECT_TRUE(app->Start());
        finishWasFar = false;
        beforeBodyWoke = SIZE_MAX;
        const std::size_t wokenBefore = platform::PhysicsWorld::Main().bodiesWoken();
        for (int frame = 0; !hooks.finished() && frame < 60 * 200; ++frame) {
            if (platform::Camera* camera = platform::Camera::main()) camera->farClipPlane = kShortSight;
            const std::size_t recordsBefore = records.size();
            app->Frame(frameDelta);
            if (beforeBodyWoke == SIZE_MAX && platform::PhysicsWorld::Main().bodiesWoken() != wokenBefore)
                beforeBodyWoke = recordsBefore;
            if (platform::Scene* scene = platform::Scene::Active())
                if (platform::SceneObject* finish = scene->Find("Finish"))
                    finishWasFar = finishWasFar || platform::Vicinity::IsFar(finish->transform().position());
        }
        app->Stop();
        platform::Trace::ClearListeners();
        app.reset();
        session.reset();
        return records;
    }
};

TEST_P(FarSleep, TheBotPlaysTheLevelTheSameWithFarThingsWaiting) {
    bool farWhileAwake = false, farWhileSleeping = false;
    std::size_t noWake = 0, cut = 0;
    const std::vector<json> awake = Play(false, farWhileAwake, noWake);
    const std::vector<json> sleeping = Play(true, farWhileSleeping, cut);
    EXPECT_FALSE(farWhileAwake);
    EXPECT_EQ(noWake, SIZE_MAX) << "with waiting off nothing dozes, so no body wakes";
    EXPECT_TRUE(farWhileSleeping) << "the level's end must start far away, or nothing waited";
    ASSERT_FALSE(awake.empty());
    EXPECT_EQ(awake.back()["kind"], "summary");
    EXPECT_EQ(cut != SIZE_MAX, GetParam().bodiesWait) << "a level's simulated bodies wake if and only if it has far ones";
    const std::size_t same = std::min({awake.size(), sleeping.size(), cut});
    // Well into the level: the bodies are woken by the reach as the character nears them.
    EXPECT_GE(same, awake.size() / 5) << same << " of " << awake.size();
    for (std::size_t i = 0; i < same; ++i) ASSERT_EQ(awake[i], sleeping[i]) << "record " << i;
    if (cut == SIZE_MAX) {
        EXPECT_EQ(awake.size(), sleeping.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FarSleep,
                         ::testing::Values(FarLevel{"OncomingWalls", 4, 7, false}, FarLevel{"RollingWalls", 5, 7, false},
                                           FarLevel{"Wheels", 8, 7, false}, FarLevel{"Swings", 10, 3, true},
                                           FarLevel{"BuoysAndCart", 11, 7, true}, FarLevel{"Magnets", 12, 7, true},
                                           FarLevel{"Mixed", 16, 5, true}, FarLevel{"Everything", 19, 7, true},
                                           FarLevel{"EverythingOtherSeed", 19, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
