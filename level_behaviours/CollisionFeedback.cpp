/*
 * Turns a collision that passes the tag filter into a Play call on the MirelFeel fetched in Awake.
 */
#include "level_behaviours/CollisionFeedback.h"

#include "level_behaviours/MirelFeel.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"

namespace Code::Utils {

void CollisionFeedback::Awake() { mirelFeel = GetComponent<MirelFeel>(); }

void CollisionFeedback::OnCollisionEnter(const platform::Collision& collision) {
    // An empty compareTag ends the test early, so the other party's tag isn't even compared.
    if (!compareTag.empty() && !collision.gameObject().CompareTag(compareTag)) return;
    mirelFeel->Play("collision");
}

void CollisionFeedback::Reflect(platform::TypeBuilder<CollisionFeedback>& t) {
    t.Field("compareTag", &CollisionFeedback::compareTag);
}

}  // namespace Code::Utils
