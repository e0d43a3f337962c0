/*
 * Checks what happens between the saved user record and the boot event. The fixture listens to the
 * event and notes both the level it carries and the level held by the shared asset at that moment.
 * Tests prepare the save store, add a booter, step a frame, and compare these notes with the save
 * file on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/GameBooter.h"
#include "platform/core/Log.h"
#include "tests/framework/GameTestScene.h"

using Mirel::MirelEvents;

namespace {

class Booting : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        // Subscribed before a booter exists, so no boot is missed. Reading the asset inside the
        // handler shows that it was updated before the event went out, not just by the end of the
        // frame.
        MirelEvents::OnBootGame.Subscribe(this, [this](const Mirel::UserData& u) {
            booted.push_back(u.levelNo);
            assetAtBoot = Data().currentUserData.levelNo;
        });
    }
    void Boot() {
        scene.CreateObject("Booter")->AddComponent<Mirel::GameBooter>();
        Frame();
    }
    std::string SaveFileText() {
        // Pending writes are flushed first, since the text is read from the file and not from the
        // store's memory.
        platform::SaveStore::Main().Flush();
        std::ifstream in(platform::SaveStore::Main().FilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool DamagedCopyExists() {
        for (const auto& e : std::filesystem::directory_iterator(root / "save"))
            if (e.path().filename().string().rfind("save.json.damaged", 0) == 0) return true;
        return false;
    }
    std::vector<int> booted;
    int assetAtBoot = -1;
};

TEST_F(Booting, FirstRunCreatesTheRecordWithLevelZeroBeforeTheBoot) {
    ASSERT_FALSE(platform::SaveStore::Main().HasKey("UserData"));
    // The stale 9 must be replaced by 0 before the event, or the handler would record 9.
    Data().currentUserData = {9};  // what an earlier run of the scene left
    Boot();
    EXPECT_EQ(booted, std::vector<int>{0});
    EXPECT_EQ(assetAtBoot, 0);
    EXPECT_EQ(nlohmann::json::parse(SaveFileText()), nlohmann::json::parse(R"({"UserData": {"levelNo": 0, "sound": true, "haptics": true}})"));
    EXPECT_EQ(Data().levelsData->LevelNo(), 0);
}

TEST_F(Booting, LaterRunsBootWithTheSavedRecordOnTheFirstFrameOnly) {
    SaveLevelNo(7);
    scene.CreateObject("Booter")->AddComponent<Mirel::GameBooter>();
    EXPECT_TRUE(booted.empty()) << "nothing before the first frame";
    Frame();
    // The second frame would add another entry to the list if the booter fired again.
    Frame();
    EXPECT_EQ(booted, std::vector<int>{7});
    EXPECT_EQ(Data().currentUserData.levelNo, 7);
}

class DamagedRecord : public Booting, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedRecord, IsQuarantinedAndTheGameStartsFromLevelZero) {
    std::filesystem::create_directories(root / "save");
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // store opens it below.
    std::ofstream(root / "save" / "save.json") << GetParam();
    platform::SaveStore::Main().Open(root / "save");
    platform::LogCapture log;
    Boot();
    EXPECT_EQ(booted, std::vector<int>{0});
    EXPECT_TRUE(DamagedCopyExists()) << "the damaged file is kept aside";
    bool warned = false;
    for (const auto& e : log.entries)
        if (e.level == platform::LogLevel::Warning && e.message.find("UserData") != std::string::npos) warned = true;
    EXPECT_TRUE(warned) << "never a silent reset";
    EXPECT_EQ(nlohmann::json::parse(SaveFileText()), nlohmann::json::parse(R"({"UserData": {"levelNo": 0, "sound": true, "haptics": true}})"));
}

// Each text is valid JSON with a bad record: negative, fractional, a string, 2^32 (too large for a
// 32-bit integer), a record that is no object, and one without a level number.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord,
                         ::testing::Values(R"({"UserData": {"levelNo": -4}})", R"({"UserData": {"levelNo": 1.5}})",
                                           R"({"UserData": {"levelNo": "2"}})", R"({"UserData": {"levelNo": 4294967296}})",
                                           R"({"UserData": 3})", R"({"UserData": {}})"));

}  // namespace
