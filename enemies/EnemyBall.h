#pragma once
// The ball an enemy throws at the player: reaching the player knocks three carried balls off the
// carrier; meeting one of the player's balls destroys both. Anything else it just bounces off.
#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class FeedbackPlayer;
struct Collision;
}  // namespace platform

namespace Code {

class EnemyBall : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::FeedbackPlayer> playerCollideFeedback;  // played when the ball hits the player

    void OnCollisionEnter(const platform::Collision& collision) override;

    // Enemy balls come from a pool; the feedback is one of its own.
    bool Recyclable() const override { return true; }
    // It is given a body at its launch: room for it on the object.
    void WarmPools(platform::Scene&) override;

    static void Reflect(platform::TypeBuilder<EnemyBall>& t);
};

}  // namespace Code
