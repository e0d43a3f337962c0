/*
 * Tests sound banks as loaded from JSON: the lookup of sounds by name, the samples made from their
 * recipes, and the refusal of bad recipes. Each test writes Bank.json into a folder of its own
 * process and loads it through Resources by the name Bank. Errors arrive as ContentError, which
 * carries the file, a JSON pointer to the faulty value and a message. The types must be registered
 * before the first load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/audio/SoundBank.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SoundBanks : public ::testing::Test {
protected:
    // Registration goes into a global registry, so it is done once for the process, while the
    // folder and the resource root are set up anew for each test.
    void SetUp() override {
        static bool registered = false;
        if (!registered) RegisterAudioTypes(Registry::Global());
        registered = true;
        dir = fs::temp_directory_path() / ("bt_bank_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Resources::Clear();
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        Resources::Clear();
        fs::remove_all(dir);
    }
    // Replaces the whole file; the unnamed stream closes at the end of the statement, so a load
    // right after sees the full text.
    void Write(const std::string& text) { std::ofstream(dir / "Bank.json") << text; }
    fs::path dir;
};

TEST_F(SoundBanks, ABankNamesItsSoundsAndMakesThemOnce) {
    Write(R"({"type": "SoundBank", "volumes": {"music": 0.2},
              "sounds": [{"name": "beep", "group": "ui", "volume": 0.5,
                          "layers": [{"wave": "square", "duration": 0.25, "freq": [300, 600]}]},
                         {"name": "tune", "group": "music", "loop": true,
                          "layers": [{"notes": "C5 E5 - G5", "step": 0.1}]}]})");
    auto* bank = Resources::Load<SoundBank>("Bank");
    ASSERT_NE(bank, nullptr);
    EXPECT_FLOAT_EQ(bank->volumes.music, 0.2f);
    EXPECT_FLOAT_EQ(bank->volumes.effects, 0.9f) << "an unnamed volume keeps its default";
    const SoundDef* beep = bank->Find("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->group, SoundGroup::Ui);
    EXPECT_EQ(bank->Samples("beep")->size(), static_cast<std::size_t>(0.25 * kAudioSampleRate));
    // This compares the pointers, not the samples, so two equal copies would fail.
    EXPECT_EQ(bank->Samples("beep"), bank->Samples("beep")) << "made once, shared";
    // A rest takes up a step like a note does: four entries of 0.1 s make 0.4 s. The added 0.5
    // rounds to the nearest whole sample.
    EXPECT_EQ(bank->Samples("tune")->size(), static_cast<std::size_t>(0.4 * kAudioSampleRate + 0.5));
    EXPECT_TRUE(bank->Find("tune")->loop);
    // An unknown name gives null rather than an empty sound.
    EXPECT_EQ(bank->Samples("nothing"), nullptr);
}

// Positions in the pointers count from 0, so a repeated name is blamed on the later sound,
// /sounds/1/name. A misspelt choice is answered with the allowed ones, which is why "hum" has to
// bring up "sine". A missing name is reported at the place where it should stand.
TEST_F(SoundBanks, ABadRecipeIsRefusedNamingTheSpot) {
    struct Case {
        const char* sounds;    // the "sounds" list
        const char* pointer;   // where the message points
        const char* says;      // part of the message
    } cases[] = {
        {R"([{"name": "a", "layers": [{"wave": "hum"}]}])", "/sounds/0/layers/0/wave", "sine"},
        {R"([{"name": "a", "layers": [{"notes": "C5 X5"}]}])", "/sounds/0/layers/0/notes", "\"X5\" is not a note"},
        {R"([{"name": "a", "layers": [{"duration": 0}]}])", "/sounds/0/layers/0/duration", "lasts"},
        {R"([{"name": "a", "layers": [{"freq": [0, 440]}]}])", "/sounds/0/layers/0/freq", "Hz"},
        {R"([{"name": "a", "layers": [{"duration": 1e5}]}])", "/sounds/0/layers/0/duration", "lasts"},
        {R"([{"name": "a", "layers": []}])", "/sounds/0/layers", "at least one layer"},
        {R"([{"name": "a", "layers": [{}]}, {"name": "a", "layers": [{}]}])", "/sounds/1/name", "second sound"},
        {R"([{"name": "a", "group": "speech", "layers": [{}]}])", "/sounds/0/group", "music, effects, ui"},
        {R"([{"layers": [{}]}])", "/sounds/0/name", "needs a name"},
        {R"([{"name": "a", "layers": [{"volume": -1}]}])", "/sounds/0/layers/0/volume", "volume"},
        {R"([{"name": "a", "layers": [{"pitch": 2}]}])", "/sounds/0/layers/0/pitch", "unknown field"},
    };
    for (const Case& c : cases) {
        // The cases share the name Bank, so whatever is remembered from the one before is dropped
        // before the file changes.
        Resources::Clear();
        Write(std::string(R"({"type": "SoundBank", "sounds": )") + c.sounds + "}");
        try {
            Resources::LoadAsset("Bank");
            ADD_FAILURE() << "accepted " << c.sounds;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.pointer, c.pointer) << c.sounds << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(e.file.find("Bank.json"), std::string::npos);
        }
    }
    // The volumes are checked as well as the sounds; the list is empty here so that nothing else
    // can be at fault.
    Resources::Clear();
    Write(R"({"type": "SoundBank", "volumes": {"music": 2}, "sounds": []})");
    EXPECT_THROW(Resources::LoadAsset("Bank"), ContentError) << "a volume past 1";
}

}  // namespace
