/*
 * Turns the argument list into an Options value in one pass from left to right, then checks the
 * options against each other. An option that takes a value pulls in the next argument and moves
 * the loop past it. The first problem ends the parse with a message in `error`; the options read
 * up to then stay in the result, so look at `error` before using them. An option given twice keeps
 * its last value. File and folder names only have to be non-empty here; nothing is looked up on
 * disk.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// True only when the whole string is one number that fits T, so "12x" and "" fail. Don't use `out`
// after a false: for "12x" the integer branch has already stored 12.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            // stod throws both for text without a number and for a value out of range, such as
            // 1e999; the catch turns either into a plain false.
            double v = std::stod(s, &used);
            // NaN has to be stopped here, because it would pass the callers' range tests: `s < 0`
            // is false for it.
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // from_chars accepts a minus sign only for signed types, so a seed of -1 is refused
        // instead of wrapping round, and 4294967296 is reported as out of range.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

}  // namespace

const char* Usage() {
    return "usage: balloon_toss [--headless] [--frames N | --seconds S] [--fps F] [--seed N]\n"
           "                    [--save-dir DIR] [--level N] [--script FILE] [--autoplay] [--attempts K]\n"
           "                    [--trace] [--screenshot FILE.png --at SECONDS] [--width W --height H]\n"
           "                    [--assets DIR] [--validate] [--audio-out FILE.wav]\n"
           "                    [--report DIR [--seeds N]]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Hands back a copy of the whole result, so a caller can report the error and leave in one
    // statement.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    bool seedsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the value, so the loop's own ++i then goes on to the next option. False
        // when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--validate") o.validate = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            long n;
            // The order of the tests matters: `n` is unset until ParseNumber succeeds, so the
            // range test must come last.
            if (!value(v) || !ParseNumber(v, n) || n < 0) return fail("--frames takes a whole number of frames, 0 or more");
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || s < 0) return fail("--seconds takes a number of seconds, 0 or more");
            o.seconds = s;
        } else if (a == "--fps") {
            if (!value(v) || !ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000) return fail("--fps takes a frame rate from 1 to 1000");
        } else if (a == "--seed") {
            uint32_t s;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed takes a whole number from 0 to 4294967295");
            o.seed = s;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir) || o.saveDir.empty()) return fail("--save-dir takes a folder");
        } else if (a == "--level") {
            int n;
            if (!value(v) || !ParseNumber(v, n) || n < 0) return fail("--level takes a level number from 0 to 2147483647");
            o.level = n;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script takes a JSON file of finger actions");
        } else if (a == "--attempts") {
            if (!value(v) || !ParseNumber(v, o.attempts) || o.attempts < 1) return fail("--attempts takes a whole number, 1 or more");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot takes a PNG file name");
        } else if (a == "--at") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || s < 0) return fail("--at takes a game time in seconds");
            o.screenshotAt = s;
        } else if (a == "--width") {
            if (!value(v) || !ParseNumber(v, o.width) || o.width < 64 || o.width > 8192) return fail("--width takes a size from 64 to 8192");
        } else if (a == "--height") {
            if (!value(v) || !ParseNumber(v, o.height) || o.height < 64 || o.height > 8192) return fail("--height takes a size from 64 to 8192");
        } else if (a == "--audio-out") {
            if (!value(o.audioOut) || o.audioOut.empty()) return fail("--audio-out takes a WAV file name");
        } else if (a == "--report") {
            if (!value(o.report) || o.report.empty()) return fail("--report takes a folder for the level report");
        } else if (a == "--seeds") {
            if (!value(v) || !ParseNumber(v, o.seeds) || o.seeds < 1 || o.seeds > 100) return fail("--seeds takes a number of seeds from 1 to 100");
            seedsGiven = true;
        } else if (a == "--assets") {
            if (!value(o.assets) || o.assets.empty()) return fail("--assets takes a folder");
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    // These checks wait until the loop is over so that options may come in any order. They test
    // whether a value was given, not what it is: `--frames 0 --seconds 0` is still refused, and
    // `--at 0` counts as a time.
    if (o.frames && o.seconds) return fail("give --frames or --seconds, not both");
    if (o.screenshotAt && o.screenshot.empty()) return fail("--at goes with --screenshot");
    if (!o.screenshot.empty() && !o.screenshotAt) return fail("--screenshot needs --at SECONDS: the game time of the picture");
    // `seeds` has a default, so its value can't show whether the option was given; the separate
    // flag does.
    if (seedsGiven && o.report.empty()) return fail("--seeds goes with --report");
    return r;
}

}  // namespace platform
