/*
 * Writes a short sound through WavWriter into a temporary folder, reads it back with ReadWav, and
 * checks how both report failure. Floats go in and 16-bit samples are stored, so values are
 * compared within a tolerance but the file size exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/WavFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("bt_wav_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WavFiles, WhatIsWrittenReadsBackAt16Bits) {
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(dir / "a.wav", 22050, error)) << error;
    const float first[] = {0.0f, 0.5f, -0.5f, 1.0f};
    const float second[] = {-1.0f, 3.0f, -7.0f};  // past full scale: clamped
    w.Write(first, 4);
    w.Write(second, 3);
    EXPECT_EQ(w.samplesWritten(), 7u);
    ASSERT_TRUE(w.Close());

    std::optional<WavData> read = ReadWav(dir / "a.wav", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 22050);
    const float want[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f, -1.0f};
    ASSERT_EQ(read->samples.size(), 7u);
    // 1/16384 is two steps of a 16-bit sample, which leaves room for rounding.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(read->samples[i], want[i], 1.0f / 16384) << i;
    // 44 header bytes and two for each of the 7 samples: 58.
    EXPECT_EQ(fs::file_size(dir / "a.wav"), 44u + 7 * 2);
}

TEST_F(WavFiles, AFolderThatCannotBeWrittenIsReported) {
    WavWriter w;
    std::string error;
    EXPECT_FALSE(w.Open(dir / "missing" / "a.wav", 44100, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(w.isOpen());
}

TEST_F(WavFiles, TheReaderRefusesWhatIsNotA16BitMonoWav) {
    // The last case gives its length, 12, because its zero bytes would end a plain C string early.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "hello, not a sound"},
        {"short", "RIFF"},
        {"no data", std::string("RIFF\x04\0\0\0WAVE", 12)},
    };
    for (const Case& c : cases) {
        // The unnamed stream closes the file at the end of this statement, before ReadWav opens
        // it.
        std::ofstream(dir / "x.wav", std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(ReadWav(dir / "x.wav", error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
