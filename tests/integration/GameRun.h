#pragma once
// Boots the real program (assets, scene, save folder) headless and drives it frame by frame,
// collecting every trace record, for tests that play through the game as a person would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/MirelEvents.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/services/SaveStore.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
#include "platform/touch/Touch.h"
#include "tests/TempFolder.h"

namespace testing_support {

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterised test names hold a '/', which would make a nested folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        work = bt_test::FreshTempFolder("bt_run_" + name + "_");
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        options.headless = true;
        options.assets = BT_ASSETS_DIR;
        options.saveDir = (work / "save").string();
        options.narrate = false;
        Mirel::MirelEvents::gameState = GameState::Boot;
        Mirel::MirelEvents::endGame = false;
    }
    void TearDown() override {
        // Whatever a test plays, the game must not complain while it does, unless the test is
        // about a complaint.
        if (!expectComplaints) {
            EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
        }
        app.reset();
        session.reset();
        platform::SaveStore::Main().Flush();  // no save may land in the folder after it is gone
        std::filesystem::remove_all(work);
    }

    // Starts the program (the bot plays when options.autoplay is set); false when it refused its content.
    bool Boot() {
        session = std::make_unique<game::GameSession>(options.attempts, options.autoplay, true);
        app = std::make_unique<platform::Application>(options, session->Hooks());
        platform::Trace::AddListener([this](const nlohmann::json& r) { records.push_back(r); });
        return app->Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(frameDelta);
    }
    void RunUntil(double t) {
        while (platform::Time::timeAsDouble() + 1e-9 < t) app->Frame(frameDelta);
    }
    // A tap at a viewport point (0..1, y up): down for two frames, then up.
    void Tap(float x, float y) {
        platform::Vector2 s = platform::Touch::ScreenSize();
        platform::Touch::Press(0, {x * s.x, y * s.y});
        Frames(2);
        platform::Touch::Release(0);
        Frames(2);
    }

    // Index of the first record from `from` on whose fields all equal `want`, or -1.
    int Find(const nlohmann::json& want, int from = 0) const {
        for (int i = from; i < static_cast<int>(records.size()); ++i) {
            bool all = true;
            for (auto& [k, v] : want.items())
                if (!records[i].contains(k) || records[i][k] != v) { all = false; break; }
            if (all) return i;
        }
        return -1;
    }
    int Count(const nlohmann::json& want) const {
        int n = 0;
        for (int i = Find(want); i >= 0; i = Find(want, i + 1)) ++n;
        return n;
    }
    nlohmann::json SavedRecord() const;
    // The warnings and errors the game logged, each with its game time.
    std::vector<std::string> Complaints() const;

    std::filesystem::path work;
    double frameDelta = 1.0 / 60.0;  // the seconds of each frame Frames and RunUntil run
    platform::Options options;
    std::unique_ptr<game::GameSession> session;
    std::unique_ptr<platform::Application> app;
    std::vector<nlohmann::json> records;
    bool expectComplaints = false;  // the test provokes errors or warnings on purpose
};

}  // namespace testing_support
