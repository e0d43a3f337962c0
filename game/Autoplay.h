#pragma once
// The bot behind --autoplay: it plays through the same finger events a person makes (a tap to
// start, a held finger to charge, a lift to throw) and decides from what a player can see: the
// character, the things ahead of it on the screen, whether it has stopped in a base, and the
// ball count. It is a tool for tests and for checking that levels can be won.
#include <optional>
#include <vector>

#include "enemies/Enemy.h"

#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "player/Ball.h"

namespace game {

class Autoplay {
public:
    // Room for the balloons it keeps track of, made before play: a frame of the bot takes
    // nothing from the heap.
    Autoplay() { aimed_.reserve(kAimedRoom); }

    // Runs once per frame, before the frame's input is read.
    void BeforeFrame();

    // How long to hold the finger for a stretch throw that lands about `distance` units ahead of
    // where the character stands now, foreseen from the game's tuning and the hanging ball.
    static double HoldFor(float distance);

private:
    enum class Phase { Idle, Holding, Cooling };
    void Press();
    void Release();
    // The distance to the nearest thing worth a throw ahead of the character, if any.
    std::optional<float> TargetAhead(platform::Vector3 player, int carried) const;
    bool EnemyAhead(platform::Vector3 player) const;

    Phase phase_ = Phase::Idle;
    double phaseEnds_ = 0;
    double lastMenuTap_ = -10;
    float lastZ_ = 0;
    double movedAt_ = 0;
    platform::Ref<Code::Ball> thrown_;  // the ball of the last throw
    double lastStretch_ = -10;          // when the last throw on the lane left the hand
    bool aimedHold_ = false;            // the finger now down charges an aimed throw
    struct Aimed {
        platform::Ref<Code::Enemy> enemy;  // whom the arc was aimed at
        platform::Ref<Code::Ball> ball;    // set when it leaves the hand
        double at;                         // when it leaves the hand
    };
    static constexpr std::size_t kAimedRoom = 32;  // a base's guards and lives, a few times over
    std::vector<Aimed> aimed_;                     // aimed balloons on their way
};

}  // namespace game
