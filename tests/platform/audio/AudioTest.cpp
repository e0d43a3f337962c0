/*
 * Runs sound from its name to a WAV file and measures what was written. The fixture writes a small
 * bank, loads it through Resources and hands it to the one shared Audio object; feedbacks, audio
 * sources and direct calls then play by name. Time moves just when Advance is called, so the sound
 * falls at known places in the file. Closing the file comes before reading it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/effects/Feedbacks.h"
#include "platform/effects/RegisterEffectsTypes.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The sound of a run as --audio-out writes it: a bank, the file output, sounds by name.
class AudioOut : public ::testing::Test {
protected:
    // The registry is global while a fixture is made for each test, so the static flag keeps the
    // types from being registered twice. They must be known before the bank is loaded, since its
    // JSON names its type. The process id in the folder name keeps parallel runs apart.
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            RegisterAudioTypes(Registry::Global());
            RegisterEffectsTypes(Registry::Global());
        }
        registered = true;
        dir = fs::temp_directory_path() / ("bt_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Resources::Clear();
        Resources::SetRoot(dir);
        // The beep is a steady 500 Hz for 0.1 s, so it fills one measured tenth when started on a
        // frame boundary.
        std::ofstream(dir / "Bank.json") << R"({"type": "SoundBank", "volumes": {"effects": 1},
            "sounds": [{"name": "beep", "layers": [{"duration": 0.1, "freq": [500, 500], "curve": 0}]}]})";
        bank = Resources::Load<SoundBank>("Bank");
        ASSERT_NE(bank, nullptr);
        std::string error;
        ASSERT_TRUE(Audio::Main().OpenFile(dir / "run.wav", error)) << error;
        Audio::Main().UseBank(bank);
    }
    // Audio lets go of the bank before Resources is cleared, because it was given a plain pointer
    // to an object that came from there.
    void TearDown() override {
        Audio::Main().Close();
        Audio::Main().UseBank(nullptr);
        Audio::Main().SetMuted(false);
        Resources::Clear();
        fs::remove_all(dir);
    }
    // Closes the file and returns the loudness of each tenth of a second.
    std::vector<float> Tenths() {
        EXPECT_TRUE(Audio::Main().Close());
        std::string error;
        auto wav = ReadWav(dir / "run.wav", error);
        EXPECT_TRUE(wav) << error;
        std::vector<float> out;
        if (!wav) return out;
        // Each value is the root of the mean square over a tenth of a second of samples. A rest
        // shorter than that at the end is left out.
        const std::size_t n = wav->sampleRate / 10;
        for (std::size_t at = 0; at + n <= wav->samples.size(); at += n) {
            double e = 0;
            for (std::size_t i = at; i < at + n; ++i) e += wav->samples[i] * wav->samples[i];
            out.push_back(static_cast<float>(std::sqrt(e / n)));
        }
        return out;
    }
    // One frame is one tenth of a second, so the number of frames run so far is also the index in
    // what Tenths returns.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Audio::Main().Advance(0.1);
    }
    fs::path dir;
    SoundBank* bank = nullptr;
    Scene scene;
};

// The frames add up to 2 + 3 + 2 + 3 = 10 tenths. Sound is expected in tenth 2, from the feedback,
// and in tenth 7, from the source; the play at 0.5 falls under the mute.
TEST_F(AudioOut, FeedbacksAndAudioSourcesAreHeardWhereTheyPlayAndMutedIsSilence) {
    SceneObject* obj = scene.CreateObject("Thing");
    auto* player = obj->AddComponent<FeedbackPlayer>();
    player->Add(std::make_unique<SoundFeedback>()).sound = "beep";

    Frames(2);            // 0.0 - 0.2: nothing
    player->Play();       // 0.2 - 0.3: the beep
    Frames(3);
    Audio::Main().SetMuted(true);
    player->Play();       // 0.5: muted
    Frames(2);
    Audio::Main().SetMuted(false);
    SceneObject* effect = scene.CreateObject("Effect");
    // The object is inactive while it is set up, so the sound name and playOnAwake are in place
    // when activation starts the sound.
    effect->SetActive(false);
    auto* source = effect->AddComponent<AudioSource>();
    source->sound = "beep";
    source->playOnAwake = true;
    effect->SetActive(true);  // 0.7: an effect that sounds as it appears
    Frames(3);

    std::vector<float> t = Tenths();
    ASSERT_EQ(t.size(), 10u);
    const float heard = 0.2f;
    std::vector<bool> want = {false, false, true, false, false, false, false, true, false, false};
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i] > heard, want[i]) << "tenth " << i << ": " << t[i];
    EXPECT_LT(t[5], 0.05f) << "the mute closes over a few milliseconds, not a click";
    EXPECT_EQ(t[6], 0.0f) << "muted is silence";
    EXPECT_EQ(t[1], 0.0f);
}

TEST_F(AudioOut, AnUnknownSoundIsWarnedAboutOnceAndNothingPlaysWithoutAnOutput) {
    LogCapture logs;
    // A result of 0 means that no voice was started. Two tries with the same unknown name may
    // leave one line in the log.
    EXPECT_EQ(Audio::Main().Play("missing"), 0u);
    EXPECT_EQ(Audio::Main().Play("missing"), 0u);
    EXPECT_EQ(logs.Count("Audio: no sound named \"missing\""), 1);
    EXPECT_NE(Audio::Main().Play("beep"), 0u);
    Audio::Main().Close();
    EXPECT_EQ(Audio::Main().output(), Audio::Output::None);
    EXPECT_EQ(Audio::Main().Play("beep"), 0u) << "headless: nothing is mixed at all";
}

TEST_F(AudioOut, TheMusicKeepsPlayingWhenAskedForAgain) {
    std::ofstream(dir / "Tune.json") << R"({"type": "SoundBank",
        "sounds": [{"name": "tune", "group": "music", "loop": true, "layers": [{"duration": 0.5, "curve": 0}]},
                   {"name": "other", "group": "music", "loop": true, "layers": [{"duration": 0.5, "curve": 0}]}]})";
    // This bank takes the place of the fixture's, and TearDown detaches it in the same way.
    Audio::Main().UseBank(Resources::Load<SoundBank>("Tune"));
    Audio::Main().PlayMusic("tune");
    Frames(1);
    Audio::Main().PlayMusic("tune");  // a scene reload asks again: no restart, no second copy
    Frames(1);
    // An empty name stops the music. Three more frames follow, and the last one is measured, well
    // after the stop.
    Audio::Main().PlayMusic("");
    Frames(3);
    std::vector<float> t = Tenths();
    ASSERT_EQ(t.size(), 5u);
    // A second copy on top of the first would change the loudness of tenth 1.
    EXPECT_NEAR(t[0], t[1], 0.02f) << "one copy, as loud as before";
    EXPECT_EQ(t[4], 0.0f) << "stopped";
}

}  // namespace
