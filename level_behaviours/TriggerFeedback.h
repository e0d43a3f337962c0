#pragma once
// Plays the "trigger" feedback of the MirelFeel on its own object for every collider that enters
// its trigger volume, whatever its tag.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class MirelFeel;

class TriggerFeedback : public platform::Component {
public:
    // Takes the MirelFeel of its own object (the template provides one).
    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<TriggerFeedback>& t);

private:
    platform::Ref<MirelFeel> mirelFeel;
};

}  // namespace Code::Utils
