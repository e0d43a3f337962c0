#pragma once
// The program's command line (a contract that tests and tools rely on):
//   balloon_toss [--headless] [--frames N | --seconds S] [--fps F] [--seed N]
//                [--save-dir DIR] [--level N] [--script FILE] [--autoplay] [--attempts K]
//                [--trace] [--screenshot FILE.png --at SECONDS] [--width W --height H]
//                [--assets DIR] [--validate] [--audio-out FILE.wav]
//                [--report DIR [--seeds N]]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    double fps = 60;
    std::optional<uint32_t> seed;
    std::string saveDir;  // empty: the user's data folder
    std::optional<int> level;
    std::string script;
    bool autoplay = false;
    int attempts = 1;
    bool trace = false;
    std::string screenshot;
    std::optional<double> screenshotAt;
    int width = 540, height = 960;
    std::string assets;  // empty: the built-in assets folder
    bool validate = false;
    std::string audioOut;  // the run's mixed sound goes to this WAV file instead of the device
    std::string report;  // non-empty: write the level report into this folder
    int seeds = 5;       // bot runs per level in the report
    bool help = false;
    // Not on the command line: tests turn off the plain-words story on stdout.
    bool narrate = true;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace platform
