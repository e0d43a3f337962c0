// Long play, headless: the bot chains many level attempts (default 1000, as --autoplay
// --attempts 1000 does) and the run prints its resident memory and the scene's object count at
// the start, after the middle attempt and at the end, with the growth per attempt between the
// middle and the end (where every level has been loaded many times over). Memory that grows
// attempt after attempt is a leak of something a reload should have freed.
// Figures are printed, never checked.
//   soak_run [ATTEMPTS] [--fps F] [--seed N]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"

namespace {

double ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024.0);
}

struct Sample {
    int attempts = 0;
    double rssKb = 0;
    std::size_t objects = 0;
    double gameSeconds = 0;
};

void Print(const char* when, const Sample& s) {
    std::printf("%-6s after %4d attempts, %8.0f game s: RSS %8.0f KB, %5zu scene objects\n", when, s.attempts,
                s.gameSeconds, s.rssKb, s.objects);
}

}  // namespace

int main(int argc, char** argv) {
    int attempts = 1000;
    platform::Options o;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--fps") && i + 1 < argc) o.fps = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) o.seed = static_cast<uint32_t>(std::atol(argv[++i]));
        else attempts = std::atoi(argv[i]);
    }
    if (attempts < 2 || o.fps < 1) {
        std::fprintf(stderr, "usage: soak_run [ATTEMPTS (2 or more)] [--fps F] [--seed N]\n");
        return 2;
    }
    std::string saveTemplate = (std::filesystem::temp_directory_path() / "soak_run.XXXXXX").string();
    if (!mkdtemp(saveTemplate.data())) {
        std::perror("soak_run: cannot make a save folder");
        return 1;
    }
    o.headless = true;
    o.autoplay = true;
    o.attempts = attempts;
    o.assets = BT_ASSETS_DIR;
    o.level = 0;
    o.saveDir = saveTemplate;
    o.narrate = false;

    int result = 0;
    {
        game::GameSession session(attempts, true, true);
        const platform::GameHooks hooks = session.Hooks();  // once: the session listens to the trace
        platform::Application app(o, hooks);
        if (!app.Start()) {
            std::fprintf(stderr, "soak_run: the game did not start\n");
            result = 3;
        } else {
            auto sample = [&] {
                return Sample{session.finishedAttempts(), ResidentKb(), app.scene().objectCount(),
                              platform::Time::timeAsDouble()};
            };
            const auto began = std::chrono::steady_clock::now();
            const Sample start = sample();
            Sample middle;
            bool middleTaken = false;
            while (!hooks.finished()) {
                app.Frame(1.0 / o.fps);
                if (!middleTaken && session.finishedAttempts() >= attempts / 2) {
                    middle = sample();
                    middleTaken = true;
                }
            }
            const Sample end = sample();
            app.Stop();
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::printf("soak: %d attempts asked, %d played, %ld frames at %g fps in %.1f s\n", attempts,
                        end.attempts, platform::Time::frameCount(), o.fps, wall);
            Print("start", start);
            Print("middle", middle);
            Print("end", end);
            if (end.attempts > middle.attempts)
                std::printf("growth from the middle to the end: %.3f KB per attempt\n",
                            (end.rssKb - middle.rssKb) / (end.attempts - middle.attempts));
            for (const auto& s : app.Shortfalls()) {
                std::printf("soak: %s\n", s.c_str());
                result = 1;
            }
        }
    }
    std::filesystem::remove_all(saveTemplate);
    return result;
}
