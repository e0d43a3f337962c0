#pragma once
// The carrier that trails the player with the carried balls; the rest of the game reaches it as
// Transporter::Instance(). Every ball hung on the rope is paid for with its newest carried ball;
// pickups fill free places; obstacles and enemy balls knock the oldest balls off, and having to
// give up at least as many as it holds ends the level as lost.
#include <optional>
#include <vector>

#include "carrier/CallbackSlot.h"
#include "carrier/Collectable.h"
#include "framework/DataBehaviour.h"
#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace platform {
class FeedbackPlayer;
}

namespace Code {

class Ball;
class PlayerController;

// Why a level was lost, for the end screen: the carrier was already empty when the last knock
// came, a wall took the last balls, or enemy balls did.
enum class LossCause { None, OutOfBalloons, Obstacle, EnemyBalls };

class Transporter : public Mirel::DataBehaviour<Transporter> {
public:
    static constexpr int kStartBalls = 5;    // every level starts with this many carried balls

    CallbackSlot<> onCollect;                // a ball has been added
    CallbackSlot<Collectable&> onSpendBall;  // a ball has been spent (the one spent)
    CallbackSlot<> onBallCountUpdate;        // the number of carried balls may have changed
    CallbackSlot<> onLoseBall;               // balls have been knocked off

    platform::Ref<platform::Transform> target;          // what the carrier follows (the character)
    std::vector<platform::Ref<platform::Transform>> childs;  // own transform and descendants, from Setup
    std::vector<platform::Vector3> localPositions;      // free places, carrier-local; taken from the front
    platform::Vector3 followOffset;                     // added to the followed position
    std::vector<platform::Ref<Collectable>> currenBalls;  // the carried balls, oldest first
    LossCause lossCause = LossCause::None;  // set just before the losing end is raised
    platform::Ref<platform::FeedbackPlayer> collectFeedBack;   // played when a ball is added
    platform::Ref<platform::FeedbackPlayer> spendFeedBack;     // played when a ball is spent
    platform::Ref<platform::FeedbackPlayer> loseBallFeedback;  // played when balls are knocked off

    // Takes `c` into the carried list (newest) and announces it.
    void Collect(Collectable& c);
    // Creates a pickup at the carrier and takes it in at once (five at the start of a level).
    void AddBall();
    // Removes and returns the newest carried ball, giving its place back; nullptr when empty.
    // Carried balls destroyed meanwhile by anything else are dropped first, here and in LoseBall.
    Collectable* SpendBall();
    // Knocks the `count` oldest balls off; when that is all of them (or more), knocks every ball
    // off and ends the level as lost. `by` says what knocked them (a wall unless told otherwise).
    void LoseBall(int count, LossCause by = LossCause::Obstacle);
    // Takes the first free place. With no place left: nothing, and a warning in the log (the
    // pickup asking for it is refused and stays loose).
    std::optional<platform::Vector3> GetLocalPosition();
    // Gives a place back (at the end of the free list).
    void AddLocalPosition(platform::Vector3 pos);
    // Fills childs and localPositions from the carrier's hierarchy (own transform first, then
    // descendants depth first). For authoring; nothing calls it in play.
    void Setup();

    // An empty list, and the subscription to the player's onSpawnBall (the player must exist).
    void Awake() override;
    // Five start balls, then the count announced 0.1 s later.
    void Start() override;
    // Follows the target: its depth exactly, 20 % of the way to its height, own side kept.
    void LateUpdate() override;
    // Leaves the player's onSpawnBall when the carrier goes first.
    void OnDestroy() override;

    static void Reflect(platform::TypeBuilder<Transporter>& t);

private:
    void SpawnBall(Ball& ball);
    void KnockOff(Collectable& c);
    void GivePlaceBack(Collectable& c);
    void DropGone();  // forgets carried balls whose objects were destroyed elsewhere

    platform::Ref<PlayerController> player_;  // whose onSpawnBall this carrier pays for
    std::vector<platform::Ref<Collectable>> knocking_;  // LoseBall's balls going, its room kept
};

}  // namespace Code
