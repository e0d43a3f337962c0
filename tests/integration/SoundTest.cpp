// The run's sound as --audio-out writes it: heard at each throw and each hit, silent while the
// player has the sound off; the switches kept in the save beside the level.
#include <cmath>
#include <fstream>
#include <vector>

#include "PlayRun.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/effects/Haptics.h"
#include "player/Ball.h"
#include "player/PlayerController.h"
#include "platform/render/MeshRenderer.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class RunSound : public PlayRun {
protected:
    void TearDown() override {
        platform::Audio::Main().Close();
        platform::Audio::Main().SetMuted(false);
        platform::Haptics::SetEnabled(true);
        PlayRun::TearDown();
    }
    // The level's pieces, and a bank without music: what is heard is the game's effects alone.
    void UseQuietLevel(const json& pieces) {
        UseLevel(pieces);
        std::filesystem::path bankFile = std::filesystem::path(options.assets) / "audio" / "Sounds.json";
        json bank = json::parse(std::ifstream(bankFile));
        bank["volumes"]["music"] = 0;
        std::ofstream(bankFile) << bank.dump(1);
        options.audioOut = (work / "run.wav").string();
    }
    void StartSound() { ASSERT_TRUE(app->OpenSound()); }
    // Real seconds since the start: the file's clock (game time stops while paused).
    static double Now() { return platform::Time::unscaledTime(); }
    // Loudness (RMS) of the file between two moments.
    float Loudness(double from, double to) const {
        std::size_t a = static_cast<std::size_t>(std::max(0.0, from) * wav.sampleRate);
        std::size_t b = std::min(wav.samples.size(), static_cast<std::size_t>(to * wav.sampleRate));
        double e = 0;
        for (std::size_t i = a; i < b; ++i) e += wav.samples[i] * wav.samples[i];
        return b > a ? static_cast<float>(std::sqrt(e / (b - a))) : 0.0f;
    }
    float Peak(double from, double to) const {
        float p = 0;
        for (std::size_t i = static_cast<std::size_t>(from * wav.sampleRate);
             i < std::min(wav.samples.size(), static_cast<std::size_t>(to * wav.sampleRate)); ++i)
            p = std::max(p, std::fabs(wav.samples[i]));
        return p;
    }
    void ReadFile() {
        ASSERT_TRUE(platform::Audio::Main().Close());
        std::string error;
        auto read = platform::ReadWav(options.audioOut, error);
        ASSERT_TRUE(read) << error;
        wav = *read;
    }
    // Throws from where the character stands and waits for `hit`; the moments of the throw and
    // of the hit, in file time.
    struct Fight {
        double thrown = -1, hit = -1;
    };
    Fight ThrowUntil(const std::function<bool()>& hit) {
        Fight f;
        Hold();
        RunFor(0.2);
        Lift();
        Frames(1);
        f.thrown = Now();
        EXPECT_TRUE(RunUntilThat(hit, 3.0)) << "the throw hit";
        f.hit = Now();
        return f;
    }
    platform::WavData wav;
};

TEST_F(RunSound, TheFileHoldsSoundAtEachThrowAndHitAndSilenceWhileMuted) {
    // Two enemies: the first falls to one balloon, the second wears a helmet.
    UseQuietLevel(json::array({Ground(200), Piece("prefabs/EnemyBasePair", "Base", 10)}));
    ASSERT_TRUE(Boot());
    StartSound();
    RunUntil(0.5);
    const double menuEnd = Now();
    Tap(0.5f, 0.25f);
    ASSERT_GE(Find({{"kind", "event"}, {"name", "StartGame"}}), 0);

    ASSERT_TRUE(RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 5.0)) << "reached the base";
    Code::EnemyBase* base = Player().subscribedEnemyBase.get();
    ASSERT_EQ(base->enemies.size(), 2u);
    platform::Ref<Code::Enemy> first(base->enemies[0].get()), second(base->enemies[1].get());
    Fight heard = ThrowUntil([&] { return !first || first->isDead; });
    // Sound off from the pause panel: pause, the switch, resume.
    RunFor(0.5);
    ASSERT_TRUE(platform::Application::ClickButton("PauseButton"));
    Frames(2);
    ASSERT_TRUE(platform::Application::ClickButton("SoundToggle"));
    const double mutedAt = Now();
    Frames(2);
    ASSERT_TRUE(platform::Application::ClickButton("ResumeButton"));
    const std::size_t guards = second->guards.size();
    Fight muted = ThrowUntil([&] { return !second || second->guards.size() < guards || second->isDead; });
    RunFor(1.0);
    const double end = Now();
    ReadFile();

    EXPECT_EQ(Peak(0.05, menuEnd), 0.0f) << "the menu without music is silent";
    const float loud = 0.01f;
    EXPECT_GT(Loudness(heard.thrown - 0.05, heard.thrown + 0.25), loud) << "the throw";
    EXPECT_GT(Loudness(heard.hit - 0.05, heard.hit + 0.4), loud) << "the hit";
    EXPECT_GT(muted.thrown, mutedAt);
    EXPECT_EQ(Peak(mutedAt + 0.05, end), 0.0f) << "nothing is heard with the sound off, throws and hits included";
    EXPECT_EQ(SavedRecord()["UserData"]["sound"], false);
}

TEST_F(RunSound, AFullChargeIsSeenAndHeard) {
    UseQuietLevel(json::array({Ground(200)}));
    ASSERT_TRUE(Boot());
    StartSound();
    RunUntil(0.5);
    Tap(0.5f, 0.25f);
    Hold();
    Frames(1);
    platform::Ref<Code::Ball> ball(Player().CurrentBall());
    ASSERT_TRUE(ball);
    platform::Color rest = ball->transform().Find("Body")->gameObject().GetComponent<platform::MeshRenderer>()->GetColor();
    const double heldAt = Now();
    ASSERT_TRUE(RunUntilThat([&] { return Player().BallScale() >= 1.6f - 1e-4f; }, 5.0)) << "the balloon grew full";
    const double fullAt = Now();
    Frames(2);
    platform::Color flashed = ball->transform().Find("Body")->gameObject().GetComponent<platform::MeshRenderer>()->GetColor();
    EXPECT_GT(flashed.g, rest.g + 0.2f) << "the balloon lights up as it gets full";
    bool sparkles = false;
    for (platform::Transform* root : app->scene().roots()) sparkles = sparkles || root->gameObject().name == "ChargeSparkle";
    EXPECT_TRUE(sparkles);
    RunFor(1.0);
    Lift();
    Frames(2);
    ReadFile();
    // The rising tone while charging, the chime at full: the full moment is the loudest.
    float charging = Loudness(heldAt + 0.1, fullAt - 0.05);
    EXPECT_GT(charging, 0.005f) << "the charge is heard as it grows";
    EXPECT_GT(Loudness(fullAt, fullAt + 0.3), charging * 1.5f) << "the full charge rings out";
}

// The switches live in the saved record beside the level number.
TEST_F(RunSound, TheSwitchesAreSavedWithTheLevelAndAnOldSaveStillLoads) {
    // A save from before the switches: its level stays, both switches start on.
    std::filesystem::create_directories(options.saveDir);
    std::ofstream(std::filesystem::path(options.saveDir) / "save.json") << R"({"UserData": {"levelNo": 3}})";
    UseQuietLevel(json::array({Ground(200)}));
    ASSERT_TRUE(Boot());
    Frames(5);
    EXPECT_FALSE(platform::Audio::Main().muted());
    EXPECT_TRUE(platform::Haptics::enabled());
    ASSERT_TRUE(platform::Application::ClickButton("SoundToggle"));
    ASSERT_TRUE(platform::Application::ClickButton("HapticsToggle"));
    Frames(2);
    EXPECT_EQ(SavedRecord()["UserData"], json::parse(R"({"levelNo": 3, "sound": false, "haptics": false})"));
    EXPECT_EQ(LastText("Label"), "HAPTICS OFF") << "the button shows the switch";
    EXPECT_TRUE(platform::Audio::Main().muted());
    EXPECT_FALSE(platform::Haptics::enabled());

    // A new program on the same save: the switches come back off, and --level keeps them.
    app.reset();
    platform::Audio::Main().SetMuted(false);
    platform::Haptics::SetEnabled(true);
    options.level = 5;
    ASSERT_TRUE(Boot());
    Frames(3);
    EXPECT_TRUE(platform::Audio::Main().muted());
    EXPECT_FALSE(platform::Haptics::enabled());
    EXPECT_EQ(SavedRecord()["UserData"], json::parse(R"({"levelNo": 5, "sound": false, "haptics": false})"));
}

}  // namespace
