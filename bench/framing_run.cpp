// Headless runs of every level with the autoplay bot, printing what the camera shows of the play:
// how tall the character stands on a 540x960 screen while walking, charging and waiting (inside
// an enemy base), and how much of the character and of the carrier the hanging balloon covers.
// Figures are printed, never checked; tests/integration/FramingTest.cpp holds the band.
// Two more passes play every level by a script: one tap starts play, then either no balloon is
// ever thrown (the character walks and is held in the bases), or every balloon is charged in
// full (held 2.5 s, let go, 0.5 s rest).
//   build/release/bench/framing_run [seconds per level, default 90] [assets folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/BenchLevels.h"
#include "camera/FramingProbe.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
#include "platform/touch/Touch.h"

namespace {

// Nearest-rank percentile (p in 0..100).
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

void PrintSpread(const char* what, const std::vector<double>& v, const char* unit) {
    if (v.empty()) {
        std::printf("  %-28s (never)\n", what);
        return;
    }
    std::printf("  %-28s min %6.1f  p5 %6.1f  median %6.1f  p95 %6.1f  max %6.1f %s  (%zu frames)\n", what,
                Percentile(v, 0), Percentile(v, 5), Percentile(v, 50), Percentile(v, 95), Percentile(v, 100), unit,
                v.size());
}

struct LevelFigures {
    std::vector<double> walking, charging, waiting;  // character height, px
    std::vector<double> overCharacter, overCarrier;  // balloon cover while charging, %
    int unseen = 0;                                  // play frames without the character on screen
    std::string outcome = "still going";
};

enum class Player { Bot, NeverThrows, FullCharges };
const char* Name(Player p) {
    return p == Player::Bot ? "the bot" : p == Player::NeverThrows ? "no throws" : "full charges";
}

LevelFigures PlayLevel(const std::filesystem::path& assets, int level, double seconds, Player who) {
    const bool bot = who == Player::Bot;
    const std::string saveTemplate = bench::MakeSaveFolder("framing_run");
    LevelFigures f;
    if (saveTemplate.empty()) std::exit(1);
    platform::Options o = bench::HeadlessOptions(assets, level, saveTemplate);
    o.autoplay = bot;
    o.seed = 7;  // every run plays the same game, so runs compare
    bool ended = false;
    {
        game::GameSession session(1, bot, false);
        platform::Application app(o, session.Hooks());
        platform::Trace::AddListener([&](const nlohmann::json& r) {
            if (!ended && r.value("kind", "") == "event" && r.value("name", "") == "EndGame") {
                ended = true;
                f.outcome = r.value("state", false) ? "won" : "lost";
            }
        });
        if (!app.Start()) {
            std::fprintf(stderr, "framing_run: the game did not start\n");
            std::exit(3);
        }
        for (long frame = 0; !ended && platform::Time::timeAsDouble() < seconds; ++frame) {
            // Without the bot, one tap low on the menu at 0.5 s starts play; full charges follow
            // from 1 s on, every 3 s.
            const platform::Vector2 screen = platform::Touch::ScreenSize();
            const bool downNow = frame >= 30 && frame < 33;
            const bool charging = who == Player::FullCharges && frame >= 60 && (frame - 60) % 180 < 150;
            if (!bot && (downNow || charging)) platform::Touch::Press(0, {screen.x * 0.5f, screen.y * 0.3f});
            if (!bot && !downNow && !charging) platform::Touch::Release(0);
            app.Frame(1.0 / 60.0);
            Code::FramingSample s;
            if (!Code::SampleFraming(s) || !s.playing) continue;
            if (!s.characterSeen) {
                ++f.unseen;
                continue;
            }
            double h = s.character.height();
            (s.charging ? f.charging : s.waiting ? f.waiting : f.walking).push_back(h);
            if (s.charging) {
                f.overCharacter.push_back(100.0 * s.BallOverCharacter());
                f.overCarrier.push_back(100.0 * s.BallOverCarrier());
            }
        }
        app.Stop();
        platform::Trace::ClearListeners();
    }
    std::error_code ignored;
    std::filesystem::remove_all(saveTemplate, ignored);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 90.0;
    const std::filesystem::path assets = argc > 2 ? argv[2] : BT_ASSETS_DIR;
    nlohmann::json list = nlohmann::json::parse(std::ifstream(assets / "LevelsData.json"));
    const auto& levels = list.at("levels");
    for (Player who : {Player::Bot, Player::NeverThrows, Player::FullCharges})
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelFigures f = PlayLevel(assets, static_cast<int>(i), seconds, who);
        std::printf("%s, %s (%s; character off screen in %d frames of play)\n", levels[i].get<std::string>().c_str(),
                    Name(who), f.outcome.c_str(), f.unseen);
        PrintSpread("character walking", f.walking, "px");
        PrintSpread("character charging", f.charging, "px");
        PrintSpread("character waiting", f.waiting, "px");
        PrintSpread("balloon over character", f.overCharacter, "%");
        PrintSpread("balloon over carrier", f.overCarrier, "%");
    }
    return 0;
}
