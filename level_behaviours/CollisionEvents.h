#pragma once
// The four authored event lists of a CollisionTrigger, one per contact moment.
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

struct CollisionEvents {
    platform::AuthoredEvent collisionEnter;  // a collision began
    platform::AuthoredEvent triggerEnter;    // a collider entered the trigger volume
    platform::AuthoredEvent collisionExit;   // a collision ended
    platform::AuthoredEvent triggerExit;     // a collider left the trigger volume

    static void Reflect(platform::TypeBuilder<CollisionEvents>& t) {
        t.Field("collisionEnter", &CollisionEvents::collisionEnter)
            .Field("triggerEnter", &CollisionEvents::triggerEnter)
            .Field("collisionExit", &CollisionEvents::collisionExit)
            .Field("triggerExit", &CollisionEvents::triggerExit);
    }
};

}  // namespace Code::Utils
