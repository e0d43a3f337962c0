// The program's own --screenshot at three moments of a real game (the menu, mid-level with the
// bot playing, the end screen after the bot's win): the frame has the window's size, is not blank, and
// the screen's texts are drawn where their layout puts them.
#define STB_IMAGE_IMPLEMENTATION  // this test program decodes the PNGs it asks for
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "GameRun.h"

using testing_support::GameRun;

namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Mean and spread of the brightness over a box given in fractions of the frame (y from the top).
    std::pair<double, double> Brightness(double x0, double y0, double x1, double y1) const {
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                double v = (p[0] + p[1] + p[2]) / 3.0;
                sum += v;
                sq += v * v;
                ++n;
            }
        double mean = sum / n;
        return {mean, std::sqrt(std::max(0.0, sq / n - mean * mean))};
    }
};

class Screenshots : public GameRun {
protected:
    int shots_ = 0;
    // Runs the program to `at` game seconds and reads the picture it wrote; false without GL here.
    // With the bot playing or not; `chain` off leaves the end screen open.
    bool Shoot(double at, Frame& frame, bool bot = true, bool chain = true) {
        auto file = work / ("shot" + std::to_string(shots_++) + ".png");
        options.screenshot = file.string();
        options.screenshotAt = at;
        options.autoplay = bot;
        session = std::make_unique<game::GameSession>(1, bot, chain);
        platform::Application program(options, session->Hooks());
        if (program.Run() != 0 || !std::filesystem::exists(file)) return false;
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &frame.w, &frame.h, &channels, 4);
        if (!data) return false;
        frame.rgba.assign(data, data + static_cast<std::size_t>(frame.w) * frame.h * 4);
        stbi_image_free(data);
        return true;
    }
};

TEST_F(Screenshots, MenuMidLevelAndEndScreenAreDrawn) {
    Frame menu;
    if (!Shoot(0.6, menu, false)) GTEST_SKIP() << "no GL ES context here";  // after the fade-in
    EXPECT_EQ(menu.w, 540);
    EXPECT_EQ(menu.h, 960);
    EXPECT_GT(menu.Brightness(0, 0, 1, 1).second, 8) << "a blank frame";
    // "LEVEL 1" sits a third of the way down the menu, dark letters on a white pill.
    EXPECT_GT(menu.Brightness(0.3, 0.34, 0.7, 0.40).second, 20) << "the level text is not drawn";

    Frame play;
    ASSERT_TRUE(Shoot(6, play));
    EXPECT_GT(play.Brightness(0, 0, 1, 1).second, 8);
    // An empty stretch of road spreads by about 1 here; the character, carrier and balloon by 15-25,
    // depending on how big the balloon is at that moment.
    EXPECT_GT(play.Brightness(0.25, 0.4, 0.75, 0.95).second, 10) << "no character, carrier or balloon in view";

    Frame end;
    ASSERT_TRUE(Shoot(25, end, true, false));  // the bot wins the first level well before; nobody presses next
    EXPECT_GT(end.Brightness(0, 0, 1, 1).second, 8);
    // The dark background covers the level...
    EXPECT_LT(end.Brightness(0, 0.9, 1, 1).first, play.Brightness(0, 0.9, 1, 1).first);
    // ...and the win text stands out in the middle of the screen.
    EXPECT_GT(end.Brightness(0.1, 0.15, 0.9, 0.29).second, 20) << "the win text is not drawn";
}

// A screenshot asked for and not written is a run that did not do what it was asked: exit 1,
// and the summary names what was missed.
struct MissedShot {
    const char* name;
    const char* file;     // under the test folder
    double at;
    long frames;          // 0: no frame limit
};

class MissedShots : public GameRun, public ::testing::WithParamInterface<MissedShot> {};

TEST_P(MissedShots, EndTheRunWithExitOne) {
    // Only where GL ES can draw at all: a picture that can be taken first.
    options.screenshot = (work / "first.png").string();
    options.screenshotAt = 0.05;
    {
        game::GameSession s(1, false, true);
        platform::Application program(options, s.Hooks());
        if (program.Run() != 0) GTEST_SKIP() << "no GL ES context here";
    }
    const MissedShot& m = GetParam();
    expectComplaints = true;  // a file that can't be written is logged as well
    options.screenshot = (work / m.file).string();
    options.screenshotAt = m.at;
    if (m.frames) options.frames = m.frames;
    session = std::make_unique<game::GameSession>(1, false, true);
    platform::Application program(options, session->Hooks());
    platform::Trace::AddListener([this](const nlohmann::json& r) { records.push_back(r); });
    EXPECT_EQ(program.Run(), 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshot));
    int summary = Find({{"kind", "summary"}});
    ASSERT_GE(summary, 0);
    ASSERT_TRUE(records[summary].contains("shortfall"));
    EXPECT_NE(records[summary]["shortfall"].dump().find(m.file), std::string::npos) << records[summary];
}

INSTANTIATE_TEST_SUITE_P(Cases, MissedShots,
                         ::testing::Values(MissedShot{"folder_missing", "no/such/folder/shot.png", 0.05, 0},
                                           MissedShot{"after_the_last_frame", "late.png", 5, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Without --headless the picture is still taken off-screen where there is no display, and the run
// ends with it instead of playing on for the rest of its time.
TEST_F(Screenshots, AWindowedScreenshotRunEndsWithItsPicture) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    options.headless = false;
    options.seconds = 30;
    platform::Trace::AddListener([this](const nlohmann::json& r) { records.push_back(r); });
    Frame shot;
    bool taken = Shoot(0.5, shot, false);
    ::unsetenv("SDL_VIDEODRIVER");
    if (!taken) {
        expectComplaints = true;  // where there is no GL at all (under node) the window's failure is logged
        GTEST_SKIP() << "no GL ES context here";
    }
    int summary = Find({{"kind", "summary"}});
    ASSERT_GE(summary, 0);
    EXPECT_LT(records[summary]["frames"].get<long>(), 60) << "stopped at the picture, not at 30 s";
}

}  // namespace
