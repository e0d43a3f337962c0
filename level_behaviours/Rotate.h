#pragma once
// Spins its object about its own axes every rendered frame (so a turn per second follows the
// frame's delta time, not the physics step).
#include "level_behaviours/TimedMotion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

class Rotate : public platform::Component {
public:
    float speed = 0;
    platform::Vector3 eulerAngles{};  // degrees per second per unit of speed

    // Every frame: turned by eulerAngles times speed times the frame's delta (worked out from the
    // time it has turned; far from play the object waits as it is).
    void Update() override;
    // Dormant, it counts the time it turns, and its object waits as it is.
    Dormancy dormancy() const override { return Dormancy::Dozes; }
    void Doze() override;

    static void Reflect(platform::TypeBuilder<Rotate>& t);

private:
    Code::Utils::TimedTurn turn_;
};
