#pragma once
// 16-bit PCM mono WAV files: the writer behind --audio-out (streamed, sizes filled in at Close)
// and a reader for tests and tools.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or replaces) the file; false with `error` set when it can't be written.
    bool Open(const std::filesystem::path& path, int sampleRate, std::string& error);
    // Appends samples (-1..1, clamped).
    void Write(const float* samples, std::size_t count);
    // Fills in the sizes and closes the file; false when a write failed on the way.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t samplesWritten() const { return written_; }

private:
    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    int sampleRate_ = 0;
};

struct WavData {
    int sampleRate = 0;
    std::vector<float> samples;  // mono, -1..1
};

// Reads a 16-bit PCM mono WAV; empty with `error` set for anything else.
std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& error);

}  // namespace platform
