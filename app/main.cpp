// Balloon Toss: parse the command line and run the game.
#include <filesystem>
#include <iostream>

#include "game/GameSession.h"
#include "game/LevelReport.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "ui/TuningPanelToggle.h"

int main(int argc, char** argv) {
    platform::ParseResult parsed = platform::ParseCommandLine({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::cerr << "balloon_toss: " << parsed.error << '\n' << platform::Usage();
        return 2;
    }
    platform::Options options = parsed.options;
    if (options.assets.empty()) options.assets = BT_DEFAULT_ASSETS;
    if (!options.report.empty()) {
        // The report plays each level in a run of this same program.
        std::error_code ec;
        std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        return game::RunLevelReport(options, ec ? std::string(argv[0]) : self);
    }
    game::GameSession session(options.attempts, options.autoplay, options.headless || options.autoplay);
    platform::Application app(options, session.Hooks());
    app.SetEscapeHandler([] { Code::ToggleTuningPanel(); });  // Escape opens and closes the tuning panel
    return app.Run();
}
