#pragma once
// The level report for level authors (`balloon_toss --report DIR [--seeds N]`): every level of
// the list is played headless by the bot over N seeds, by an idle player (tap to play, then
// nothing) and by a rapid tapper (a tap every 0.15 s). It writes a table per level
// (report.md, report.json) and the difficulty curve (difficulty.svg) into DIR, and fails when a
// level breaks the rules: the bot wins it on every seed, the idle player loses it, the tapper
// sees it end.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace game {

// What one headless run of a level showed, read from its trace.
struct RunResult {
    int exitCode = 0;
    std::string outcome = "none";  // win, fail or none (the run ended before the level did)
    int balls = 0;                 // carried when the attempt ended
    double seconds = 0;            // from the start of play to the end of the level
    int throws = 0;
    int hits = 0;                  // thrown balls whose first touch was not the lane
    std::string error;             // the first line of the game's error output, if it failed
    bool shortfall = false;        // the run said its attempt did not end in time
};

RunResult ReadRun(std::istream& trace);

struct LevelRow {
    int index = 0;
    std::string name;
    std::vector<RunResult> bot;  // one per seed
    RunResult idle;
    RunResult tapper;

    int botWins() const;
    double MeanBalls() const;    // over the bot's wins
    double MeanSeconds() const;  // over the bot's wins
    double MeanThrows() const;
    double MeanHits() const;
};

// What is wrong with a level, one line per broken rule; empty when it is fine.
std::vector<std::string> LevelFaults(const LevelRow& row);

std::string MarkdownTable(const std::vector<LevelRow>& rows);
std::string DifficultySvg(const std::vector<LevelRow>& rows);

// Runs the whole report; `self` is this program. Returns the exit code: 0 all levels keep the
// rules, 1 some level breaks one, 3 bad content.
int RunLevelReport(const platform::Options& options, const std::string& self);

}  // namespace game
