/*
 * Runs a batch of child processes side by side and records how each one ended. RunChildren starts
 * runs in list order through Launch until the allowed number is going, then polls for ended
 * children, kills those past the time limit and refills freed places. Under Emscripten nothing is
 * started and every run gets 127, the code a failed launch gets too.
 */
#include "platform/app/ChildRuns.h"

#include <thread>

#if defined(__EMSCRIPTEN__)
namespace platform {
void RunChildren(const std::string&, std::vector<ChildRun>& runs, int, std::chrono::seconds) {
    for (ChildRun& r : runs) r.exitCode = 127;
}
std::string ThisProgram(const std::string& fallback) { return fallback; }
}  // namespace platform
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

extern char** environ;

namespace platform {
namespace {

pid_t Launch(const std::string& program, ChildRun& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    // These pointers reach into run.args, so its strings must stay unchanged until the spawn
    // returns.
    for (std::string& a : run.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

void RunChildren(const std::string& program, std::vector<ChildRun>& runs, int parallel, std::chrono::seconds timeout) {
    struct Running {
        ChildRun* run;
        std::chrono::steady_clock::time_point started;
    };
    std::map<pid_t, Running> running;
    std::size_t next = 0;
    // With 0 nothing would ever start and the outer loop would spin for good.
    if (parallel < 1) parallel = 1;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            ChildRun& run = runs[next++];
            pid_t pid = Launch(program, run);
            if (pid < 0) {
                run.exitCode = 127;
                continue;
            }
            running[pid] = {&run, std::chrono::steady_clock::now()};
        }
        if (running.empty()) continue;
        int status = 0;
        // Not blocking here lets the time limit be checked while children still run (result 0).
        pid_t done = waitpid(-1, &status, WNOHANG);
        if (done < 0) break;
        if (done == 0) {
            auto now = std::chrono::steady_clock::now();
            for (auto& [pid, r] : running)
                if (!r.run->timedOut && now - r.started > timeout) {
                    // The killed run stays in the map until a later pass reaps it; the flag keeps
                    // it from being killed again.
                    r.run->timedOut = true;
                    kill(pid, SIGKILL);
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        auto it = running.find(done);
        if (it == running.end()) continue;
        // Death by signal becomes 128 plus its number: a run killed for time gets 128 + 9 = 137.
        it->second.run->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        running.erase(it);
    }
}

std::string ThisProgram(const std::string& fallback) {
    std::error_code ec;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return ec || self.empty() ? fallback : self;
}

}  // namespace platform
#endif
