#pragma once
// A ball pickup: loose in the level (trigger collider on, no rigid body) until a thrown ball
// touches it, then carried by the Transporter in one of its free places.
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
    // Returns false, leaving the pickup loose and uncounted, when the carrier has no free place.
    bool GoToTransporter(bool isQuick);

    // A collider tagged "Ball" entering the loose pickup collects it (once: a carried pickup's
    // collider is off, and later entries are ignored).
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<Collectable>& t);
};

}  // namespace Code
