/*
 * Adds the offset unrotated, so turning the target does not swing the element; without a target it
 * stays put.
 */
#include "platform/ui/WorldAnchor.h"

#include "platform/scene/Transform.h"

namespace platform {

void WorldAnchor::LateUpdate() {
    if (target) transform().setPosition(target->position() + offset);
}

void WorldAnchor::Reflect(TypeBuilder<WorldAnchor>& t) {
    t.Field("target", &WorldAnchor::target).Field("offset", &WorldAnchor::offset);
}

}  // namespace platform
