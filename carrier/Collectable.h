#pragma once
// A ball pickup: loose in the level (trigger collider on, no rigid body) until a thrown ball
// touches it, then carried by the Transporter in one of its free places.
#include <optional>
#include <utility>

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class Collider;
class FeedbackPlayer;
}  // namespace platform

namespace Code {

class Collectable : public platform::Component {
public:
    platform::Ref<platform::FeedbackPlayer> collectFeedback;  // played when a thrown ball picks it up

    // Moves this pickup into a free place of the carrier and counts it as carried at once.
    // Quick: it snaps there (the start balls). Slow: it flies there over about half a second.
    // Returns false, leaving the pickup loose and uncounted, when the carrier has no free place;
    // false too, doing nothing, when it is already carried.
    bool GoToTransporter(bool isQuick);

    // The carrier's place this pickup holds (or is still flying to); nothing while loose.
    const std::optional<platform::Vector3>& place() const { return place_; }
    // Gives up the place: the carrier took it back (spent or knocked off).
    std::optional<platform::Vector3> TakePlace() { return std::exchange(place_, std::nullopt); }

    // A collider tagged "Ball" entering the pickup collects it.
    void OnTriggerEnter(platform::Collider& other) override;
    // A ball knocked off the carrier is given a body: room for it on the object.
    void WarmPools(platform::Scene&) override;

    static void Reflect(platform::TypeBuilder<Collectable>& t);

private:
    std::optional<platform::Vector3> place_;
    bool collected_ = false;  // once carried, a pickup is never collected again
};

}  // namespace Code
