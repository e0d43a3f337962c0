#pragma once
// Relays contacts with parties tagged `compareTag` to authored event lists, so level templates
// react to contacts without code of their own. The tag test is an exact, case-sensitive
// comparison made for every moment, also when compareTag is empty (then only parties whose tag is
// empty pass; objects are "Untagged" by default). A relayed trigger entry also logs "Trigger".
// Authored calls get their own fixed arguments, not the collision or the collider.
#include <string>

#include "level_behaviours/CollisionEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class CollisionTrigger : public platform::Component {
public:
    std::string compareTag;
    CollisionEvents collisionEvents;

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionExit(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<CollisionTrigger>& t);
};

}  // namespace Code::Utils
