// Headless run of the longest level with the autoplay bot, printing what one frame costs:
//   - wall time of platform::Application::Frame(1/60 s) (game logic + physics, no rendering),
//     mean and 99th percentile over the steady state (the first 60 frames are left out), with
//     the bot's share (its before-frame hook) timed and counted apart from the game's;
//   - a bare Bullet world doing the same physics (bench/BulletMirror.h): a twin of every object
//     the game's world holds, joining and leaving with it, stepped inside each of the game's
//     steps (so exactly when and as often), told only what a program on bare Bullet would tell
//     it; its dynamic bodies are compared with the game's after every step. Its work is left
//     out of the game's time and allocations. Beside it, for now, the earlier measure: a bare
//     world built once at the start of the steady state and stepped once after every frame
//     (bench/FrozenMirror.h);
//   - heap allocations per steady frame: every global operator new of the thread playing the
//     frames (other threads' apart), and Bullet's
//     own allocator (btAlignedAlloc goes to malloc, not operator new; the physics layer counts
//     it, platform/physics/PhysicsHeap.h), counted apart; and the
//     game's operator new by phase of play (walking, charging, the frames after a throw, an
//     enemy's ball about); `--sites` also prints where the steady frames' allocations come from;
//   - peak resident memory (getrusage ru_maxrss);
//   - the cost of platform::PhysicsWorld::Main().Step(scene, 0.02 s) alone, on a copy of the
//     process taken mid-run (fork), so the share of FixedUpdate/Update/tweens above the physics
//     layer shows. That step still syncs Transforms, writes poses back and delivers contact
//     moments to the level's components; it leaves out everything else the frame does. The
//     frame right after the fork pays its copy-on-write page faults and is left out of the timing.
//     A level that ends before the snapshot point has its world stepped in a copy taken as it
//     ends (the bot plays on from the world as it was: the level changes below);
//   - level changes as the bot makes them after the steady state (next after a win, retry after
//     a loss): the CPU time of the whole process (the writer thread's share of a save included)
//     from the frame after the end of the level through the new level's first play frame, split
//     into the end screen, the frame of the press (the save and the reload) and the menu;
//   - reload frames: a retry's (the scene reloaded), and a level advance's (the record saved and
//     the scene reloaded in the same frame), and what writing the record to the disk takes on
//     the writer thread. The save folder is on a real disk (/var/tmp, not a tmpfs /tmp), so the
//     disk's flushes cost what they cost a player.
// The steady state stops when the level ends (won or lost) or after 40 game seconds; the frame
// the level ends in (the end screen's first, with the level's report and save) is printed on a
// line of its own, outside the steady figures. `--level N` plays entry N of LevelsData's list
// instead of the longest level, `--seed N` seeds the run (7 when not given: every run plays the
// same game, so runs compare).
// After the bot's play (the steady state and the level changes) it has a plain run of the same
// level and seed played as long in a fresh process (bench/SameGame.h) and compares the physics
// world after every frame: a line says whether the game measured was the game balloon_toss
// plays, and the exit code is 1 when it was not. The reload frames, made by the benchmark and not
// by the bot, are left out of the check, and measured before it.
// Figures are printed, never checked: speed depends on the machine.
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <numeric>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/AllocSites.h"
#include "bench/BenchLevels.h"
#include "bench/BulletMirror.h"
#include "bench/FrozenMirror.h"
#include "bench/SameGame.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/World.h"
#include "platform/services/SaveStore.h"
#include "enemies/EnemyBall.h"
#include "framework/MirelEvents.h"
#include "player/PlayerController.h"

// ---- allocation counting -------------------------------------------------------------------
// Counters only grow; a frame's count is the difference across it. Only the thread that plays
// the frames counts as the game's; the others (the save writer, the engine's timer thread)
// are counted apart, as they work off the frame whenever the scheduler lets them.
namespace {
std::atomic<std::uint64_t> gNewCalls{0};
std::atomic<std::uint64_t> gNewBytes{0};
std::atomic<std::uint64_t> gOtherThreadCalls{0};
thread_local bool tPlaysFrames = false;

void Count(std::size_t size) {
    if (!tPlaysFrames) {
        gOtherThreadCalls.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    bench::AllocSites::Get().Record();
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    gNewBytes.fetch_add(size, std::memory_order_relaxed);
}

void* CountedMalloc(std::size_t size) noexcept {
    Count(size);
    return std::malloc(size ? size : 1);
}

void* CountedAlignedMalloc(std::size_t size, std::align_val_t align) noexcept {
    Count(size);
    void* p = nullptr;
    std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}

void RecordBulletSite() {
    if (tPlaysFrames) bench::AllocSites::Get().Record();
}

// Out of line so the compiler does not pair an inlined new with a bare free() and warn.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

struct AllocCount {
    std::uint64_t news, bytes, bullet;
    static AllocCount Now() {
        return {gNewCalls.load(std::memory_order_relaxed), gNewBytes.load(std::memory_order_relaxed),
                platform::PhysicsHeapBlocks()};
    }
    AllocCount operator-(const AllocCount& o) const { return {news - o.news, bytes - o.bytes, bullet - o.bullet}; }
    AllocCount operator+(const AllocCount& o) const { return {news + o.news, bytes + o.bytes, bullet + o.bullet}; }
};
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedMalloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedMalloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedMalloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedMalloc(size, align);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

namespace {
using bench::LevelChoice;
using bench::Max;
using bench::Mean;
using bench::Percentile;

constexpr const char* kUserDataKey = "UserData";  // the saved record the game keeps
constexpr double kFrameDelta = 1.0 / 60.0;
constexpr int kWarmupFrames = 60;                      // loading, first Starts, the menu tap
constexpr int kSteadyFrames = 40 * 60;                 // 40 game seconds at 60 fps
constexpr int kSnapshotFrame = kWarmupFrames + 20 * 60;  // 20 s into the steady state
constexpr int kPhysicsWarmupSteps = 20;                // the fork's copy-on-write faults land here
constexpr int kPhysicsSteps = 1000;                    // 20 s of fixed steps
constexpr float kFixedStep = 0.02f;
constexpr int kLevelChanges = 3;                       // level changes the bot makes after the steady state
constexpr int kLevelChangeFrameLimit = 300 * 60;       // game frames allowed for them all
constexpr int kReloadSamples = 5;
constexpr std::uint32_t kDefaultSeed = 7;             // the seed the game's trace checks use

double CpuMsNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The save folder: on a real disk where there is one (/var/tmp survives reboots, so it is never
// a tmpfs), else the system's temporary folder.
std::filesystem::path SaveFolderBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/var/tmp", ec) ? std::filesystem::path("/var/tmp")
                                                         : std::filesystem::temp_directory_path();
}

// One level change from the end of a level to the next one's first play frame.
struct LevelChange {
    bool advance = false;  // next level (a win) or retry (a loss)
    double endScreenCpuMs = 0, pressCpuMs = 0, pressWallMs = 0, menuCpuMs = 0;
    int endScreenFrames = 0, menuFrames = 0;
    double TotalCpuMs() const { return endScreenCpuMs + pressCpuMs + menuCpuMs; }
};

// What a steady frame was doing, for the allocations by phase. A frame goes to the first that
// applies: an enemy's ball about (in the hand, flying, shrinking), the player's ball thrown
// within the last 3.5 s (its flight, hits, shrink and pop), a finger held, the walk, the rest.
enum class Phase { EnemyThrowing, AfterThrow, Charging, Walking, Waiting, Count };
constexpr const char* kPhaseNames[] = {"an enemy throwing", "after a throw", "charging", "walking", "waiting"};
constexpr double kAfterThrowSeconds = 3.5;

class PhaseWatch {
public:
    // Looks at the game after a frame.
    Phase After(platform::Scene& scene) {
        const Code::PlayerController* player = Code::PlayerController::Instance();
        const bool locked = player && player->ThrowLock();
        if (locked && !wasLocked_) lastThrow_ = platform::Time::timeAsDouble();
        wasLocked_ = locked;
        if (scene.FindFirstObjectOfType<Code::EnemyBall>()) return Phase::EnemyThrowing;
        if (lastThrow_ && platform::Time::timeAsDouble() - *lastThrow_ <= kAfterThrowSeconds) return Phase::AfterThrow;
        if (player && player->Down()) return Phase::Charging;
        if (player && player->playerState == Code::PlayerState::Walking) return Phase::Walking;
        return Phase::Waiting;
    }

private:
    bool wasLocked_ = false;
    std::optional<double> lastThrow_;
};

struct PhaseCounts {
    std::vector<double> news[static_cast<int>(Phase::Count)];
    std::vector<double> bullet[static_cast<int>(Phase::Count)];
};

// What stepping the physics world alone cost; plain data so it can cross a pipe.
struct PhysicsAlone {
    int steps = 0;
    double meanMs = 0, p99Ms = 0;
    double newsPerStep = 0, bulletPerStep = 0;
    std::size_t bodies = 0, colliders = 0, contacts = 0;
    long atFrame = 0;
};

PhysicsAlone StepPhysicsAlone(platform::Scene& scene, long atFrame) {
    auto& world = platform::PhysicsWorld::Main();
    PhysicsAlone r;
    r.atFrame = atFrame;
    r.bodies = world.bodyCount();
    r.colliders = world.colliderCount();
    r.contacts = world.contactCount();
    for (int i = 0; i < kPhysicsWarmupSteps; ++i) world.Step(scene, kFixedStep);
    std::vector<double> ms;
    ms.reserve(kPhysicsSteps);
    AllocCount before = AllocCount::Now();
    for (int i = 0; i < kPhysicsSteps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.Step(scene, kFixedStep);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    AllocCount spent = AllocCount::Now() - before;
    r.steps = kPhysicsSteps;
    r.meanMs = Mean(ms);
    r.p99Ms = Percentile(ms, 99);
    r.newsPerStep = static_cast<double>(spent.news) / kPhysicsSteps;
    r.bulletPerStep = static_cast<double>(spent.bullet) / kPhysicsSteps;
    return r;
}

// Steps the physics world alone in a forked copy of the process, so the run itself goes on
// untouched. Empty if the copy could not be made or did not report.
std::optional<PhysicsAlone> StepPhysicsAloneInCopy(platform::Scene& scene, long atFrame, bench::BulletMirror* mirror) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        if (mirror) mirror->Detach();  // the copy steps the game's world alone
        PhysicsAlone r = StepPhysicsAlone(scene, atFrame);
        ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);  // no destructors in the copy
    }
    close(fds[1]);
    PhysicsAlone r;
    ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return r;
}

// The mean of the values up to the p-th percentile.
double MeanUpTo(const std::vector<double>& v, double p) {
    const double cut = Percentile(v, p);
    double sum = 0;
    std::size_t n = 0;
    for (double x : v)
        if (x <= cut) sum += x, ++n;
    return n ? sum / static_cast<double>(n) : 0;
}

// The line that says whether this run played the game balloon_toss plays; false when it did not.
bool SayWhetherSameGame(const std::vector<bench::FrameMark>& ours,
                        const std::optional<std::vector<bench::FrameMark>>& plain, int level, std::uint32_t seed) {
    std::printf("same game as balloon_toss --headless --autoplay --seed %u --level %d (a plain run in a fresh process): ",
                seed, level);
    if (!plain) {
        std::printf("unknown, the plain run failed\n");
        return false;
    }
    std::size_t alike = 0;
    while (alike < ours.size() && alike < plain->size() && ours[alike] == (*plain)[alike]) ++alike;
    if (alike == ours.size()) {
        const bench::FrameMark last = ours.empty() ? bench::FrameMark{} : ours.back();
        std::printf("yes, the physics world alike after each of the %zu frames (%d objects at the end, "
                    "fingerprint %016llx)\n",
                    ours.size(), last.objects, static_cast<unsigned long long>(last.hash));
        return true;
    }
    if (alike == plain->size()) {
        std::printf("unknown past frame %zu, the plain run stopped there\n", alike);
        return false;
    }
    std::printf("NO: the physics world differs from frame %zu on (%d objects here, %d in the plain run); the "
                "figures are not the game's\n",
                alike, ours[alike].objects, (*plain)[alike].objects);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = BT_ASSETS_DIR;
    bool sites = false;
    std::optional<int> levelNo;
    std::optional<std::uint32_t> seed;
    std::optional<int> plainFrames;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--sites") {
            sites = true;
        } else if (a == "--level" && hasValue) {
            levelNo = std::atoi(argv[++i]);
        } else if (a == "--seed" && hasValue) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--plain-run" && hasValue) {
            plainFrames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: frame_run [--sites] [--level N] [--seed N]\n"
                                 "  N of --level: an entry of LevelsData's list, from 0 (default: the longest level)\n"
                                 "  --seed: default %u\n"
                                 "  (frame_run --plain-run FRAMES --level N --seed N: the plain run it compares with)\n",
                         kDefaultSeed);
            return 2;
        }
    }
    if (levelNo && (*levelNo < 0 || *levelNo >= static_cast<int>(bench::LevelCount(assets)))) {
        std::fprintf(stderr, "frame_run: --level takes an entry of LevelsData's list, 0 to %zu\n",
                     bench::LevelCount(assets) - 1);
        return 2;
    }
    LevelChoice level = levelNo ? bench::LevelAt(assets, *levelNo) : bench::LongestLevel(assets);
    const std::string program = platform::ThisProgram(argv[0]);
    if (!seed) seed = kDefaultSeed;
    if (plainFrames) return bench::PlayPlainRun(assets.string(), level.index, *seed, *plainFrames);
    std::printf("level: %s (list entry %d, finish at z %.1f, %ju bytes), seed %u\n", level.name.c_str(), level.index,
                level.finishZ.value_or(0.0f), level.bytes, *seed);

    platform::SetPhysicsHeapWatcher(&RecordBulletSite);
    tPlaysFrames = true;

    std::string saveTemplate = (SaveFolderBase() / "frame_run.XXXXXX").string();
    if (!mkdtemp(saveTemplate.data())) {
        std::perror("frame_run: cannot make a save folder");
        return 1;
    }
    const std::filesystem::path saveDir = saveTemplate;

    platform::Options o;
    o.headless = true;
    o.autoplay = true;
    o.assets = assets.string();
    o.level = level.index;
    o.saveDir = saveDir.string();
    o.narrate = false;
    o.seed = seed;

    std::optional<bool> won;
    long endFrame = -1;
    int result = 0;
    {
        game::GameSession session(o.attempts, true, true);
        // The bot runs in the before-frame hook: timed and counted apart from the game.
        platform::GameHooks hooks = session.Hooks();
        double botMs = 0;
        AllocCount botSpent{0, 0, 0};
        // When the bot was done, the last fixed step ended and the render step came, this frame:
        // the game's frame by part.
        std::chrono::steady_clock::time_point botEnd, lastStepEnd, renderAt;
        int stepsInFrame = 0;
        std::function<void()> inFrame;  // run once at the start of the next frame, inside it
        hooks.beforeFrame = [inner = hooks.beforeFrame, &botMs, &botSpent, &inFrame, &botEnd] {
            if (inFrame) std::exchange(inFrame, nullptr)();
            AllocCount before = AllocCount::Now();
            auto t0 = std::chrono::steady_clock::now();
            if (inner) inner();
            botEnd = std::chrono::steady_clock::now();
            botMs = std::chrono::duration<double, std::milli>(botEnd - t0).count();
            botSpent = AllocCount::Now() - before;
        };
        platform::Application app(o, std::move(hooks));
        // What the bus raised during the last frame, for the level changes. Heard on the bus
        // itself: a trace listener would have the trace build its records inside the frames
        // this run counts.
        bool sawEnd = false, sawStart = false;
        std::optional<bool> sawPress;  // true: next level, false: retry
        const int busOwner = 0;
        using Mirel::MirelEvents;
        MirelEvents::OnEndGame.Subscribe(&busOwner, [&](const Mirel::DataContainer& data) {
            if (!won) {
                won = Mirel::StateOf(data);
                endFrame = platform::Time::frameCount();
            }
            sawEnd = true;
        });
        MirelEvents::OnStartGame.Subscribe(&busOwner, [&](const Mirel::DataContainer&) { sawStart = true; });
        MirelEvents::OnNextLevel.Subscribe(&busOwner, [&](const Mirel::DataContainer&) { sawPress = true; });
        MirelEvents::OnRestartGame.Subscribe(&busOwner, [&](const Mirel::DataContainer&) { sawPress = false; });
        if (!app.Start()) {
            std::fprintf(stderr, "frame_run: the game did not start\n");
            result = 3;
        } else {
            std::vector<double> frameMs, gameMs, botFrameMs, mirrorMs;
            std::vector<double> newsPerFrame, bytesPerFrame, bulletPerFrame, botNewsPerFrame;
            std::unique_ptr<bench::BulletMirror> mirror;
            std::unique_ptr<bench::FrozenMirror> frozen;
            std::vector<double> frozenMs;
            frozenMs.reserve(kSteadyFrames);
            // The mirror works inside the game's steps: what it spends there is not the game's.
            AllocCount mirrorSpent{0, 0, 0}, mirrorEnter{0, 0, 0};
            bool capturing = false;
            auto mirrorGuard = [&](bool entering) {
                if (entering) {
                    bench::AllocSites::Get().setCapturing(false);
                    mirrorEnter = AllocCount::Now();
                } else {
                    mirrorSpent = mirrorSpent + (AllocCount::Now() - mirrorEnter);
                    bench::AllocSites::Get().setCapturing(capturing);
                }
            };
            long gameSteps = 0;  // counted apart from the mirror, to show it steps as often
            app.AddFixedStepHook([&] {
                gameSteps += mirror ? 1 : 0;
                ++stepsInFrame;
                lastStepEnd = std::chrono::steady_clock::now();
            });
            app.AddRenderHook([&] { renderAt = std::chrono::steady_clock::now(); });
            // Means over the steady frames: fixed updates and our physics layer, Bullet's own
            // step inside it, updates to late updates, the rest (frame start, audio, destroys).
            double fixedPartMs = 0, bulletPartMs = 0, updatePartMs = 0, restPartMs = 0;
            long partFrames = 0;
            frameMs.reserve(kSteadyFrames);
            gameMs.reserve(kSteadyFrames);
            botFrameMs.reserve(kSteadyFrames);
            mirrorMs.reserve(kSteadyFrames);
            botNewsPerFrame.reserve(kSteadyFrames);
            newsPerFrame.reserve(kSteadyFrames);
            bytesPerFrame.reserve(kSteadyFrames);
            bulletPerFrame.reserve(kSteadyFrames);
            std::optional<PhysicsAlone> physics;
            bool snapshotTried = false;
            PhaseWatch phaseWatch;
            std::optional<AllocCount> endFrameSpent;
            std::uint64_t otherThreads0 = 0;
            double endFrameMs = 0;
            PhaseCounts phases;
            std::vector<bench::FrameMark> marks;  // the physics world after each frame, for the plain run's
            marks.reserve(kWarmupFrames + kSteadyFrames + kLevelChangeFrameLimit);
            for (auto& v : phases.news) v.reserve(kSteadyFrames);
            for (auto& v : phases.bullet) v.reserve(kSteadyFrames);

            for (int frame = 0; frame < kWarmupFrames + kSteadyFrames && !won; ++frame) {
                if (frame == kSnapshotFrame) {
                    snapshotTried = true;
                    physics = StepPhysicsAloneInCopy(app.scene(), platform::Time::frameCount(), mirror.get());
                }
                if (frame == kWarmupFrames) {
                    frozen = std::make_unique<bench::FrozenMirror>(app.scene());
                    mirror = std::make_unique<bench::BulletMirror>(platform::PhysicsWorld::Main().impl().bullet(),
                                                                   mirrorGuard);
                    otherThreads0 = gOtherThreadCalls.load(std::memory_order_relaxed);
                }
                capturing = sites && frame >= kWarmupFrames;
                bench::AllocSites::Get().setCapturing(capturing);
                mirrorSpent = AllocCount{0, 0, 0};
                const std::size_t sitesBefore = bench::AllocSites::Get().captured();
                const bool wasGoing = !won;
                AllocCount before = AllocCount::Now();
                stepsInFrame = 0;
                auto t0 = std::chrono::steady_clock::now();
                app.Frame(kFrameDelta);
                auto t1 = std::chrono::steady_clock::now();
                AllocCount spent = AllocCount::Now() - before;
                bench::AllocSites::Get().setCapturing(false);
                marks.push_back(bench::MarkOfGame());
                const Phase phase = phaseWatch.After(app.scene());
                if (frame < kWarmupFrames) continue;
                const double mirrorWorkMs = mirror->TakeWorkMs();
                const double gameBulletMs = mirror->TakeGameInnerMs();
                // The frame the level ends in is the end screen's first, not a steady one: its
                // report and save are shown on their own line.
                if (wasGoing && won) {
                    endFrameSpent = spent - botSpent - mirrorSpent;
                    endFrameMs = std::chrono::duration<double, std::milli>(t1 - t0).count() - mirrorWorkMs;
                    bench::AllocSites::Get().Forget(sitesBefore);
                    continue;
                }
                mirrorMs.push_back(mirrorWorkMs);
                auto m0 = std::chrono::steady_clock::now();
                frozen->Step(kFixedStep);
                frozenMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m0).count());
                // The frame after the fork pays the copy-on-write faults of the copy: not a game cost.
                if (frame != kSnapshotFrame) {
                    double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() - mirrorWorkMs;
                    frameMs.push_back(ms);
                    gameMs.push_back(ms - botMs);
                    botFrameMs.push_back(botMs);
                    auto between = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
                    const auto fixedEnd = stepsInFrame ? lastStepEnd : botEnd;
                    const double fixedMs = stepsInFrame ? between(botEnd, lastStepEnd) - mirrorWorkMs : 0;
                    fixedPartMs += fixedMs - gameBulletMs;
                    bulletPartMs += gameBulletMs;
                    updatePartMs += between(fixedEnd, renderAt);
                    restPartMs += between(t0, botEnd) - botMs + between(renderAt, t1);
                    ++partFrames;
                }
                spent = spent - botSpent - mirrorSpent;
                botNewsPerFrame.push_back(static_cast<double>(botSpent.news));
                newsPerFrame.push_back(static_cast<double>(spent.news));
                bytesPerFrame.push_back(static_cast<double>(spent.bytes));
                bulletPerFrame.push_back(static_cast<double>(spent.bullet));
                phases.news[static_cast<int>(phase)].push_back(static_cast<double>(spent.news));
                phases.bullet[static_cast<int>(phase)].push_back(static_cast<double>(spent.bullet));
            }
            long frames = platform::Time::frameCount();
            double gameSeconds = platform::Time::timeAsDouble();

            std::printf("run: %ld frames, %.2f game s, %s\n", frames, gameSeconds,
                        !won ? "level still going at the time limit"
                             : (*won ? "level won" : "level lost"));
            if (won) std::printf("level ended at frame %ld\n", endFrame);
            std::printf("frame cost: mean %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames%s\n", Mean(frameMs),
                        Percentile(frameMs, 99), Max(frameMs), frameMs.size(),
                        snapshotTried ? " (the one after the snapshot left out)" : "");
            std::printf("  game alone: mean %.4f ms, p99 %.3f ms; the bot: mean %.3f ms, p99 %.3f ms\n", Mean(gameMs),
                        Percentile(gameMs, 99), Mean(botFrameMs), Percentile(botFrameMs, 99));
            const std::vector<double> noSteps;
            const std::vector<double>& bareMs = mirror ? mirror->stepMs() : noSteps;
            std::printf("bare Bullet mirror of the game's physics: %zu steps of 0.02 s in %zu frames (the game's: %ld), "
                        "%zu objects now, at most %zu, %ld joined and %ld left during the run\n",
                        bareMs.size(), mirrorMs.size(), gameSteps, mirror ? mirror->objectCount() : 0,
                        mirror ? mirror->mostObjects() : 0, mirror ? mirror->joins() : 0L, mirror ? mirror->leaves() : 0L);
            std::printf("  bare step: mean %.4f ms, p99 %.3f ms; per frame (steps in it): mean %.4f ms\n", Mean(bareMs),
                        Percentile(bareMs, 99), mirrorMs.empty() ? 0.0 : std::accumulate(bareMs.begin(), bareMs.end(), 0.0) /
                                                                             static_cast<double>(mirrorMs.size()));
            if (mirror) {
                const auto& k = mirror->tracking();
                std::printf("  mirror's dynamic bodies against the game's: largest distance %.3g m over %ld steps; every "
                            "body within 1 mm in %ld steps; first over 1 mm at step %ld, over 1 cm at step %ld (-1: never)\n",
                            k.largest, k.steps, k.stepsWithinMm, k.firstOverMm, k.firstOverCm);
                const double steps = std::max<double>(static_cast<double>(k.steps), 1);
                std::printf("  work per step, game / mirror: broadphase pairs %.1f / %.1f, touching contacts %.1f / %.1f; "
                            "the game's own Bullet step (collisions, solving, moving): mean %.4f ms\n",
                            static_cast<double>(k.gamePairs) / steps, static_cast<double>(k.mirrorPairs) / steps,
                            static_cast<double>(k.gameTouching) / steps, static_cast<double>(k.mirrorTouching) / steps,
                            Mean(mirror->gameInnerMs()));
            }
            std::printf("  game frame / bare step (means): %.2f\n", Mean(bareMs) > 0 ? Mean(gameMs) / Mean(bareMs) : 0);
            {
                // A frame or a step the scheduler cut into weighs on its mean: the same ratio
                // without the slowest 1% of each shows how much of it the machine's load made.
                const double game = MeanUpTo(gameMs, 99), bare = MeanUpTo(bareMs, 99);
                std::printf("    without the slowest 1%% of frames and of steps: game frame mean %.4f ms, bare step mean "
                            "%.4f ms, ratio %.2f\n",
                            game, bare, bare > 0 ? game / bare : 0);
            }
            if (partFrames > 0) {
                const double n = static_cast<double>(partFrames);
                std::printf("  the game's frame by part (means): touch, fixed updates and our physics layer %.4f ms, "
                            "Bullet's own step %.4f ms, starts, updates, tweens and late updates %.4f ms, the rest %.4f ms\n",
                            fixedPartMs / n, bulletPartMs / n, updatePartMs / n, restPartMs / n);
            }
            std::printf("  the earlier measure, a bare world frozen as the steady state began (%zu objects), one step "
                        "after each frame: mean %.3f ms, p99 %.3f ms; game frame / that step: %.2f\n",
                        frozen ? frozen->objectCount() : 0, Mean(frozenMs), Percentile(frozenMs, 99),
                        Mean(frozenMs) > 0 ? Mean(gameMs) / Mean(frozenMs) : 0);
            mirror.reset();
            frozen.reset();
            // The level ended before the snapshot point: step the world as the level left it, in
            // a copy too (the bot plays on from this world: the level changes below).
            if (!physics) physics = StepPhysicsAloneInCopy(app.scene(), frames, nullptr);
            std::printf("operator new per frame, game: mean %.2f, max %.0f (mean %.0f bytes); frames with none: %.1f%%\n",
                        Mean(newsPerFrame), Max(newsPerFrame), Mean(bytesPerFrame),
                        newsPerFrame.empty() ? 0.0
                                             : 100.0 * static_cast<double>(std::count(newsPerFrame.begin(), newsPerFrame.end(), 0.0)) /
                                                   static_cast<double>(newsPerFrame.size()));
            std::printf("operator new per frame, the bot: mean %.2f, max %.0f\n", Mean(botNewsPerFrame), Max(botNewsPerFrame));
            std::printf("operator new on other threads (the save writer's work, off the frames) meanwhile: %ju\n",
                        static_cast<std::uintmax_t>(gOtherThreadCalls.load(std::memory_order_relaxed) - otherThreads0));
            std::printf("bullet allocations per frame: mean %.2f, max %.0f\n", Mean(bulletPerFrame),
                        Max(bulletPerFrame));
            std::printf("allocations per frame by phase (game, without the bot):\n");
            std::printf("  %-18s %7s %10s %9s %11s %11s %12s\n", "phase", "frames", "new mean", "new max", "with none",
                        "bullet mean", "bullet max");
            for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
                const auto& n = phases.news[p];
                const auto& b = phases.bullet[p];
                if (n.empty()) {
                    std::printf("  %-18s %7d %10s\n", kPhaseNames[p], 0, "-");
                    continue;
                }
                const double none = 100.0 * static_cast<double>(std::count(n.begin(), n.end(), 0.0)) / static_cast<double>(n.size());
                std::printf("  %-18s %7zu %10.2f %9.0f %10.1f%% %11.2f %12.0f\n", kPhaseNames[p], n.size(), Mean(n), Max(n),
                            none, Mean(b), Max(b));
            }
            if (endFrameSpent)
                std::printf("the frame the level ended in (not in the figures above): %.3f ms, operator new %ju, "
                            "bullet %ju\n",
                            endFrameMs, static_cast<std::uintmax_t>(endFrameSpent->news),
                            static_cast<std::uintmax_t>(endFrameSpent->bullet));
            if (sites) bench::AllocSites::Get().Print(1000);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("peak memory: %.1f MB (ru_maxrss)\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
            if (physics) {
                std::printf("physics alone (forked copy of the run %s frame %ld; %zu bodies, %zu colliders, %zu contacts):\n",
                            physics->atFrame < frames ? "at" : "after it, at", physics->atFrame, physics->bodies,
                            physics->colliders, physics->contacts);
                std::printf("  PhysicsWorld::Step(0.02 s): mean %.3f ms, p99 %.3f ms over %d steps\n", physics->meanMs,
                            physics->p99Ms, physics->steps);
                std::printf("  allocations per step: operator new %.2f, bullet %.2f\n", physics->newsPerStep,
                            physics->bulletPerStep);
                // A 60 fps frame runs 0.02 s fixed steps 5 times in 6 frames.
                double physicsPerFrame = physics->meanMs * kFrameDelta / kFixedStep;
                std::printf("  physics share of a frame: %.3f ms of %.3f ms\n", physicsPerFrame, Mean(frameMs));
            } else {
                std::printf("physics alone: no copy of the process could be made to step it in\n");
            }
            // Level changes as the bot makes them, from the frame after the end through the new
            // level's first play frame.
            enum class Phase { Playing, EndScreen, Menu } phase = won ? Phase::EndScreen : Phase::Playing;
            std::vector<LevelChange> changes;
            LevelChange change;
            for (int f = 0; f < kLevelChangeFrameLimit && static_cast<int>(changes.size()) < kLevelChanges; ++f) {
                sawEnd = sawStart = false;
                sawPress.reset();
                const double cpu0 = CpuMsNow();
                const auto t0 = std::chrono::steady_clock::now();
                app.Frame(kFrameDelta);
                const double wallMs = MsSince(t0);
                const double cpuMs = CpuMsNow() - cpu0;
                marks.push_back(bench::MarkOfGame());
                if (phase == Phase::Playing) {
                    if (sawEnd) phase = Phase::EndScreen, change = LevelChange{};
                } else if (phase == Phase::EndScreen) {
                    if (sawPress) {
                        change.advance = *sawPress;
                        change.pressCpuMs = cpuMs;
                        change.pressWallMs = wallMs;
                        phase = Phase::Menu;
                    } else {
                        change.endScreenCpuMs += cpuMs;
                        ++change.endScreenFrames;
                    }
                } else {
                    change.menuCpuMs += cpuMs;
                    ++change.menuFrames;
                    if (sawStart) {
                        changes.push_back(change);
                        phase = Phase::Playing;
                    }
                }
            }
            for (const LevelChange& c : changes)
                std::printf("level change (%s): %.2f ms CPU in all; end screen %.2f ms over %d frames, the press "
                            "frame %.2f ms CPU (%.3f ms wall), menu %.2f ms over %d frames\n",
                            c.advance ? "next level" : "retry", c.TotalCpuMs(), c.endScreenCpuMs, c.endScreenFrames,
                            c.pressCpuMs, c.pressWallMs, c.menuCpuMs, c.menuFrames);
            if (static_cast<int>(changes.size()) < kLevelChanges)
                std::printf("level changes: only %zu of %d within %d frames\n", changes.size(), kLevelChanges,
                            kLevelChangeFrameLimit);
            // Reload frames: a retry (the scene reloads at the end of the frame), and a level
            // advance (the record saved, then the reload, in one frame, as the next-level press
            // does). Then what the save's disk write takes, now on the writer thread: Flush waits
            // for it.
            auto& store = platform::SaveStore::Main();
            std::vector<double> retryMs, advanceMs, saveCallMs, diskMs;
            for (int i = 0; i < kReloadSamples; ++i) {
                app.scene().RequestReload();
                auto r0 = std::chrono::steady_clock::now();
                app.Frame(kFrameDelta);
                retryMs.push_back(MsSince(r0));
                for (int f = 0; f < 30; ++f) app.Frame(kFrameDelta);

                store.Flush();
                inFrame = [&] {
                    store.SaveJson(kUserDataKey, store.LoadJson(kUserDataKey));
                    app.scene().RequestReload();
                };
                auto a0 = std::chrono::steady_clock::now();
                app.Frame(kFrameDelta);
                advanceMs.push_back(MsSince(a0));
                store.Flush();
                for (int f = 0; f < 30; ++f) app.Frame(kFrameDelta);

                nlohmann::json record = store.LoadJson(kUserDataKey);
                auto s0 = std::chrono::steady_clock::now();
                store.SaveJson(kUserDataKey, record);
                saveCallMs.push_back(MsSince(s0));
                auto d0 = std::chrono::steady_clock::now();
                store.Flush();
                diskMs.push_back(MsSince(d0));
            }
            std::printf("reload frame, retry: median %.3f ms, max %.3f ms; level advance (save + reload): median %.3f ms, "
                        "max %.3f ms\n",
                        Percentile(retryMs, 50), Max(retryMs), Percentile(advanceMs, 50), Max(advanceMs));
            std::printf("saving the record (save folder in %s): on the frame median %.3f ms, max %.3f ms; the disk "
                        "write on the writer thread median %.3f ms, max %.3f ms\n",
                        saveDir.parent_path().c_str(), Percentile(saveCallMs, 50), Max(saveCallMs),
                        Percentile(diskMs, 50), Max(diskMs));
            app.Stop();
            // The marks are of the bot's frames alone (the reloads above are the benchmark's). The
            // plain run comes last: the seconds spent waiting for it leave the caches cold, which
            // the reload and save figures would pay for.
            std::fflush(stdout);
            const auto plainMarks = bench::PlainRunMarks(program, level.index, *seed, static_cast<int>(marks.size()));
            if (!SayWhetherSameGame(marks, plainMarks, level.index, *seed)) result = 1;
        }
        // They refer to this block's locals.
        for (auto* list : {&MirelEvents::OnEndGame, &MirelEvents::OnStartGame, &MirelEvents::OnNextLevel,
                           &MirelEvents::OnRestartGame})
            list->Unsubscribe(&busOwner);
    }
    std::error_code ignored;
    std::filesystem::remove_all(saveDir, ignored);
    return result;
}
