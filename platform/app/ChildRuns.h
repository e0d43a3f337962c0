#pragma once
// Runs of another program (in practice this one) with a fixed argument list (no shell), a few at
// a time, each one's output and errors written to its own files; a run still going after
// `timeout` of real time is stopped. Desktop only: a build without processes (the web page)
// reports every run as not started.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct ChildRun {
    std::vector<std::string> args;      // after the program's own name
    std::filesystem::path out, err;     // where its standard output and errors go
    int exitCode = -1;                  // 127: could not be started; 128 + n: killed by signal n
    bool timedOut = false;              // stopped by us after the timeout
};

// Runs every entry of `runs`, at most `parallel` at once, and fills in how each ended.
void RunChildren(const std::string& program, std::vector<ChildRun>& runs, int parallel,
                 std::chrono::seconds timeout);

// The path of the running program, for runs of itself; `fallback` where it can't be found.
std::string ThisProgram(const std::string& fallback);

}  // namespace platform
