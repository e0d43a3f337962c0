/*
 * The four physics callbacks share one pattern: compare the other object's tag with compareTag,
 * then invoke the list in collisionEvents for that moment. Nothing is remembered between contacts,
 * so an exit is relayed on its own tag test, whether or not the matching entry was.
 */
#include "level_behaviours/CollisionTrigger.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"

namespace Code::Utils {

void CollisionTrigger::OnCollisionEnter(const platform::Collision& collision) {
    if (collision.gameObject().CompareTag(compareTag)) collisionEvents.collisionEnter.Invoke();
}

void CollisionTrigger::OnCollisionExit(const platform::Collision& collision) {
    if (collision.gameObject().CompareTag(compareTag)) collisionEvents.collisionExit.Invoke();
}

void CollisionTrigger::OnTriggerEnter(platform::Collider& other) {
    // Returning first keeps the log line, like the event, to parties that match.
    if (!other.gameObject().CompareTag(compareTag)) return;
    platform::Log::Info("Trigger");
    collisionEvents.triggerEnter.Invoke();
}

void CollisionTrigger::OnTriggerExit(platform::Collider& other) {
    if (other.gameObject().CompareTag(compareTag)) collisionEvents.triggerExit.Invoke();
}

void CollisionTrigger::Reflect(platform::TypeBuilder<CollisionTrigger>& t) {
    t.Field("compareTag", &CollisionTrigger::compareTag).Field("collisionEvents", &CollisionTrigger::collisionEvents);
}

}  // namespace Code::Utils
