/*
 * Writes and reads WAV files byte by byte, lowest byte first whatever the machine. The writer puts
 * down a 44-byte header with a data size of 0, appends samples, and at Close goes back to write
 * the header again with the real size. The reader loads the whole file and walks its chunks until
 * it has a format and then the data.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = v & 0xff;
    p[1] = v >> 8;
}
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff;
}
// The top byte is made unsigned before the shift, since 128 or more shifted by 24 would land in an
// int's sign bit.
std::uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void Header(unsigned char* h, int sampleRate, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes: 88200 bytes of data give 88236.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 1);  // mono
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

constexpr std::uint64_t kMaxSamples = (0xffffffffull - 36) / 2;  // what a RIFF size field can hold

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string& error) {
    // Finishes a file still open from before, while written_ and sampleRate_ still belong to it.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    written_ = 0;
    failed_ = false;
    unsigned char h[44];
    Header(h, sampleRate, 0);
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    sampleRate_ = sampleRate;
    return true;
}

void WavWriter::Write(const float* samples, std::size_t count) {
    if (!file_ || failed_) return;
    // written_ never passes kMaxSamples, so the difference can't wrap; samples beyond the limit
    // are dropped.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxSamples - written_));
    std::vector<unsigned char> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        float v = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends inside 16 bits: 1 becomes 32767 and -1 becomes -32767.
        auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        Put16(&bytes[i * 2], static_cast<std::uint16_t>(s));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    written_ += count;
}

bool WavWriter::Close() {
    // With nothing open this repeats the last file's result, so a second Close, such as the
    // destructor's, does no harm.
    if (!file_) return !failed_;
    unsigned char h[44];
    Header(h, sampleRate_, static_cast<std::uint32_t>(written_ * 2));
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = path.string() + " is not a WAV file";
        return std::nullopt;
    }
    WavData out;
    // Data can't be understood before its format, so a data chunk that comes first is skipped like
    // an unknown one.
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = Get32(&b[at + 4]);
        std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction can't wrap.
        if (size > b.size() - body) size = static_cast<std::uint32_t>(b.size() - body);  // a cut-off file: read what is there
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            if (Get16(&b[body]) != 1 || Get16(&b[body + 2]) != 1 || Get16(&b[body + 14]) != 16) {
                error = path.string() + ": only 16-bit PCM mono is read";
                return std::nullopt;
            }
            out.sampleRate = static_cast<int>(Get32(&b[body + 4]));
            haveFormat = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && haveFormat) {
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<std::int16_t>(Get16(&b[body + i * 2])) / 32768.0f;
            return out;
        }
        // Chunks start on even offsets: a body at 20 with 5 bytes is followed by a pad byte, and
        // the next chunk is at 26.
        at = body + size + (size & 1);
    }
    error = path.string() + ": no sound data";
    return std::nullopt;
}

}  // namespace platform
