#pragma once
// Plays the "collision" feedback of the MirelFeel on its own object whenever a collision begins,
// with any party when compareTag is empty, else only with parties tagged compareTag.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class MirelFeel;

class CollisionFeedback : public platform::Component {
private:
    platform::Ref<MirelFeel> mirelFeel;

public:
    std::string compareTag;

    // Takes the MirelFeel of its own object (the template provides one).
    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    static void Reflect(platform::TypeBuilder<CollisionFeedback>& t);
};

}  // namespace Code::Utils
