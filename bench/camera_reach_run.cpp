// How far the camera moves and turns between the frame that sets play (PlayArea, in LateUpdate)
// and the picture of the next frame: what PlayArea's allowance must cover, so a piece asleep out
// of view wakes before it can show. Every level is played by the bot with a few seeds at 60
// frames a second; per level it prints the largest move and turn, how much of each was more than
// PlayArea's pace allowance (twice the camera's last frame), which is what the least allowance
// must cover, and the frames in which the allowance fell short (none, if the allowance holds).
//   build/release/bench/camera_reach_run [seeds, default 7 3 11]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchLevels.h"
#include "game/GameSession.h"
#include "level_behaviours/PlayArea.h"
#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace {

constexpr double kFrameDelta = 1.0 / 60.0;
constexpr int kMostFrames = 60 * 200;

struct Figures {
    float move = 0, turn = 0;            // largest from play's setting to the next picture
    float moveOver = 0, turnOver = 0;    // largest part of it beyond the pace allowance
    float nearest = 1e9f, farthest = 0;  // the camera's distance from the character
    int short_ = 0;                      // frames the whole allowance did not cover
    int frames = 0;
};

Figures Play(const std::filesystem::path& assets, int level, unsigned seed) {
    using Code::Utils::PlayArea;
    Figures f;
    const std::string saveTemplate = bench::MakeSaveFolder("camera_reach_run");
    if (saveTemplate.empty()) std::exit(1);
    platform::Options o = bench::HeadlessOptions(assets, level, saveTemplate);
    o.autoplay = true;
    o.seed = seed;
    {
        game::GameSession session(1, true, true);
        platform::GameHooks hooks = session.Hooks();
        platform::Application app(o, hooks);
        if (!app.Start()) std::exit(3);
        bool had = false;
        platform::Vector3 eye{}, pace{};
        platform::Quaternion rotation{};
        float paceTurn = 0;
        platform::Ref<PlayArea> seen;  // the play area of the level measured (a reload starts over)
        for (int frame = 0; frame < kMostFrames && !hooks.finished(); ++frame) {
            app.Frame(kFrameDelta);
            if (hooks.finished()) break;  // the next level is loaded: a new camera and new pieces, all awake
            const platform::Camera* camera = platform::Camera::main();
            PlayArea* area = app.scene().FindFirstObjectOfType<PlayArea>();
            if (!camera || !area) {
                had = false;
                continue;
            }
            if (!seen || seen.get() != area) had = false;
            seen = platform::Ref<PlayArea>(area);
            if (!area->setPlay()) continue;  // a level just loaded: play is not set yet
            const platform::Transform& t = camera->transform();
            if (had) {
                // The picture of this frame against play as set in the last one.
                const float move = platform::Vector3::Distance(t.position(), eye);
                const float turn = platform::Quaternion::Angle(rotation, t.rotation()) * platform::Mathf::Deg2Rad;
                const float moveOver = move - PlayArea::kPaceFactor * pace.x;
                const float turnOver = turn - PlayArea::kPaceFactor * paceTurn;
                f.move = std::max(f.move, move);
                f.turn = std::max(f.turn, turn);
                f.moveOver = std::max(f.moveOver, moveOver);
                f.turnOver = std::max(f.turnOver, turnOver);
                if (moveOver > PlayArea::kLeastMove || turnOver > PlayArea::kLeastTurn) ++f.short_;
                ++f.frames;
            }
            // The pace PlayArea allowed for this frame's setting: what the camera did since the last.
            pace.x = had ? platform::Vector3::Distance(area->lastEye(), eye) : 0;
            paceTurn = had ? platform::Quaternion::Angle(rotation, area->lastRotation()) * platform::Mathf::Deg2Rad : 0;
            eye = area->lastEye();
            rotation = area->lastRotation();
            had = true;
            const float away = platform::Vector3::Distance(t.position(), area->transform().position());
            f.nearest = std::min(f.nearest, away);
            f.farthest = std::max(f.farthest, away);
        }
        app.Stop();
    }
    std::error_code ignored;
    std::filesystem::remove_all(saveTemplate, ignored);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = BT_ASSETS_DIR;
    std::vector<unsigned> seeds;
    for (int i = 1; i < argc; ++i) seeds.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    if (seeds.empty()) seeds = {7, 3, 11};
    std::printf("least allowance: %.2f units, %.4f rad; pace factor %.1f\n", Code::Utils::PlayArea::kLeastMove,
                Code::Utils::PlayArea::kLeastTurn, Code::Utils::PlayArea::kPaceFactor);
    std::printf("level seed  frames  move max  over pace  turn max (rad)  over pace  camera to character  short\n");
    Figures all;
    const int levels = static_cast<int>(bench::LevelCount(assets));
    for (int level = 0; level < levels; ++level)
        for (unsigned seed : seeds) {
            const Figures f = Play(assets, level, seed);
            std::printf("%5d %4u  %6d  %8.3f  %9.3f  %14.5f  %9.5f  %7.1f .. %-7.1f  %5d\n", level + 1, seed, f.frames,
                        f.move, f.moveOver, f.turn, f.turnOver, f.nearest, f.farthest, f.short_);
            std::fflush(stdout);
            all.move = std::max(all.move, f.move);
            all.turn = std::max(all.turn, f.turn);
            all.moveOver = std::max(all.moveOver, f.moveOver);
            all.turnOver = std::max(all.turnOver, f.turnOver);
            all.nearest = std::min(all.nearest, f.nearest);
            all.farthest = std::max(all.farthest, f.farthest);
            all.short_ += f.short_;
            all.frames += f.frames;
        }
    std::printf("  all       %6d  %8.3f  %9.3f  %14.5f  %9.5f  %7.1f .. %-7.1f  %5d\n", all.frames, all.move,
                all.moveOver, all.turn, all.turnOver, all.nearest, all.farthest, all.short_);
    return all.short_ == 0 ? 0 : 1;
}
