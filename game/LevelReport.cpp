/*
 * Plays every level in child processes of this same program and turns what they leave behind into
 * a table, a JSON file and a chart. RunLevelReport validates the content, then queues one run per
 * bot seed, idle player and tapper, each paired with a pointer to its RunResult inside a LevelRow.
 * RunAll waits for the children, and Collect fills each result from the run's trace through
 * ReadRun. LevelFaults then judges the finished rows. The table, the chart's colours and the exit
 * code all rest on it.
 */
#include "game/LevelReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "framework/GameConfig.h"
#include "framework/LevelsData.h"
#include "framework/MirelConsts.h"
#include "game/register_game_types.h"
#include "platform/app/ChildRuns.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"

namespace game {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kTapEvery = 0.15;   // the rapid tapper's rhythm
// Must stay below kTapEvery, so that each finger is up before the next tap goes down and the
// script stays in time order.
constexpr double kTapLength = 0.05;  // how long each of its taps holds the finger
constexpr double kTapperSeconds = 300;  // how long the tapper's script goes on tapping
// A run that has not ended after this long (real time) is stopped: a level nobody can finish,
// or a player that never loses, would otherwise run for ever.
constexpr auto kRunTimeout = std::chrono::seconds(60);

// An empty list gives 0 instead of a division by zero, so a level without a bot win still has
// numbers to print and draw.
double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

std::string Fixed(double v, int digits = 1) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(digits);
    o << v;
    return o.str();
}

// The finger actions of the two scripted players.
json IdleScript() { return json::array({{{"t", 1.0}, {"down", {0.5, 0.3}}}, {{"t", 1.1}, {"up", true}}}); }

// Each tap adds two entries: the first goes down at 0.15 s and up at 0.20 s, the second down at
// 0.30 s. Times are multiplied out from the index, so rounding errors don't add up over some 2,000
// taps.
json TapperScript() {
    json s = json::array();
    for (int i = 1; i * kTapEvery < kTapperSeconds; ++i) {
        double t = i * kTapEvery;
        s.push_back({{"t", t}, {"down", {0.5, 0.3}}});
        s.push_back({{"t", t + kTapLength}, {"up", true}});
    }
    return s;
}

// One test after the write covers a failed open too, since writing to an unopened stream leaves it
// in a failed state.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// What a finished run showed: its trace, how it exited, its first error line.
void Collect(const platform::ChildRun& run, RunResult& result) {
    std::ifstream trace(run.out);
    // The whole result is replaced, so fields set earlier are lost. A trace that can't be opened
    // gives no lines and leaves the defaults.
    result = ReadRun(trace);
    if (run.timedOut) {
        // Overrides even a win or loss the trace recorded. The exit code stays 0, so the run
        // counts as "none" and not as an error.
        result.outcome = "none";  // stopped by us: the level never ended
        return;
    }
    // Only exit code 1 is forgiven, and only with a shortfall in the summary; any other nonzero
    // code stays an error.
    int code = run.exitCode;
    // A run whose attempt never ended says so and exits 1: a level that did not end, no error.
    if (code == 1 && result.shortfall) code = 0;
    result.exitCode = code;
    if (code != 0) {
        std::ifstream err(run.err);
        std::getline(err, result.error);
        if (result.error.empty()) result.error = code == 127 ? "could not start the game" : "exit code " + std::to_string(code);
    }
}

// Runs every job, a few at a time (the machine may be shared), and reads what each showed.
void RunAll(const std::string& self, std::vector<platform::ChildRun>& runs, const std::vector<RunResult*>& results) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // run at a time. With 6 threads it gives 3, and with 16 it stops at 4.
    const int parallel = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
    platform::RunChildren(self, runs, parallel, kRunTimeout);
    // Entry i of results belongs to run i, so both lists must be built in step.
    for (std::size_t i = 0; i < runs.size(); ++i) Collect(runs[i], *results[i]);
}

// A failed exit outranks the outcome, because the trace may hold a win from before the failure.
std::string Outcome(const RunResult& r) { return r.exitCode != 0 ? "error" : r.outcome; }

}  // namespace

// Reads the trace line by line and counts only what lies between the first "started" and the first
// "finished" report. If the first attempt is won and a second begins, the throws and hits of the
// second are ignored.
RunResult ReadRun(std::istream& trace) {
    RunResult r;
    std::optional<double> started, finished;
    std::optional<std::string> firstOutcome;  // a run goes on to the next attempt; this one counts
    std::string line;
    while (std::getline(trace, line)) {
        // Most lines are log lines; only a few kinds matter here.
        if (line.find("\"kind\":\"log\"") != std::string::npos) continue;
        // With exceptions off, a line that isn't valid JSON, such as one cut short when the run
        // was stopped, comes back as a discarded value. That is no object, so the next test skips
        // it.
        json rec = json::parse(line, nullptr, false);
        if (!rec.is_object()) continue;
        std::string kind = rec.value("kind", "");
        double t = rec.value("t", 0.0);
        // Taken afresh for each record, so throws and hits before play starts or after it ends
        // don't count.
        bool inPlay = started && !finished;
        if (kind == "analytics") {
            std::string report = rec.value("report", "");
            if (report == "started" && !started) started = t;
            if (report == "finished" && started && !finished) {
                finished = t;
                firstOutcome = rec.value("won", false) ? "win" : "fail";
            }
        } else if (kind == "throw" && inPlay) {
            ++r.throws;
        } else if (kind == "hit" && inPlay) {
            if (rec.value("tag", "") != "Ground") ++r.hits;  // a ball that fell on the lane hit nothing
        } else if (kind == "summary") {
            // The summary gives the outcome only for a run without a finished attempt; otherwise
            // the first attempt's outcome replaces it below. Balls and shortfall come from here
            // alone.
            r.outcome = rec.value("outcome", "none");
            r.balls = rec.value("balls", 0);
            r.shortfall = rec.contains("shortfall");
        }
    }
    // Seconds stay 0 unless both ends were seen.
    if (started && finished) r.seconds = *finished - *started;
    if (firstOutcome) r.outcome = *firstOutcome;
    return r;
}

int LevelRow::botWins() const {
    return static_cast<int>(std::count_if(bot.begin(), bot.end(), [](const RunResult& r) {
        return r.exitCode == 0 && r.outcome == "win";
    }));
}

namespace {
// Averages one value over the same runs that botWins counts. Two wins with 4 and 6 balls and a
// loss with 0 give 5, because the loss is left out.
template <class F>
double MeanOverWins(const std::vector<RunResult>& runs, F value) {
    std::vector<double> v;
    for (const RunResult& r : runs)
        if (r.exitCode == 0 && r.outcome == "win") v.push_back(value(r));
    return Mean(v);
}
}  // namespace

double LevelRow::MeanBalls() const { return MeanOverWins(bot, [](const RunResult& r) { return r.balls; }); }
double LevelRow::MeanSeconds() const { return MeanOverWins(bot, [](const RunResult& r) { return r.seconds; }); }
double LevelRow::MeanThrows() const { return MeanOverWins(bot, [](const RunResult& r) { return r.throws; }); }
double LevelRow::MeanHits() const { return MeanOverWins(bot, [](const RunResult& r) { return r.hits; }); }

// Builds the list from the row alone, so the table, the chart and the closing count can each call
// it again and get the same verdict.
std::vector<std::string> LevelFaults(const LevelRow& row) {
    std::vector<std::string> faults;
    std::string who = "level " + std::to_string(row.index + 1) + " (" + row.name + "): ";
    // Adds a fault and returns true when the run failed. Callers use the result to skip judging an
    // outcome that an error has made meaningless.
    auto errors = [&](const RunResult& r, const std::string& player) {
        if (r.exitCode == 0) return false;
        faults.push_back(who + "the game stopped with an error under " + player + ": " + r.error);
        return true;
    };
    int errored = 0;
    for (std::size_t s = 0; s < row.bot.size(); ++s)
        if (errors(row.bot[s], "the bot, seed " + std::to_string(s + 1))) ++errored;
    int wins = row.botWins();
    // Skipped when any seed errored: that seed can't count as a win, so the shortage would repeat
    // a fault already listed. Two wins out of three clean runs are reported here.
    if (errored == 0 && wins < static_cast<int>(row.bot.size()))
        faults.push_back(who + "the bot won " + std::to_string(wins) + " of " + std::to_string(row.bot.size()) +
                         " seeds; every seed must win");
    // An outcome of "none" breaks this rule as much as a win does: the idle player has to reach a
    // loss.
    if (!errors(row.idle, "the idle player") && row.idle.outcome != "fail")
        faults.push_back(who + "the idle player must lose, but the level ended \"" + row.idle.outcome + "\"");
    // The tapper may win or lose; only a level that never ends is a fault.
    if (!errors(row.tapper, "the rapid tapper") && row.tapper.outcome == "none")
        faults.push_back(who + "under the rapid tapper the level never ended");
    return faults;
}

// A new column has to be added in three places: the heading, the dashes below it and the row in
// the loop.
std::string MarkdownTable(const std::vector<LevelRow>& rows) {
    std::ostringstream o;
    o << "| # | level | bot wins | balloons left | time (s) | throws | hits | idle | tapper | rules |\n"
      << "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRow& r : rows) {
        o << "| " << r.index + 1 << " | " << r.name << " | " << r.botWins() << "/" << r.bot.size() << " | "
          << Fixed(r.MeanBalls()) << " | " << Fixed(r.MeanSeconds()) << " | " << Fixed(r.MeanThrows()) << " | "
          << Fixed(r.MeanHits()) << " | " << Outcome(r.idle) << " | " << Outcome(r.tapper) << " | "
          << (LevelFaults(r).empty() ? "ok" : "BROKEN") << " |\n";
    }
    return o.str();
}

std::string DifficultySvg(const std::vector<LevelRow>& rows) {
    // Bars: balloons left when the bot wins (left scale). Line: seconds to the finish (right scale).
    const double w = 760, h = 360, left = 56, right = 56, top = 40, bottom = 48;
    const double plotW = w - left - right, plotH = h - top - bottom;
    // The smallest scales also keep the divisors in yBalls and ySeconds above zero when no level
    // has a win.
    double maxBalls = 5, maxSeconds = 30;
    for (const LevelRow& r : rows) {
        maxBalls = std::max(maxBalls, r.MeanBalls());
        maxSeconds = std::max(maxSeconds, r.MeanSeconds());
    }
    // Rounds up to a multiple of 5, and the seconds to a multiple of 10, so that the five grid
    // steps carry whole labels. A highest mean of 7.2 balls gives a scale of 10, labelled 10, 8,
    // 6, 4, 2, 0.
    maxBalls = std::ceil(maxBalls / 5) * 5;
    maxSeconds = std::ceil(maxSeconds / 10) * 10;
    // At least one slot, so an empty level list doesn't divide by zero.
    const std::size_t n = std::max<std::size_t>(rows.size(), 1);
    const double slot = plotW / static_cast<double>(n);
    // The middle of a level's slot. With 4 levels a slot is 162 wide and the first centre lies at
    // 56 + 81 = 137.
    auto x = [&](std::size_t i) { return left + slot * (static_cast<double>(i) + 0.5); };
    // SVG's y grows downwards, hence the 1 minus: 0 balls lands on the baseline at 312 and the
    // full scale at 40.
    auto yBalls = [&](double b) { return top + plotH * (1 - b / maxBalls); };
    auto ySeconds = [&](double s) { return top + plotH * (1 - s / maxSeconds); };

    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << ' ' << h << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fffaf3\"/>\n"
      << "<text x=\"" << w / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\">"
      << "Difficulty over the level list (the bot's wins)</text>\n";
    // Runs from the top line down, so the labels start at the full scale and end at 0.
    for (int k = 0; k <= 5; ++k) {
        double y = top + plotH * k / 5.0;
        o << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << w - right << "\" y2=\"" << y
          << "\" stroke=\"#e6ddd0\"/>\n"
          << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\" fill=\"#e05a77\">"
          << Fixed(maxBalls * (5 - k) / 5.0, 0) << "</text>\n"
          << "<text x=\"" << w - right + 6 << "\" y=\"" << y + 4 << "\" fill=\"#3a6ea5\">"
          << Fixed(maxSeconds * (5 - k) / 5.0, 0) << "</text>\n";
    }
    std::string line;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        bool ok = LevelFaults(r).empty();
        double b = r.MeanBalls(), y = yBalls(b);
        // The bar takes 60% of its slot and reaches from its value down to the baseline. A level
        // that breaks a rule is grey; one without wins has a bar of no height but keeps its
        // number.
        o << "<rect x=\"" << x(i) - slot * 0.3 << "\" y=\"" << y << "\" width=\"" << slot * 0.6 << "\" height=\""
          << top + plotH - y << "\" fill=\"" << (ok ? "#ff8fa3" : "#7a7a7a") << "\"/>\n"
          << "<text x=\"" << x(i) << "\" y=\"" << h - bottom + 16 << "\" text-anchor=\"middle\">" << r.index + 1
          << "</text>\n";
        line += (line.empty() ? "" : " ") + Fixed(x(i)) + "," + Fixed(ySeconds(r.MeanSeconds()));
    }
    // SVG paints in document order, so the line and then its dots come after the bars to lie on
    // top of them.
    o << "<polyline points=\"" << line << "\" fill=\"none\" stroke=\"#3a6ea5\" stroke-width=\"2.5\"/>\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        o << "<circle cx=\"" << x(i) << "\" cy=\"" << ySeconds(rows[i].MeanSeconds()) << "\" r=\"3.5\" fill=\"#3a6ea5\"/>\n";
    o << "<text x=\"" << w / 2 << "\" y=\"" << h - 12 << "\" text-anchor=\"middle\">level</text>\n"
      << "<text x=\"14\" y=\"" << top + plotH / 2 << "\" fill=\"#e05a77\" transform=\"rotate(-90 14 " << top + plotH / 2
      << ")\" text-anchor=\"middle\">balloons left</text>\n"
      << "<text x=\"" << w - 12 << "\" y=\"" << top + plotH / 2 << "\" fill=\"#3a6ea5\" transform=\"rotate(90 "
      << w - 12 << ' ' << top + plotH / 2 << ")\" text-anchor=\"middle\">seconds to the finish</text>\n"
      << "</svg>\n";
    return o.str();
}

namespace {

json RunJson(const RunResult& r) {
    json j = {{"outcome", Outcome(r)}, {"balls", r.balls}, {"seconds", r.seconds}, {"throws", r.throws}, {"hits", r.hits}};
    if (!r.error.empty()) j["error"] = r.error;
    return j;
}

// The root is set before the load, which looks the config up by name. A missing config or level
// list gives an empty list, while exceptions pass to the caller.
std::vector<std::string> LevelNames(const platform::Options& options) {
    platform::Resources::SetRoot(options.assets);
    RegisterGameTypes(platform::Registry::Global());
    auto* config = platform::Resources::Load<Mirel::SOCodes::GameConfig>(Mirel::Editor::MirelConsts::currentGameDataName);
    if (!config || !config->levelsData) return {};
    return config->levelsData->levels;
}

}  // namespace

// The order matters: folders first, since the children's output goes there, then validation,
// names, scripts, runs and files.
int RunLevelReport(const platform::Options& options, const std::string& self) {
    const fs::path dir = options.report;
    std::error_code ec;
    // A folder that already exists is no error, so a report can be written into the same place
    // again.
    fs::create_directories(dir / "runs", ec);
    if (ec) {
        std::cerr << "level report: cannot make the folder " << (dir / "runs") << ": " << ec.message() << '\n';
        return 1;
    }
    // The content check first: a broken file is named by the check itself.
    {
        RunResult check;
        std::vector<platform::ChildRun> runs(1);
        runs[0].args = {"--validate", "--assets", options.assets};
        runs[0].out = dir / "validate.out";
        runs[0].err = dir / "validate.err";
        RunAll(self, runs, {&check});
        // The result holds only the first error line, so the whole error file is copied out. Exit
        // code 3 is passed on and any other failure becomes 1.
        if (check.exitCode != 0) {
            std::ifstream err(dir / "validate.err");
            std::cerr << err.rdbuf();
            return check.exitCode == 3 ? 3 : 1;
        }
    }
    std::vector<std::string> names;
    try {
        names = LevelNames(options);
    } catch (const std::exception& e) {
        std::cerr << "level report: " << e.what() << '\n';
        return 3;
    }
    const fs::path idleScript = dir / "idle.json", tapperScript = dir / "tapper.json";
    // Both scripts are shared by all levels and must be on disk before the first child starts.
    WriteFile(idleScript, IdleScript().dump());
    WriteFile(tapperScript, TapperScript().dump());

    const int seeds = options.seeds;
    // Sized once, here: results keeps pointers into these rows, and growing the vector later would
    // leave them dangling.
    std::vector<LevelRow> rows(names.size());
    std::vector<platform::ChildRun> runs;
    std::vector<RunResult*> results;
    for (std::size_t i = 0; i < names.size(); ++i) {
        LevelRow& row = rows[i];
        row.index = static_cast<int>(i);
        row.name = names[i];
        // Resized before the address of any element is taken, for the same reason.
        row.bot.resize(seeds);
        // Queues a run and the place for its result together, which keeps the two lists in step.
        // File names count levels from 1 but --level counts from 0, so "3-" goes with --level 2.
        // Each run has its own save folder, because --level is written into the saved record and
        // parallel runs would overwrite each other's.
        auto add = [&](const std::string& who, std::vector<std::string> extra, RunResult* result) {
            std::string stem = std::to_string(i + 1) + "-" + names[i] + "-" + who;
            std::vector<std::string> args = {"--headless", "--trace", "--level", std::to_string(i), "--assets", options.assets,
                                             "--save-dir", (dir / "runs" / stem).string()};
            args.insert(args.end(), extra.begin(), extra.end());
            platform::ChildRun run;
            run.args = std::move(args);
            run.out = dir / "runs" / (stem + ".trace");
            run.err = dir / "runs" / (stem + ".err");
            runs.push_back(std::move(run));
            results.push_back(result);
        };
        for (int s = 0; s < seeds; ++s)
            add("bot" + std::to_string(s + 1), {"--autoplay", "--seed", std::to_string(s + 1)}, &row.bot[s]);
        add("idle", {"--seed", "1", "--script", idleScript.string()}, &row.idle);
        add("tapper", {"--seed", "1", "--script", tapperScript.string()}, &row.tapper);
    }
    // Nothing starts until all levels are queued, so the parallel slots are shared across levels.
    // The rows hold no results before this returns.
    RunAll(self, runs, results);

    json doc = {{"seeds", seeds}, {"levels", json::array()}};
    std::vector<std::string> faults;
    for (const LevelRow& r : rows) {
        json bots = json::array();
        for (const RunResult& b : r.bot) bots.push_back(RunJson(b));
        // The same list goes into the level's JSON and into the total that decides the exit code.
        std::vector<std::string> f = LevelFaults(r);
        faults.insert(faults.end(), f.begin(), f.end());
        doc["levels"].push_back({{"level", r.index + 1}, {"name", r.name}, {"botWins", r.botWins()},
                                 {"balloonsLeft", r.MeanBalls()}, {"seconds", r.MeanSeconds()},
                                 {"throws", r.MeanThrows()}, {"hits", r.MeanHits()}, {"bot", bots},
                                 {"idle", RunJson(r.idle)}, {"tapper", RunJson(r.tapper)}, {"faults", f}});
    }
    std::string table = MarkdownTable(rows);
    // A failed write ends the report with 1 before the table or any fault is printed.
    try {
        WriteFile(dir / "report.md", "# Level report (" + std::to_string(seeds) + " bot seeds per level)\n\n" + table +
                                         "\nBalloons left, time, throws and hits are means over the bot's wins.\n");
        WriteFile(dir / "report.json", doc.dump(1) + "\n");
        WriteFile(dir / "difficulty.svg", DifficultySvg(rows));
    } catch (const std::exception& e) {
        std::cerr << "level report: " << e.what() << '\n';
        return 1;
    }
    std::cout << table;
    for (const std::string& f : faults) std::cerr << "level report: " << f << '\n';
    // Counts levels, not faults: with 12 levels, one of them with three faults, it prints 11.
    std::cout << "level report: " << rows.size() << " levels, " << (rows.size() - std::count_if(rows.begin(), rows.end(), [](const LevelRow& r) { return !LevelFaults(r).empty(); }))
              << " keep the rules; written to " << dir.string() << '\n';
    return faults.empty() ? 0 : 1;
}

}  // namespace game
