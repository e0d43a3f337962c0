// Far from play, movers, rotators and animators wait and come back exactly where they belong:
// the bot plays a level the same, record for record, with that on and off. The camera's sight is
// cut short here so that most of the level starts far away (with the real sight a whole level is
// near from its start), yet the reach it makes (some 45 units with the camera's distance) still
// covers the band ahead the bot looks at (26 units): what the game reads must be near.
#include "GameRun.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vicinity.h"

using testing_support::GameRun;
using json = nlohmann::json;

namespace {

constexpr float kShortSight = 25;  // the camera's far plane in these runs

struct FarLevel {
    const char* name;
    int level;  // index into the level list
    unsigned seed;
};
void PrintTo(const FarLevel& l, std::ostream* os) { *os << l.name; }

class FarSleep : public GameRun, public ::testing::WithParamInterface<FarLevel> {
protected:
    void TearDown() override {
        platform::Vicinity::SetEnabled(true);
        GameRun::TearDown();
    }
    // The whole level played by the bot; also tells whether the finish was ever far.
    std::vector<json> Play(bool farSleeps, bool& finishWasFar) {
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
        for (int frame = 0; !hooks.finished() && frame < 60 * 200; ++frame) {
            if (platform::Camera* camera = platform::Camera::main()) camera->farClipPlane = kShortSight;
            app->Frame(frameDelta);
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
    const std::vector<json> awake = Play(false, farWhileAwake);
    const std::vector<json> sleeping = Play(true, farWhileSleeping);
    EXPECT_FALSE(farWhileAwake);
    EXPECT_TRUE(farWhileSleeping) << "the level's end must start far away, or nothing waited";
    ASSERT_FALSE(awake.empty());
    EXPECT_EQ(awake.back()["kind"], "summary");
    for (std::size_t i = 0; i < std::min(awake.size(), sleeping.size()); ++i)
        ASSERT_EQ(awake[i], sleeping[i]) << "record " << i;
    EXPECT_EQ(awake.size(), sleeping.size());
}

INSTANTIATE_TEST_SUITE_P(Levels, FarSleep,
                         ::testing::Values(FarLevel{"OncomingWalls", 4, 7}, FarLevel{"RollingWalls", 5, 7},
                                           FarLevel{"Wheels", 8, 7}, FarLevel{"Swings", 10, 3},
                                           FarLevel{"BuoysAndCart", 11, 7}, FarLevel{"Magnets", 12, 7},
                                           FarLevel{"Mixed", 16, 5}, FarLevel{"Everything", 19, 7},
                                           FarLevel{"EverythingOtherSeed", 19, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
