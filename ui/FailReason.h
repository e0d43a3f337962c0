#pragma once
// Says on the end screen why a level was lost: out of balloons, hit by enemy balls, or crashed
// into a wall. It rewrites the fail group's headline when the level ends lost; an end raised by
// level content for its own reasons (water in a gap, say) gets the plain headline.
#include <string>

#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Text.h"

namespace Code {

class FailReason : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Text> text;
    std::string outOfBalloons = "OUT OF\nBALLOONS";
    std::string enemyBalls = "HIT BY\nENEMY BALLS";
    std::string obstacle = "CRASHED INTO\nA WALL";
    std::string other = "LEVEL\nFAILED";

    static void Reflect(platform::TypeBuilder<FailReason>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EndGame(const Mirel::DataContainer& obj);
};

}  // namespace Code
