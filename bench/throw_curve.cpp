// Headless run that flies real stretch throws with the real assets on a flat strip and prints the
// throw curve a player learns: for each hold time, how far the ball lands ahead of where it left
// (landing z - release z), how high it flew, the rope's stretch at the release and how long the
// flight lasted. Two columns: the first ball of a level (hung by the press itself), and a ball
// that hung on the rope for 0.75 s before the press (the one after a tap throw).
// Every figure comes from the game's own trace records ("throw" and "hit"). Figures are printed,
// never checked here: tests/integration/ThrowCurveTest.cpp pins the curve's shape.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/MirelEvents.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
#include "platform/scene/Object.h"
#include "platform/touch/Touch.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kWalk = 0.5;       // walking before the press, as a player would be
constexpr double kHang = 0.75;      // how long the second column's ball hangs before the press
constexpr double kTap = 0.05;       // the throw that makes that ball hang
constexpr double kColliderOff = 2.05;  // a thrown ball's collider goes 2.05 s after the release
const double kHolds[] = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0};

struct Flight {
    bool thrown = false, landed = false;
    float stretch = 0, distance = 0, peak = 0;
    double time = 0;  // release to first contact
    std::string tag;
};

// One game on a flat strip; each Fly() call starts a new program run.
class Game {
public:
    explicit Game(fs::path assets) : assets_(std::move(assets)) {}

    Flight Fly(double hold, bool hungFirst) {
        Mirel::MirelEvents::gameState = GameState::Boot;
        Mirel::MirelEvents::endGame = false;
        fs::remove_all(assets_.parent_path() / "save");
        platform::Options o;
        o.headless = true;
        o.assets = assets_.string();
        o.saveDir = (assets_.parent_path() / "save").string();
        o.narrate = false;
        o.seed = 7;
        records_.clear();
        Flight f;
        {
            game::GameSession session(1);
            platform::Application app(o, session.Hooks());
            platform::Trace::AddListener([this](const json& r) { records_.push_back(r); });
            if (!app.Start()) {
                std::fprintf(stderr, "throw_curve: the game did not start\n");
                std::exit(3);
            }
            app_ = &app;
            RunFor(0.5);
            Tap();  // low on the menu: play starts
            RunFor(kWalk);
            if (hungFirst) {
                HoldFor(kTap);
                Code::Ball* first = Player().CurrentBall();
                RunUntil([&] { return Player().CurrentBall() && Player().CurrentBall() != first; }, 1.0);
                RunFor(kHang);
            }
            f = HoldAndFollow(hold);
            app.Stop();
            app_ = nullptr;
        }
        platform::Trace::ClearListeners();
        return f;
    }

private:
    static Code::PlayerController& Player() { return *Code::PlayerController::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame(kFrame);
    }
    void RunFor(double s) {
        double until = platform::Time::timeAsDouble() + s;
        while (platform::Time::timeAsDouble() + 1e-9 < until) app_->Frame(kFrame);
    }
    template <class F>
    bool RunUntil(F done, double limit) {
        double until = platform::Time::timeAsDouble() + limit;
        while (!done()) {
            if (platform::Time::timeAsDouble() >= until) return false;
            Frames(1);
        }
        return true;
    }
    static void Press() {
        platform::Vector2 s = platform::Touch::ScreenSize();
        platform::Touch::Press(0, {0.5f * s.x, 0.25f * s.y});
    }
    void Tap() {
        Press();
        Frames(2);
        platform::Touch::Release(0);
        Frames(2);
    }
    void HoldFor(double s) {
        Press();
        Frames(1);
        RunFor(s - kFrame);
        platform::Touch::Release(0);
        Frames(1);
    }
    const json* Last(const char* kind) const {
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            if ((*it)["kind"] == kind) return &*it;
        return nullptr;
    }

    // Holds, lifts, and follows the released ball to the first thing it touches.
    Flight HoldAndFollow(double hold) {
        Flight f;
        std::size_t before = records_.size();
        Press();
        Frames(1);
        RunFor(hold - kFrame);
        platform::Ref<Code::Ball> ball(Player().CurrentBall());
        platform::Touch::Release(0);
        Frames(1);
        const json* thrown = Last("throw");
        if (!thrown || records_.size() <= before || !ball) return f;
        const json t = *thrown;
        const int number = ball->throwNumber;
        f.thrown = true;
        f.stretch = t["stretch"];
        f.peak = ball->transform().position().y;
        auto hit = [&]() -> const json* {
            for (std::size_t i = before; i < records_.size(); ++i)
                if (records_[i]["kind"] == "hit" && records_[i]["ball"] == number) return &records_[i];
            return nullptr;
        };
        RunUntil(
            [&] {
                if (ball) f.peak = std::max(f.peak, ball->transform().position().y);
                return hit() != nullptr || !ball;
            },
            kColliderOff + 0.5);
        if (const json* h = hit()) {
            f.landed = true;
            f.distance = h->at("at")[2].get<float>() - t["from"][2].get<float>();
            f.time = h->at("t").get<double>() - t["t"].get<double>();
            f.tag = h->at("tag");
        }
        return f;
    }

    fs::path assets_;
    platform::Application* app_ = nullptr;
    std::vector<json> records_;
};

void Print(const Flight& f) {
    if (!f.thrown) return (void)std::printf(" | %-29s", "no throw");
    if (!f.landed) return (void)std::printf(" | %6s %5.2f %5.2f %8s", "-", f.peak, f.stretch, "no hit");
    std::printf(" | %6.1f %5.2f %5.2f %5.2f%s%s", f.distance, f.peak, f.stretch, f.time,
                f.time > kColliderOff ? "!" : " ", f.tag == "Ground" ? "  " : " *");
}

}  // namespace

int main() {
    const fs::path work = fs::temp_directory_path() / ("throw_curve." + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(BT_ASSETS_DIR, work / "assets", fs::copy_options::recursive);
    // The first level becomes a long flat strip: nothing but the ground to land on.
    json ground = {{"template", "prefabs/Ground"},
                   {"name", "Ground"},
                   {"position", {0, -0.5, 90}},
                   {"scale", {8, 1, 200}}};
    std::ofstream(work / "assets" / "LevelPrefabs" / "Level1.json")
        << json{{"name", "Level1"}, {"children", json::array({ground})}}.dump(1);

    Game game(work / "assets");
    std::printf("throw curve: distance = landing z - release z; peak = highest ball centre; stretch = character to\n"
                "ball at the release; time = release to first contact (! past the collider's %.2f s; * not the ground)\n\n",
                kColliderOff);
    std::printf("%6s | %-29s | %-29s\n", "hold s", "first ball of a level", "ball that hung 0.75 s first");
    std::printf("%6s | %6s %5s %5s %5s   | %6s %5s %5s %5s\n", "", "dist", "peak", "str", "time", "dist", "peak",
                "str", "time");
    for (double hold : kHolds) {
        std::printf("%6.2f", hold);
        Print(game.Fly(hold, false));
        Print(game.Fly(hold, true));
        std::printf("\n");
        std::fflush(stdout);
    }
    fs::remove_all(work);
    return 0;
}
