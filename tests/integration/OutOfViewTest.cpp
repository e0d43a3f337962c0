// What the camera shows never dozes: the bot plays real levels (the camera's opening swing, its
// follow through bases and rafts), and after every frame no dozing or resting part of the level
// stands where the camera can show it, while what the character left behind the camera does
// doze off.
#include <cstdint>

#include "GameRun.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

using testing_support::GameRun;

namespace {

struct Played {
    const char* name;
    int level;  // index into the level list
    unsigned seed;
};
void PrintTo(const Played& p, std::ostream* os) { *os << p.name; }

class OutOfView : public GameRun, public ::testing::WithParamInterface<Played> {};

bool Shows(const platform::Camera& camera, platform::Vector3 at) {
    const platform::Vector3 v = camera.WorldToViewportPoint(at);
    return v.z > camera.nearClipPlane && v.z < camera.farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

TEST_P(OutOfView, NothingTheCameraShowsDozes) {
    options.level = GetParam().level;
    options.seed = GetParam().seed;
    options.autoplay = true;
    options.attempts = 1;
    ASSERT_TRUE(Boot());
    const platform::GameHooks hooks = session->Hooks();
    std::size_t dozingSeen = 0;
    int shown = 0;
    for (int frame = 0; frame < 60 * 120 && !hooks.finished(); ++frame) {
        Frames(1);
        const platform::Camera* camera = platform::Camera::main();
        if (!camera) continue;
        platform::Scene::Active()->ForEachObjectOfType<platform::Component>([&](platform::Component* c) {
            if (!c->dormant() || c->dormancy() == platform::Component::Dormancy::Runs) return;
            ++dozingSeen;
            if (Shows(*camera, c->transform().position())) {
                ADD_FAILURE() << c->gameObject().name << " dozes in view at frame " << frame;
                ++shown;
            }
        });
        if (shown > 5) break;
    }
    EXPECT_GT(dozingSeen, 0u) << "what the character left behind the camera dozes off";
}

INSTANTIATE_TEST_SUITE_P(Levels, OutOfView,
                         ::testing::Values(Played{"Wheels", 8, 7}, Played{"Rafts", 11, 7}, Played{"Swings", 15, 3},
                                           Played{"Longest", 19, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
