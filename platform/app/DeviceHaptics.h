#pragma once
// The device's vibrator behind Haptics: SDL's haptic rumble (a phone's vibrator on Android, a
// rumble device or game controller on desktop) or, in the web build, the browser's vibration.
// Where there is none, pulses do nothing.
namespace platform {

class DeviceHaptics {
public:
    DeviceHaptics() = default;
    ~DeviceHaptics() { Close(); }
    DeviceHaptics(const DeviceHaptics&) = delete;
    DeviceHaptics& operator=(const DeviceHaptics&) = delete;

    // Finds a vibrator and hands it to Haptics; false when there is none (pulses stay silent).
    bool Open();
    void Close();

private:
    void Pulse(float seconds);

    void* haptic_ = nullptr;      // SDL_Haptic
    void* controller_ = nullptr;  // SDL_GameController
    bool open_ = false;
};

}  // namespace platform
