/*
 * Turns sound names into mixer voices and sends the mix to one output at a time: SDL's device
 * pulls blocks through a callback on its own thread, or the frame loop pushes time into a WAV
 * file. Calls that reach the mixer while a device may be running take SDL's audio lock first.
 * Opening either output closes the earlier one, which also stops its voices, so music has to be
 * started again afterwards. With no output open, a play request returns 0, and the calls that take
 * a voice id ignore that value.
 */
#include "platform/audio/Audio.h"

#include "platform/app/SdlLibrary.h"

#include <cmath>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace platform {

// The device id is taken once, at construction, so the unlock matches the lock. With file output
// or none it stays 0 and nothing is locked, since no other thread mixes then.
struct Audio::Lock {
    explicit Lock(const Audio& a) : device(a.output_ == Output::Device ? a.device_ : 0) {
        if (device) BT_SDL(SDL_LockAudioDevice)(device);
    }
    ~Lock() {
        if (device) BT_SDL(SDL_UnlockAudioDevice)(device);
    }
    SDL_AudioDeviceID device;
};

Audio& Audio::Main() {
    static Audio audio;
    return audio;
}

// SDL counts bytes and the mixer counts samples: a mono block of 1024 floats arrives as 4096
// bytes.
void Audio::Callback(void* self, unsigned char* stream, int bytes) {
    // SDL holds the audio lock around this call.
    static_cast<Audio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

// Each failure leaves its reason in `why` and device_ at 0, so one block below reports them all.
// Paths that fail after the audio subsystem started also quit it, because SDL counts each init and
// Close quits only for an opened device.
bool Audio::OpenDevice() {
    Close();
    std::string why;
    if (!sdl::Open(&why)) {
        why = "SDL: " + why;
    } else if (BT_SDL(SDL_InitSubSystem)(SDL_INIT_AUDIO) != 0) {
        why = BT_SDL(SDL_GetError)();
    } else if (BT_SDL(SDL_GetNumAudioDevices)(0) == 0) {
        // Known to have none (-1 would be "can't tell": then the default device is tried).
        // Not opening spares the player the sound library's own complaints on the console.
        why = std::string(BT_SDL(SDL_GetCurrentAudioDriver)() ? BT_SDL(SDL_GetCurrentAudioDriver)() : "audio") + " lists no output";
        BT_SDL(SDL_QuitSubSystem)(SDL_INIT_AUDIO);
    } else {
        SDL_AudioSpec want{}, have{};
        want.freq = kAudioSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;  // ~23 ms: short enough for a throw to be heard with the finger's lift
        want.callback = &Audio::Callback;
        want.userdata = this;
        // SDL converts to whatever the device takes.
        device_ = BT_SDL(SDL_OpenAudioDevice)(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            why = BT_SDL(SDL_GetError)();
            BT_SDL(SDL_QuitSubSystem)(SDL_INIT_AUDIO);
        }
    }
    if (device_ == 0) {
        if (!saidSilent_) Log::Warning("No sound device (" + why + "): the game plays silent");
        saidSilent_ = true;
        return false;
    }
    output_ = Output::Device;
    // SDL opens devices paused; the callback starts running from here.
    BT_SDL(SDL_PauseAudioDevice)(device_, 0);
    return true;
}

bool Audio::OpenFile(const std::filesystem::path& path, std::string& error) {
    Close();
    if (!wav_.Open(path, kAudioSampleRate, error)) return false;
    output_ = Output::File;
    fileSeconds_ = 0;
    return true;
}

// The device is closed before the mixer is touched, so the callback can no longer run and no lock
// is needed below.
bool Audio::Close() {
    bool ok = true;
    if (output_ == Output::Device) {
        BT_SDL(SDL_CloseAudioDevice)(device_);
        device_ = 0;
        BT_SDL(SDL_QuitSubSystem)(SDL_INIT_AUDIO);
    } else if (output_ == Output::File) {
        ok = wav_.Close();
    }
    output_ = Output::None;
    music_ = 0;
    musicName_.clear();
    mixer_.StopAll();
    std::vector<float> drain(64);
    mixer_.Mix(drain.data(), static_cast<int>(drain.size()));  // let the stopped voices go
    return ok;
}

// Block lengths come from the rounded running total, so rounding errors don't add up over many
// frames. At 44100 samples a second, frames of 1/64 s are 689.0625 samples each: seven blocks of
// 689 are followed by one of 690. The test also turns away NaN.
void Audio::Advance(double seconds) {
    if (output_ != Output::File || !(seconds > 0)) return;
    std::uint64_t before = static_cast<std::uint64_t>(std::llround(fileSeconds_ * kAudioSampleRate));
    fileSeconds_ += seconds;
    std::uint64_t after = static_cast<std::uint64_t>(std::llround(fileSeconds_ * kAudioSampleRate));
    std::vector<float> block(static_cast<std::size_t>(after - before));
    mixer_.Mix(block.data(), static_cast<int>(block.size()));
    wav_.Write(block.data(), block.size());
}

// The bank is kept by pointer, so it must outlive its use here. Null only stops new sounds from
// being found; running voices and group volumes stay as they were.
void Audio::UseBank(const SoundBank* bank) {
    bank_ = bank;
    if (!bank_) return;
    Lock lock(*this);
    mixer_.SetDuckedGroup(static_cast<int>(SoundGroup::Music));
    for (int g = 0; g < kSoundGroupCount; ++g) mixer_.SetGroupVolume(g, bank_->volumes.Of(static_cast<SoundGroup>(g)));
}

// The bank's volume and the caller's gain go to the mixer separately, so a later SetGain scales
// the bank's volume instead of replacing it.
Audio::VoiceId Audio::Play(std::string_view name, float gain, float pitch) {
    if (output_ == Output::None) return 0;
    const SoundDef* def = bank_ ? bank_->Find(name) : nullptr;
    if (!def) {
        std::string line = std::string(name) + "\n";
        if (warnedNames_.find(line) == std::string::npos) {
            warnedNames_ += line;
            Log::Warning("Audio: no sound named \"" + std::string(name) + "\"" + (bank_ ? "" : " (no sound bank in use)"));
        }
        return 0;
    }
    Mixer::Samples samples = bank_->Samples(name);  // made outside the lock: the device never waits on it
    Lock lock(*this);
    return mixer_.Play(std::move(samples), def->volume, static_cast<int>(def->group), def->loop, pitch, gain);
}

// An id whose voice has ended is harmless: the mixer finds no such voice and does nothing.
void Audio::SetGain(VoiceId id, float gain) {
    if (!id) return;
    Lock lock(*this);
    mixer_.SetGain(id, gain);
}

void Audio::SetPitch(VoiceId id, float pitch) {
    if (!id) return;
    Lock lock(*this);
    mixer_.SetPitch(id, pitch);
}

void Audio::Stop(VoiceId id) {
    if (!id) return;
    Lock lock(*this);
    mixer_.Stop(id);
}

void Audio::StopAll() {
    Lock lock(*this);
    mixer_.StopAll();
}

bool Audio::IsPlaying(VoiceId id) const {
    if (!id) return false;
    Lock lock(*this);
    return mixer_.IsPlaying(id);
}

// Takes no lock itself, as the calls it makes lock for themselves. The old loop fades out while
// the new one starts. The name is remembered only if a voice started, so a request made with no
// output can be repeated later.
void Audio::PlayMusic(std::string_view name) {
    if (name == musicName_ && IsPlaying(music_)) return;
    Stop(music_);
    music_ = name.empty() ? 0 : Play(name);
    musicName_ = music_ ? std::string(name) : std::string();
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    Lock lock(*this);
    mixer_.SetMuted(muted);
}

}  // namespace platform
