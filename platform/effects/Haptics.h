#pragma once
// Haptic pulses. The device layer plugs its vibrator in with SetHandler (Android); without a
// handler, as on desktop, a pulse does nothing.
#include <functional>

namespace platform {

class Haptics {
public:
    using Handler = std::function<void(float seconds)>;

    // Replaces the device's vibrator (null: none). Returns the previous handler.
    static Handler SetHandler(Handler handler);
    // One pulse of `seconds`; ignored without a handler or for a length of 0 or less.
    static void Pulse(float seconds);

private:
    static Handler& Current();
};

}  // namespace platform
