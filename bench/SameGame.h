#pragma once
// Is the game a benchmark measures the game balloon_toss plays? A plain run of the same level and
// seed, in a fresh process of this program (its own address layout, nothing of the benchmark's
// set-up: no mirrors, hooks, listeners or forks), plays the frames as balloon_toss's headless loop
// does, with balloon_toss's own options for `--headless --autoplay --seed S --level L`, and
// prints a fingerprint of the physics world after each frame. The benchmark takes the same
// fingerprints of its own run and compares them frame by frame.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/app/ChildRuns.h"
#include "platform/app/CommandLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/World.h"

namespace bench {

// What a frame left in the game's physics world: how many collision objects it holds and, in
// the world's order, each one's pose, speeds and activation state, folded into one number.
struct FrameMark {
    std::uint64_t hash = 0;
    int objects = 0;
    bool operator==(const FrameMark&) const = default;
};

inline FrameMark MarkOf(const btCollisionWorld& world) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the values' bits
    auto mix = [&h](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(p)[i];
            h *= 1099511628211ull;
        }
    };
    auto mixVector = [&mix](const btVector3& v) {  // x, y, z only: the fourth float is padding
        const btScalar xyz[3] = {v.x(), v.y(), v.z()};
        mix(xyz, sizeof xyz);
    };
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const btTransform& t = o->getWorldTransform();
        mixVector(t.getOrigin());
        for (int row = 0; row < 3; ++row) mixVector(t.getBasis()[row]);
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            mixVector(b->getLinearVelocity());
            mixVector(b->getAngularVelocity());
        }
        const int state = o->getActivationState();
        mix(&state, sizeof state);
    }
    return {h, objects.size()};
}

inline FrameMark MarkOfGame() { return MarkOf(platform::PhysicsWorld::Main().impl().bullet()); }

// balloon_toss's options for a headless bot run of list entry `level` with `seed`; empty (with a
// message) if balloon_toss would not take them.
inline std::optional<platform::Options> PlainOptions(const std::string& assets, int level, std::uint32_t seed,
                                                     const std::filesystem::path& saveDir) {
    platform::ParseResult parsed = platform::ParseCommandLine(
        {"--headless", "--autoplay", "--seed", std::to_string(seed), "--level", std::to_string(level), "--save-dir",
         saveDir.string(), "--assets", assets});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "frame_run: the plain run's command line: %s\n", parsed.error.c_str());
        return std::nullopt;
    }
    return parsed.options;
}

// The plain run itself (the fresh process's whole job): `frames` frames of 1/60 s, each one's
// mark printed as "mark FRAME HASH OBJECTS" (the game's own narration may come between).
// Returns the process's exit code.
inline int PlayPlainRun(const std::string& assets, int level, std::uint32_t seed, int frames) {
    std::string folder = (std::filesystem::temp_directory_path() / "frame_run_plain.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("frame_run: cannot make a save folder for the plain run");
        return 1;
    }
    int code = 0;
    if (const std::optional<platform::Options> options = PlainOptions(assets, level, seed, folder); !options) {
        code = 2;
    } else {
        const platform::Options& o = *options;
        game::GameSession session(o.attempts, o.autoplay, o.headless || o.autoplay);  // as balloon_toss makes it
        platform::Application app(o, session.Hooks());
        if (!app.Start()) {
            code = 3;
        } else {
            for (int f = 0; f < frames; ++f) {
                app.Frame(1.0 / o.fps);
                const FrameMark m = MarkOfGame();
                std::printf("mark %d %016llx %d\n", f, static_cast<unsigned long long>(m.hash), m.objects);
            }
            app.Stop();
        }
    }
    std::fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return code;
}

// Runs `program --plain-run FRAMES --level L --seed S` and reads its marks back; empty (with a
// message) if it failed.
inline std::optional<std::vector<FrameMark>> PlainRunMarks(const std::string& program, int level, std::uint32_t seed,
                                                           int frames) {
    std::string folder = (std::filesystem::temp_directory_path() / "frame_run_marks.XXXXXX").string();
    if (!mkdtemp(folder.data())) return std::nullopt;
    std::vector<platform::ChildRun> runs(1);
    runs[0].args = {"--plain-run", std::to_string(frames), "--level", std::to_string(level), "--seed",
                    std::to_string(seed)};
    runs[0].out = std::filesystem::path(folder) / "out";
    runs[0].err = std::filesystem::path(folder) / "err";
    platform::RunChildren(program, runs, 1, std::chrono::seconds(300));
    std::optional<std::vector<FrameMark>> marks;
    if (runs[0].exitCode == 0) {
        marks.emplace();
        std::ifstream in(runs[0].out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word, hex;
            int f = -1;
            FrameMark m;
            if (!(words >> word >> f >> hex >> m.objects) || word != "mark") continue;
            if (f != static_cast<int>(marks->size())) break;  // out of order: stop where it is whole
            m.hash = std::strtoull(hex.c_str(), nullptr, 16);
            marks->push_back(m);
        }
    } else {
        std::ifstream err(runs[0].err);
        std::fprintf(stderr, "frame_run: the plain run ended with code %d%s\n%s", runs[0].exitCode,
                     runs[0].timedOut ? " (stopped after 300 s)" : "",
                     std::string(std::istreambuf_iterator<char>(err), {}).c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return marks;
}

}  // namespace bench
