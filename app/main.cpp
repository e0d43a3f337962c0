// Balloon Toss: parse the command line and run the game.
#include <iostream>

#include "game/GameSession.h"
#include "game/LevelReport.h"
#include "platform/app/Application.h"
#include "platform/app/ChildRuns.h"
#include "platform/app/CommandLine.h"
#include "ui/TuningPanelToggle.h"

#ifdef __EMSCRIPTEN__
#include "platform/app/WebPage.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    // The page hands over its URL's query (`?level=3&autoplay`): the options a link may carry.
    if (!platform::WebPage::ArgumentsFromQuery(argc > 1 ? argv[1] : "", BT_DEFAULT_ASSETS, args)) return 2;
#endif
    platform::ParseResult parsed = platform::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "balloon_toss: " << parsed.error << '\n' << platform::Usage();
        return 2;
    }
    platform::Options options = parsed.options;
    if (options.assets.empty()) options.assets = BT_DEFAULT_ASSETS;
#ifdef __EMSCRIPTEN__
    platform::WebPage::Prepare(options);
#endif
    if (!options.report.empty()) {
        // The report plays each level in a run of this same program.
        return game::RunLevelReport(options, platform::ThisProgram(argv[0]));
    }
    game::GameSession session(options.attempts, options.autoplay, options.headless || options.autoplay);
    platform::Application app(options, session.Hooks());
    app.SetEscapeHandler([] { Code::ToggleTuningPanel(); });  // Escape opens and closes the tuning panel
    return app.Run();
}
