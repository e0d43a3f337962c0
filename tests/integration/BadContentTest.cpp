// Broken data files stop the program before play with exit code 3 and a message naming the file
// and the spot, and never touch the save.
#include <fstream>
#include <functional>

#include "GameRun.h"

using testing_support::GameRun;
namespace fs = std::filesystem;

namespace {

struct Damage {
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    const char* file;
    const char* says;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
}

class BadContent : public GameRun, public ::testing::WithParamInterface<Damage> {};

TEST_P(BadContent, StopsWithExitThreeNamingFileAndSpot) {
    fs::path assets = work / "assets";
    fs::copy(BT_ASSETS_DIR, assets, fs::copy_options::recursive);
    GetParam().apply(assets);
    options.assets = assets.string();
    fs::create_directories(options.saveDir);
    std::ofstream(fs::path(options.saveDir) / "save.json") << R"({"UserData": {"levelNo": 7}})";

    for (bool validate : {true, false}) {
        options.validate = validate;
        session = std::make_unique<game::GameSession>(1);
        platform::Application program(options, session->Hooks());
        ::testing::internal::CaptureStderr();
        int code = program.Run();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3) << err;
        EXPECT_NE(err.find(GetParam().file), std::string::npos) << err;
        EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    }
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], 7) << "the save is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        Damage{"missing_level_template", [](const fs::path& a) { fs::remove(a / "LevelPrefabs/Level2.json"); },
               "LevelsData.json at /levels/1", "no level template"},
        Damage{"malformed_game_data", [](const fs::path& a) { std::ofstream(a / "GameData.json") << "{\"type\": "; },
               "GameData.json", "not valid JSON"},
        Damage{"empty_asset", [](const fs::path& a) { std::ofstream(a / "UserInput.json") << ""; },
               "UserInput.json", "not valid JSON"},
        Damage{"unknown_component", [](const fs::path& a) { Replace(a / "scenes/Main.json", "\"GameBooter\"", "\"GameBoter\""); },
               "Main.json at /objects/0/components/", "unknown component type \"GameBoter\""},
        Damage{"unknown_field", [](const fs::path& a) { Replace(a / "LevelsData.json", "\"loopLevel\"", "\"loopLvl\""); },
               "LevelsData.json at /loopLvl", "unknown field"},
        Damage{"loop_level_outside_list", [](const fs::path& a) { Replace(a / "LevelsData.json", "\"loopLevel\": 9", "\"loopLevel\": 20"); },
               "LevelsData.json at /loopLevel", "loop level"},
        Damage{"level_without_ground",
               [](const fs::path& a) {
                   std::ofstream(a / "LevelPrefabs/Level3.json")
                       << R"({"name": "Level3", "children": [{"template": "prefabs/Finish", "position": [0, 0, 40]}]})";
               },
               "Level3.json", "no object tagged \"Ground\""},
        Damage{"carrier_short_of_places",
               [](const fs::path& a) {
                   nlohmann::json carrier = nlohmann::json::parse(std::ifstream(a / "prefabs/Carrier.json"));
                   for (auto& c : carrier["components"])
                       if (c["type"] == "Transporter") c["localPositions"] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
                   std::ofstream(a / "prefabs/Carrier.json") << carrier.dump();
               },
               "Carrier.json at /components/", "the carrier has 3 places"},
        Damage{"pickup_out_of_reach",
               [](const fs::path& a) {
                   nlohmann::json level = nlohmann::json::parse(std::ifstream(a / "LevelPrefabs/Level1.json"));
                   for (auto& c : level["children"])
                       if (c.value("template", "") == "prefabs/Collectable") {
                           c["position"][0] = 3;
                           break;
                       }
                   std::ofstream(a / "LevelPrefabs/Level1.json") << level.dump();
               },
               "Level1.json at /children/", "out of the throw's reach"},
        Damage{"template_reference_broken",
               [](const fs::path& a) { Replace(a / "prefabs/Player.json", "\"ref\": \"", "\"ref\": \"Nowhere/"); },
               "Player.json at ", "no object at the path \"Nowhere/"},
        Damage{"broken_reference", [](const fs::path& a) { Replace(a / "scenes/Main.json", "\"Canvas/MainMenuPanel/LevelText\"", "\"Canvas/MainMenuPanel/LevelTxt\""); },
               "Main.json at /objects/", "no object at the path"},
        Damage{"misspelt_sound_in_a_feedback",
               [](const fs::path& a) { Replace(a / "prefabs/Obstacle.json", "\"obstacleBreak\"", "\"obstacleBrake\""); },
               "Obstacle.json at /components/0/effects/3/sound", "no sound named \"obstacleBrake\""},
        Damage{"misspelt_sound_in_an_animation_event",
               [](const fs::path& a) { Replace(a / "animation/Enemy.json", "\"enemyThrow\"", "\"enemyThrew\""); },
               "Enemy.json at /", "no sound named \"enemyThrew\""},
        Damage{"sound_the_code_plays_missing",
               [](const fs::path& a) { Replace(a / "audio/Sounds.json", "\"name\": \"click\"", "\"name\": \"tick\""); },
               "Sounds.json at /sounds", "the game plays \"click\""},
        Damage{"bad_sound_recipe",
               [](const fs::path& a) { Replace(a / "audio/Sounds.json", "\"notes\": \"E6 G6 C7\"", "\"notes\": \"E6 G6 C9\""); },
               "Sounds.json at /sounds/10/layers/0/notes", "\"C9\" is not a note"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
