/*
 * Checks how a level number becomes a level in the scene. LoopRule tests the index arithmetic on
 * plain numbers; LevelLoading writes a three-level list and its templates to disk, adds a
 * LevelLoader and raises BootGame or calls LoadLevel. The results are read from GameData's
 * LevelGo, the trace, the log and a count of OnBootGameCompleted raises. Broken lists and
 * switched-off loading must still end in exactly one completion; only an inactive loader gives
 * none.
 */
#include <gtest/gtest.h>

#include "framework/LevelLoader.h"
#include "framework/MirelEventsHandler.h"
#include "platform/core/Log.h"
#include "tests/framework/GameTestScene.h"

using Code::Base::LevelLoader;
using Mirel::MirelEvents;

namespace {

// One row of the loop table; index is the expected result, -1 where no template can be chosen.
struct LoopCase {
    int levelNo, count, loopLevel, index;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << "level " << c.levelNo << " of " << c.count << " looping at " << c.loopLevel; }


// TemplateIndex is static and takes only numbers, so these cases need no scene or assets.
class LoopRule : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopRule, MapsLevelNumberToTemplateIndex) {
    const LoopCase& c = GetParam();
    EXPECT_EQ(LevelLoader::TemplateIndex(c.levelNo, c.count, c.loopLevel), c.index)
        << "level " << c.levelNo << " of " << c.count << " looping at " << c.loopLevel;
}

// Below count the level number is the index. From count on, the rows fit loopLevel + (levelNo - 1)
// % (count - loopLevel): level 10 gives 3 + 9 % 7 = 5 and level 15 gives 3 + 14 % 7 = 3. The first
// pass through the loop thus starts at 5, not at 3.
INSTANTIATE_TEST_SUITE_P(
    TenLevelsLoopThree, LoopRule,
    ::testing::Values(LoopCase{0, 10, 3, 0}, LoopCase{3, 10, 3, 3}, LoopCase{9, 10, 3, 9}, LoopCase{10, 10, 3, 5},
                      LoopCase{11, 10, 3, 6}, LoopCase{12, 10, 3, 7}, LoopCase{14, 10, 3, 9}, LoopCase{15, 10, 3, 3},
                      LoopCase{16, 10, 3, 4}, LoopCase{17, 10, 3, 5}, LoopCase{22, 10, 3, 3}));
// Levels 9 and 10 both give index 9, since 10 maps to 0 + 9 % 10; the wrap to 0 comes at level 11.
INSTANTIATE_TEST_SUITE_P(TenLevelsLoopZero, LoopRule,
                         ::testing::Values(LoopCase{9, 10, 0, 9}, LoopCase{10, 10, 0, 9}, LoopCase{11, 10, 0, 0},
                                           LoopCase{19, 10, 0, 8}, LoopCase{20, 10, 0, 9}));
// The largest int gives 3 + 2147483646 % 7 = 3. A loopLevel equal to count would leave a divisor
// of zero, so it has to be turned down with -1.
INSTANTIATE_TEST_SUITE_P(Edges, LoopRule,
                         ::testing::Values(LoopCase{0, 1, 0, 0}, LoopCase{5, 1, 0, 0},             // one level
                                           LoopCase{12, 10, 9, 9},                                // loop on the last
                                           LoopCase{2147483647, 10, 3, 3},                        // no overflow
                                           LoopCase{0, 0, 0, -1}, LoopCase{4, 10, 10, -1},        // no list / bad loop
                                           LoopCase{4, 10, -1, -1}, LoopCase{-1, 10, 3, -1}));

class LevelLoading : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        // The base SetUp clears the bus and writes a one-level list, so the subscription and the
        // three-level list below have to follow it.
        GameTestScene::SetUp();
        WriteAsset("LevelsData", {{"type", "LevelsData"}, {"loopLevel", 1}, {"levels", {"Meadow", "Hills", "Castle"}}});
        for (const char* name : {"Meadow", "Hills", "Castle"}) WriteLevel(name);
        MirelEvents::OnBootGameCompleted.Subscribe(this, [this](const Mirel::DataContainer&) {
            // What the level's components see when boot completes: the level is already there.
            levelAtCompletion = scene.Find("Castle") || scene.Find("Hills") || scene.Find("Meadow");
            ++completed;
        });
    }
    // A level whose bridge counts the boot-completed events it hears.
    void WriteLevel(const std::string& name) {
        WriteAsset("LevelPrefabs/" + name,
                   {{"name", name},
                    {"components",
                     {{{"type", "Level"}},
                      {{"type", "CallCounter"}},
                      {{"type", "MirelEventsHandler"},
                       {"OnGameBootCompleted",
                        {{{"target", {{"ref", ""}, {"component", "CallCounter"}}}, {"method", "Bump"}}}}}}}});
    }
    LevelLoader* AddLoader() { return scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>(); }

    int completed = 0;
    bool levelAtCompletion = false;
};

TEST_F(LevelLoading, BootCreatesTheLoopedTemplateAndItsBridgeHearsTheCompletion) {
    SaveLevelNo(4);  // 3 levels looping at 1: 4 -> 1 + 3 % 2 = 2
    Data().currentUserData = {4};
    AddLoader();
    MirelEvents::BootGame(Mirel::UserData{4});

    ASSERT_TRUE(Data().LevelGo());
    EXPECT_EQ(Data().LevelGo()->name, "Castle");
    EXPECT_EQ(Data().LevelGo()->transform().parent(), nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(levelAtCompletion);
    EXPECT_EQ(Data().LevelGo()->GetComponent<bt_test::CallCounter>()->count, 1)
        << "a bridge inside the new level hears that boot's completion, once";
    // Without this flag a trace holding no level record would pass, because the checks in the loop
    // would not run.
    bool reported = false;
    for (const auto& r : trace)
        if (r["kind"] == "level") {
            reported = true;
            EXPECT_EQ(r["levelNo"], 4);
            EXPECT_EQ(r["index"], 2);
            EXPECT_EQ(r["name"], "Castle");
        }
    EXPECT_TRUE(reported);
}

// The two numbers differ so that the source shows: 1 from the asset picks Hills, 0 from the event
// would pick Meadow.
TEST_F(LevelLoading, LevelNumberComesFromTheAssetNotTheEventRecord) {
    Data().currentUserData = {1};
    AddLoader();
    MirelEvents::BootGame(Mirel::UserData{0});
    ASSERT_TRUE(Data().LevelGo());
    EXPECT_EQ(Data().LevelGo()->name, "Hills");
}

TEST_F(LevelLoading, WithoutAutomaticLoadingNoLevelIsMadeButBootStillCompletes) {
    Data().autoLevelLoad = false;
    platform::SceneObject* previous = scene.CreateObject("EarlierLevel");
    Data().SetLevelGo(previous);
    // Called directly, without BootGame, so the single completion counted below comes out of
    // LoadLevel itself.
    AddLoader()->LoadLevel(0);
    EXPECT_EQ(Data().LevelGo().get(), previous);
    EXPECT_EQ(scene.Find("Meadow"), nullptr);
    EXPECT_EQ(completed, 1);
}

struct BadList {
    const char* name;
    nlohmann::json levelsData;
    const char* logged;  // part of the error line
};
void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }


class BadLevelList : public LevelLoading, public ::testing::WithParamInterface<BadList> {};

TEST_P(BadLevelList, IsLoggedNamingTheAssetAndBootStillCompletes) {
    // The file must be replaced before the first Data() call, because an asset already loaded
    // would not pick it up.
    WriteAsset("LevelsData", GetParam().levelsData);
    platform::LogCapture log;
    // Level 12 lies past the end of each list, so loopLevel matters in every row. In
    // MissingTemplate 0 + 11 % 1 = 0 picks Nowhere, which has no template file.
    Data().currentUserData = {12};
    AddLoader();
    MirelEvents::BootGame(Mirel::UserData{12});
    EXPECT_FALSE(Data().LevelGo());
    EXPECT_EQ(completed, 1);
    bool found = false;
    for (const auto& e : log.entries)
        if (e.level == platform::LogLevel::Error && e.message.find("LevelsData") != std::string::npos &&
            e.message.find(GetParam().logged) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "expected an error line mentioning " << GetParam().logged;
}

// The first field becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, BadLevelList,
    ::testing::Values(BadList{"Empty", {{"type", "LevelsData"}, {"loopLevel", 0}, {"levels", nlohmann::json::array()}}, "no levels"},
                      BadList{"LoopPastTheEnd", {{"type", "LevelsData"}, {"loopLevel", 3}, {"levels", {"Meadow", "Hills", "Castle"}}}, "loopLevel 3"},
                      BadList{"NegativeLoop", {{"type", "LevelsData"}, {"loopLevel", -1}, {"levels", {"Meadow"}}}, "loopLevel -1"},
                      BadList{"MissingTemplate", {{"type", "LevelsData"}, {"loopLevel", 0}, {"levels", {"Nowhere"}}}, "LevelPrefabs/Nowhere"}),
    [](const ::testing::TestParamInfo<BadList>& i) { return std::string(i.param.name); });

TEST_F(LevelLoading, MissingLevelListIsLoggedAndBootStillCompletes) {
    // Data() returns the shared asset, so the loader meets the null list as well.
    Data().levelsData = nullptr;
    platform::LogCapture log;
    AddLoader()->LoadLevel(0);
    EXPECT_FALSE(Data().LevelGo());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(log.Count("GameData \"GameData\" has no levelsData; no level created"), 1);
}

TEST_F(LevelLoading, StopsListeningWhenInactive) {
    LevelLoader* loader = AddLoader();
    loader->gameObject().SetActive(false);
    MirelEvents::BootGame(Mirel::UserData{});
    // No completion here also shows that BootGame does not raise it by itself; the loader does.
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Data().LevelGo());
}

}  // namespace
