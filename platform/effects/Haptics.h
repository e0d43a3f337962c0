#pragma once
// Haptic pulses. The device layer plugs its vibrator in with SetHandler (SDL's rumble on desktop
// and Android, the browser's vibration in the web build); without a handler a pulse does
// nothing. The player's haptics switch turns every pulse off.
#include <functional>

namespace platform {

class Haptics {
public:
    using Handler = std::function<void(float seconds)>;

    // Replaces the device's vibrator (null: none). Returns the previous handler.
    static Handler SetHandler(Handler handler);
    // One pulse of `seconds`; ignored without a handler, while switched off, or for a length of
    // 0 or less.
    static void Pulse(float seconds);

    // The player's switch (on at start).
    static void SetEnabled(bool enabled);
    static bool enabled();

private:
    static Handler& Current();
};

}  // namespace platform
