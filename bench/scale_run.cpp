// How frame cost follows the size of a level: the longest level played by the bot, with 0, 9
// and 49 more copies of its content laid one after another down the lane beyond its finish
// (1x, 10x, 50x). The copies are far from the character and never reached, so a frame that
// costs only what is near and moving costs the same at every size. Prints, per size, the scene's
// object count and the game's frame time without the bot (mean and p99 over 20 game seconds
// after a one-second warm-up). Each size runs in a child process of its own, so every run starts
// from a fresh engine. Figures are printed, never checked: speed depends on the machine.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchLevels.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Resources.h"

namespace {

constexpr double kFrameDelta = 1.0 / 60.0;
constexpr int kWarmupFrames = 60;
constexpr int kSteadyFrames = 20 * 60;
constexpr float kGap = 20.0f;  // between one copy's finish and the next copy's start

int RunAtScale(int copies, const bench::LevelChoice& level, const std::filesystem::path& assets) {
    const std::string saveTemplate = bench::MakeSaveFolder("scale_run");
    if (saveTemplate.empty()) return 1;
    platform::Options o = bench::HeadlessOptions(assets, level.index, saveTemplate);
    o.autoplay = true;
    o.seed = 7;  // every run plays the same game, so runs compare

    game::GameSession session(o.attempts, true, true);
    platform::GameHooks hooks = session.Hooks();
    double botMs = 0;
    hooks.beforeFrame = [inner = hooks.beforeFrame, &botMs] {
        auto t0 = std::chrono::steady_clock::now();
        if (inner) inner();
        botMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    platform::Application app(o, std::move(hooks));
    if (!app.Start()) return 3;
    app.Frame(kFrameDelta);  // the level is in the scene after the first frame
    const float length = level.finishZ.value_or(150.0f) + kGap;
    const platform::Prefab& prefab = platform::Resources::LoadPrefab("LevelPrefabs/" + level.name);
    for (int i = 1; i < copies; ++i) {
        platform::Vector3 at{0, 0, length * static_cast<float>(i)};
        platform::Quaternion none{};
        // Laid as the level loader lays a level: each piece dozes off while far from play.
        if (platform::SceneObject* copy = prefab.Instantiate(app.scene(), &at, &none, nullptr))
            app.scene().AddDormantUnits(*copy);
    }
    std::vector<double> gameMs;
    gameMs.reserve(kSteadyFrames);
    for (int frame = 0; frame < kWarmupFrames + kSteadyFrames; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        app.Frame(kFrameDelta);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (frame >= kWarmupFrames) gameMs.push_back(ms - botMs);
    }
    std::printf("%4dx  %8zu  %9.3f  %8.3f   (%zu pieces dormant)\n", copies, app.scene().objectCount(),
                bench::Mean(gameMs), bench::Percentile(gameMs, 99), app.scene().dormantUnitCount());
    std::fflush(stdout);
    app.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(saveTemplate, ignored);
    return 0;
}

}  // namespace

// `scale_run N` runs only the N-times size, in this process (for a profiler).
int main(int argc, char** argv) {
    const std::filesystem::path assets = BT_ASSETS_DIR;
    bench::LevelChoice level = bench::LongestLevel(assets);
    std::printf("level: %s, copies laid every %.0f units down the lane\n", level.name.c_str(),
                level.finishZ.value_or(150.0f) + kGap);
    std::printf("scale  objects  mean (ms)  p99 (ms)   game frame without the bot\n");
    std::fflush(stdout);
    if (argc > 1) return RunAtScale(std::max(1, std::atoi(argv[1])), level, assets);
    int result = 0;
    for (int copies : {1, 10, 50}) {
        pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) _exit(RunAtScale(copies, level, assets));
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "scale_run: the %dx run failed\n", copies);
            result = 1;
        }
    }
    return result;
}
