// Broken data files stop the program before play with exit code 3 and a message naming the file
// and the spot, and never touch the save.
#include <fstream>
#include <functional>

#include "GameRun.h"
#include "game/register_game_types.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"

using testing_support::GameRun;
namespace fs = std::filesystem;

namespace {

// Damages a copy of the game's data in one way per case and checks how the program refuses it.
// Each Damage holds an edit and the two pieces of text the error output must contain. BadContent
// copies the assets, applies the edit, plants a save, and then runs the program with validation on
// and off, expecting the same refusal both times. The edits use Replace, ReplaceValue and NullAt,
// or rewrite a file themselves. A separate test calls the content check directly to count the
// faults one broken template gives.
struct Damage {
    // Also becomes the test's name in the suite, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    // Gets the root of the copied assets and may change, add or remove files there.
    std::function<void(const fs::path& assets)> apply;
    // Searched for as plain text in the error output. A place that ends in a slash, such as
    // "/children/", leaves the index open, while one written in full pins it.
    const char* file;
    const char* says;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// Changes only the first match, so `from` must be long enough to single out the right spot. A
// missing `from` fails the test and leaves the file as it was, which shows when the shipped data
// has moved on from a case.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    // Opening the file for writing empties it, so the whole text has to be in memory by now.
    std::ofstream(file) << text;
}

// Replaces the value written after "key": (a number, or a list in brackets) with `to`, as text.
void ReplaceValue(const fs::path& file, const std::string& key, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pattern needs exactly one space after the colon, so this works on files laid out that
    // way and not on the compact output of dump().
    auto at = text.find("\"" + key + "\": ");
    ASSERT_NE(at, std::string::npos) << key << " not in " << file;
    // Steps over the key, its two quotes, the colon and the space: for throwForce that is 10 + 4 =
    // 14 characters, which lands on the first character of the value.
    at += key.size() + 4;
    // A list runs to its first closing bracket, which is included, so a list of lists would be cut
    // short. A number runs up to the comma, brace or newline after it, which stays in the text.
    auto end = text[at] == '[' ? text.find(']', at) + 1 : text.find_first_of(",}\n", at);
    // The new text goes in unparsed. That lets a case write 1e400, or "50, "throwForce": 5", which
    // leaves the same key in the object twice; a json value could hold neither.
    text.replace(at, end - at, to);
    std::ofstream(file) << text;
}

// Sets the value at a JSON pointer of a data file to null.
void NullAt(const fs::path& file, const char* pointer) {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    // at() throws when the pointer leads nowhere, so a case whose path has gone stale fails here
    // instead of adding a new null field.
    doc.at(nlohmann::json::json_pointer(pointer)) = nullptr;
    std::ofstream(file) << doc.dump();
}

class BadContent : public GameRun, public ::testing::WithParamInterface<Damage> {};

TEST_P(BadContent, StopsWithExitThreeNamingFileAndSpot) {
    fs::path assets = work / "assets";
    // The edits must land in the test's own work folder, never in the real assets that the other
    // cases copy from.
    fs::copy(BT_ASSETS_DIR, assets, fs::copy_options::recursive);
    GetParam().apply(assets);
    options.assets = assets.string();
    fs::create_directories(options.saveDir);
    // Level 7 is a marker: the check after both runs reads it back, so a run that wrote its own
    // save would show.
    std::ofstream(fs::path(options.saveDir) / "save.json") << R"({"UserData": {"levelNo": 7}})";

    // Both rounds share the damaged files and the save, but each gets a new session and a new
    // Application, so nothing from the first run carries over into the second.
    for (bool validate : {true, false}) {
        options.validate = validate;
        session = std::make_unique<game::GameSession>(1);
        platform::Application program(options, session->Hooks());
        ::testing::internal::CaptureStderr();
        int code = program.Run();
        // Ends the capture as well as fetching the text. This has to happen in every round,
        // because GoogleTest allows only one capture of stderr at a time.
        std::string err = ::testing::internal::GetCapturedStderr();
        // These checks don't stop the test, so one run shows a wrong code, a wrong place and a
        // wrong message together, in both modes.
        EXPECT_EQ(code, 3) << err;
        EXPECT_NE(err.find(GetParam().file), std::string::npos) << err;
        EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    }
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], 7) << "the save is left alone";
}

// A template many files use is named once for its own fault, not once for every file using it:
// a fault in a field (which the files using it leave to its own file) and one in its shape
// (which stops their check too).
TEST_F(GameRun, AFaultInASharedTemplateIsSaidOnce) {
    fs::path assets = work / "assets";
    fs::copy(BT_ASSETS_DIR, assets, fs::copy_options::recursive);
    for (const auto& [from, to] : {std::pair{"\"radius\"", "\"radios\""}, {"\"type\": \"Collectable\"", "\"type\": \"Colectable\""}}) {
        // Puts the undamaged template back over the last round's version. Without this the second
        // round would hold both faults and the count of one could not be checked.
        fs::copy_file(BT_ASSETS_DIR "/prefabs/Collectable.json", assets / "prefabs/Collectable.json",
                      fs::copy_options::overwrite_existing);
        Replace(assets / "prefabs/Collectable.json", from, to);
        options.assets = assets.string();
        session = std::make_unique<game::GameSession>(1);
        platform::Application program(options, session->Hooks());
        // The check is called without Run(), so the test itself sets the asset root and registers
        // the game's types first. Both rounds do this on the same global registry, so registering
        // must bear being repeated.
        platform::Resources::SetRoot(assets);
        RegisterGameTypes(platform::Registry::Global());
        const std::vector<std::string> faults = program.CheckContent();
        // Has to stop the test on a wrong count, since the next line reads faults[0], which does
        // not exist in an empty list.
        ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
        EXPECT_NE(faults[0].find("Collectable.json at /components/"), std::string::npos) << faults[0];
    }
}

// Most cases break one thing and leave the rest of the data whole, so that the expected message
// can be traced to that edit. When shipped data is renamed or reordered, the texts searched for
// and the pinned indexes here have to follow.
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
                   // Valid JSON with a finish, so the absence of ground is what the check has to
                   // notice.
                   std::ofstream(a / "LevelPrefabs/Level3.json")
                       << R"({"name": "Level3", "children": [{"template": "prefabs/Finish", "position": [0, 0, 40]}]})";
               },
               "Level3.json", "no object tagged \"Ground\""},
        Damage{"carrier_short_of_places",
               [](const fs::path& a) {
                   nlohmann::json carrier = nlohmann::json::parse(std::ifstream(a / "prefabs/Carrier.json"));
                   // Goes by the component's type and not its index, so the case survives a
                   // reordering. The three positions written here are the 3 in the expected
                   // message.
                   for (auto& c : carrier["components"])
                       if (c["type"] == "Transporter") c["localPositions"] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
                   std::ofstream(a / "prefabs/Carrier.json") << carrier.dump();
               },
               "Carrier.json at /components/", "the carrier has 3 places"},
        Damage{"pickup_out_of_reach",
               [](const fs::path& a) {
                   nlohmann::json level = nlohmann::json::parse(std::ifstream(a / "LevelPrefabs/Level1.json"));
                   // Children may lack a "template" key, hence the lookups with an empty default.
                   for (auto& c : level["children"])
                       if (c.value("template", "") == "prefabs/Collectable") {
                           // Moves the first pickup found sideways only, by its x coordinate; its
                           // other coordinates stay, so the sideways distance is what puts it out
                           // of reach.
                           c["position"][0] = 3;
                           break;
                       }
                   std::ofstream(a / "LevelPrefabs/Level1.json") << level.dump();
               },
               "Level1.json at /children/", "out of the throw's reach"},
        Damage{"pickup_out_of_reach_by_its_template_root",
               [](const fs::path& a) {
                   // The instance names no position, so the template root's own one places it.
                   std::ofstream(a / "prefabs/SidePickup.json")
                       << R"({"name": "SidePickup", "position": [3, 0, 0], "children": [{"template": "prefabs/Collectable"}]})";
                   nlohmann::json level = nlohmann::json::parse(std::ifstream(a / "LevelPrefabs/Level1.json"));
                   // The x of 3 stands only in the new template's root, yet the fault is expected
                   // under Level1.json: the check must work out where the pickup ends up in the
                   // level, not just read the positions written there.
                   level["children"].push_back({{"template", "prefabs/SidePickup"}});
                   std::ofstream(a / "LevelPrefabs/Level1.json") << level.dump();
               },
               "Level1.json at /children/", "out of the throw's reach"},
        Damage{"override_empties_a_nested_required_field",
               [](const fs::path& a) {
                   nlohmann::json level = nlohmann::json::parse(std::ifstream(a / "LevelPrefabs/Level1.json"));
                   for (auto& c : level["children"])
                       if (c.value("template", "") == "prefabs/Obstacle") {
                           // The outer braces make a list with one override in it, which empties
                           // breakedGo on the child "Normal". The null is written in the level,
                           // but the expected message names the field's place in Obstacle.json.
                           c["set"] = {{{"path", "Normal"}, {"component", "Obstacle"}, {"fields", {{"breakedGo", nullptr}}}}};
                           break;
                       }
                   std::ofstream(a / "LevelPrefabs/Level1.json") << level.dump();
               },
               "Obstacle.json at /children/0/components/0/breakedGo", "cannot be left empty"},
        Damage{"reference_into_a_nested_template_broken",
               [](const fs::path& a) { Replace(a / "LevelPrefabs/Level20.json", "\"Obstacle1/Normal\"", "\"Obstacle1/Normals\""); },
               "Level20.json at /", "no object at the path \"Obstacle1/Normals\""},
        Damage{"asset_nested_as_a_template",
               [](const fs::path& a) {
                   nlohmann::json level = nlohmann::json::parse(std::ifstream(a / "LevelPrefabs/Level5.json"));
                   // GameData is a real asset that loads by itself, so the name resolves; what is
                   // wrong is its use as a child in a level.
                   level["children"].push_back({{"template", "GameData"}});
                   std::ofstream(a / "LevelPrefabs/Level5.json") << level.dump();
               },
               "GameData.json at /", "of a scene object"},
        Damage{"template_reference_broken",
               [](const fs::path& a) { Replace(a / "prefabs/Player.json", "\"ref\": \"", "\"ref\": \"Nowhere/"); },
               "Player.json at ", "no object at the path \"Nowhere/"},
        // Numbers that cannot be read exactly, or that no level could play with.
        Damage{"number_overflows_a_double", [](const fs::path& a) { ReplaceValue(a / "GameData.json", "throwForce", "1e400"); },
               "GameData.json at /config/throwForce", "out of range"},
        Damage{"negative_number_overflows", [](const fs::path& a) { Replace(a / "LevelPrefabs/Level1.json", "-0.5", "-9e999"); },
               "Level1.json at /children/0/position/1", "out of range"},
        Damage{"throw_force_beyond_a_float", [](const fs::path& a) { ReplaceValue(a / "GameData.json", "throwForce", "1e308"); },
               "GameData.json at /config/throwForce", "out of range"},
        Damage{"ball_mass_not_positive", [](const fs::path& a) { ReplaceValue(a / "GameData.json", "ballMassRange", "[-5, 0]"); },
               "GameData.json at /config/ballMassRange/0", "expected a number from 0.001 to 1000"},
        Damage{"level_scale_huge", [](const fs::path& a) { Replace(a / "LevelPrefabs/Level1.json", "86\n", "1e308\n"); },
               "Level1.json at /children/0/scale/2", "out of range"},
        Damage{"position_far_away", [](const fs::path& a) { Replace(a / "prefabs/Obstacle.json", "[0, 0.6, 0]", "[0, 1e38, 0]"); },
               "Obstacle.json at /children/", "out of range"},
        Damage{"rotation_huge", [](const fs::path& a) { Replace(a / "prefabs/Obstacle.json", "\"rotation\": [0, 0, 0]", "\"rotation\": [1e308, 0, 0]"); },
               "Obstacle.json at /children/", "out of range"},
        Damage{"particle_count_huge", [](const fs::path& a) { Replace(a / "prefabs/effects/BalloonPop.json", "\"count\": 26", "\"count\": 2147483647"); },
               "BalloonPop.json at /components/0/count", "expected a number from 0 to 1000"},
        Damage{"integer_beyond_64_bits", [](const fs::path& a) { ReplaceValue(a / "GameData.json", "loseBallCountWhenCollision", "18446744073709551615"); },
               "GameData.json at /config/loseBallCountWhenCollision", "expected a whole number from"},
        Damage{"count_beyond_32_bits", [](const fs::path& a) { Replace(a / "prefabs/effects/BalloonPop.json", "\"count\": 26", "\"count\": 4294967296"); },
               "BalloonPop.json at /components/0/count", "expected a whole number from"},
        Damage{"key_given_twice", [](const fs::path& a) { ReplaceValue(a / "GameData.json", "throwForce", "50, \"throwForce\": 5"); },
               "GameData.json at /config/throwForce", "given twice"},
        // Nesting no loader walks safely: the file is refused before anything reads it.
        Damage{"children_nested_too_deep",
               [](const fs::path& a) {
                   std::string deep;
                   // Built as text, so the test never has to hold a json value this deep. Each
                   // round opens an object and a list, and the second loop closes them in reverse,
                   // so the file is well formed and its depth is the only fault. No level is made
                   // to use Deep.json, so the check has to read it unasked.
                   for (int i = 0; i < 20000; ++i) deep += "{\"children\": [";
                   deep += "{}";
                   for (int i = 0; i < 20000; ++i) deep += "]}";
                   std::ofstream(a / "prefabs/Deep.json") << deep;
               },
               "Deep.json at /children/0/children/0", "nested deeper than"},
        Damage{"list_nested_in_a_number",
               [](const fs::path& a) {
                   // Balanced brackets again, this time where a number belongs. The expected place
                   // is only the start of a longer path, so it matches whatever depth the limit is
                   // set to beyond two lists.
                   ReplaceValue(a / "GameData.json", "throwForce", std::string(100000, '[') + std::string(100000, ']'));
               },
               "GameData.json at /config/throwForce/0/0", "nested deeper than"},
        // What the game cannot start or play without.
        Damage{"user_input_null", [](const fs::path& a) { Replace(a / "GameData.json", "{\"asset\": \"UserInput\"}", "null"); },
               "GameData.json at /userInput", "cannot be left empty"},
        Damage{"config_empty",
               [](const fs::path& a) {
                   nlohmann::json data = nlohmann::json::parse(std::ifstream(a / "GameData.json"));
                   // An empty object is not null, so config itself counts as set and the fault
                   // must come from a required field inside it, here ball.
                   data["config"] = nlohmann::json::object();
                   std::ofstream(a / "GameData.json") << data.dump();
               },
               "GameData.json at /config/ball", "cannot be left empty"},
        Damage{"ball_null", [](const fs::path& a) { Replace(a / "GameData.json", "{\"template\": \"prefabs/Ball\"}", "null"); },
               "GameData.json at /config/ball", "cannot be left empty"},
        Damage{"collectable_null", [](const fs::path& a) { Replace(a / "GameData.json", "{\"template\": \"prefabs/Collectable\"}", "null"); },
               "GameData.json at /config/collectable", "cannot be left empty"},
        Damage{"enemy_ball_null", [](const fs::path& a) { Replace(a / "GameData.json", "{\"template\": \"prefabs/EnemyBall\"}", "null"); },
               "GameData.json at /config/enemyBall", "cannot be left empty"},
        Damage{"layer_pair_outside_the_layers", [](const fs::path& a) { Replace(a / "scenes/Main.json", "\"ignore\": [[", "\"ignore\": [[1000000, 0], ["); },
               "Main.json at /objects/", "expected a number from 0 to 31, found 1000000"},
        // References a component uses in play, left empty where they are written.
        Damage{"menu_panel_null", [](const fs::path& a) { NullAt(a / "scenes/Main.json", "/objects/8/children/0/components/0/mainMenuPanel"); },
               "Main.json at /objects/8/children/0/components/0/mainMenuPanel", "cannot be left empty"},
        Damage{"enemy_guard_null", [](const fs::path& a) { NullAt(a / "prefabs/EnemyHelmet.json", "/components/0/guards/0"); },
               "EnemyHelmet.json at /components/0/guards", "every entry of this list must be set"},
        Damage{"obstacle_broken_part_null", [](const fs::path& a) { NullAt(a / "prefabs/Obstacle.json", "/children/0/components/0/breakedGo"); },
               "Obstacle.json at /children/0/components/0/breakedGo", "cannot be left empty"},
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
