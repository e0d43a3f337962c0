/*
 * Builds a one-level copy of the assets, boots the game on it and drives it by touch and game
 * time. UseLevel must come before BootAndPlay, because it points options.assets at the copy that
 * Boot then loads. The holding and waiting helpers advance whole frames against the game clock.
 * LastText reads the trace in records, which grows as the frames run.
 */
#include "PlayRun.h"

#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;
using json = nlohmann::json;

json Piece(const std::string& prefab, const std::string& name, float z, float x, float y) {
    return {{"template", prefab}, {"name", name}, {"position", {x, y, z}}};
}

json Ground(float length) {
    // Top face at y = 0, as in the real levels.
    return {{"template", "prefabs/Ground"},
            {"name", "Ground"},
            {"position", {0, -0.5, length / 2 - 10}},
            {"scale", {8, 1, length}}};
}

// Call it once per test: a recursive fs::copy without an overwrite option throws on files that
// already exist.
void PlayRun::UseLevel(const json& pieces) {
    fs::path assets = work / "assets";
    fs::copy(BT_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "LevelPrefabs" / "Level1.json") << json{{"name", "Level1"}, {"children", pieces}}.dump(1);
    options.assets = assets.string();
}

void PlayRun::BootAndPlay() {
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.25f);
    ASSERT_GE(Find({{"kind", "event"}, {"name", "StartGame"}}), 0) << "the tap started play";
    ASSERT_EQ(Player().playerState, Code::PlayerState::Walking);
}

void PlayRun::Hold() {
    platform::Vector2 s = platform::Touch::ScreenSize();
    platform::Touch::Press(0, {0.5f * s.x, 0.25f * s.y});
}

void PlayRun::Lift() { platform::Touch::Release(0); }

void PlayRun::HoldFor(double seconds) {
    Hold();
    double until = platform::Time::timeAsDouble() + seconds;
    // Even a hold of 0 seconds spans one frame between press and release.
    Frames(1);
    RunUntil(until);
    Lift();
    Frames(1);
}

bool PlayRun::RunUntilThat(const std::function<bool()>& done, double limit) {
    double until = platform::Time::timeAsDouble() + limit;
    while (!done()) {
        // The 1e-9 absorbs rounding in the summed frame times, so a clock a hair short of the
        // limit does not earn an extra frame.
        if (platform::Time::timeAsDouble() + 1e-9 >= until) return false;
        Frames(1);
    }
    return true;
}

Code::PlayerController& PlayRun::Player() const {
    Code::PlayerController* p = Code::PlayerController::Instance();
    if (!p) throw std::runtime_error("no player in the scene");
    return *p;
}

Code::Transporter& PlayRun::Carrier() const {
    Code::Transporter* c = Code::Transporter::Instance();
    if (!c) throw std::runtime_error("no carrier in the scene");
    return *c;
}

std::string PlayRun::LastText(const std::string& object) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)["kind"] == "ui" && (*it)["object"] == object && it->contains("text")) return (*it)["text"];
    return "";
}

}  // namespace testing_support
