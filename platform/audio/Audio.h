#pragma once
// The game's sound: one mixer, fed by name from the sound bank, heard through SDL's audio device
// or written to a WAV file (--audio-out). Without either (headless runs) sounds are not mixed at
// all. Main thread only; the device's callback is the one other thread that touches the mixer,
// always under SDL's audio lock.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"

namespace platform {

class SoundBank;

class Audio {
public:
    using VoiceId = Mixer::VoiceId;
    enum class Output { None, Device, File };

    static Audio& Main();

    // Opens the sound device. Without one the game plays silent and says so once (a warning).
    bool OpenDevice();
    // Writes the mix to a 16-bit mono WAV file instead; false with `error` set when it can't.
    bool OpenFile(const std::filesystem::path& path, std::string& error);
    // Stops the output: the device closes, the file gets its sizes. False when the file could
    // not be written whole.
    bool Close();
    Output output() const { return output_; }

    // File output: mixes the next `seconds` of sound into the file (the frame loop calls it with
    // each frame's real-time length). The device pulls its sound by itself.
    void Advance(double seconds);
    std::uint64_t samplesWritten() const { return wav_.samplesWritten(); }

    // The sounds to play by name; its volumes set the groups'. Null: no sounds.
    void UseBank(const SoundBank* bank);
    const SoundBank* bank() const { return bank_; }

    // Starts the named sound (looping if the bank says so) at `gain` times its volume; 0 when
    // nothing plays (no output, or an unknown name: warned once per name).
    VoiceId Play(std::string_view name, float gain = 1, float pitch = 1);
    // `gain` times the sound's volume, reached over a few milliseconds.
    void SetGain(VoiceId id, float gain);
    void SetPitch(VoiceId id, float pitch);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;

    // The music: starts the named loop unless it is already the one playing (a scene reload
    // doesn't restart it); an empty name stops it.
    void PlayMusic(std::string_view name);

    // The player's sound switch. Muted, the output is silence; sounds still start and run.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

private:
    struct Lock;  // holds SDL's audio lock while the device is open
    static void Callback(void* self, unsigned char* stream, int bytes);

    Mixer mixer_;
    Output output_ = Output::None;
    std::uint32_t device_ = 0;
    WavWriter wav_;
    double fileSeconds_ = 0;
    const SoundBank* bank_ = nullptr;
    bool muted_ = false;
    bool saidSilent_ = false;
    std::string musicName_;
    VoiceId music_ = 0;
    std::string warnedNames_;  // names already warned about, one per line
};

}  // namespace platform
