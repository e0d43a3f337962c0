/*
 * Looks up the MirelFeel beside it once in Awake, so that OnTriggerEnter can play it without
 * searching again.
 */
#include "level_behaviours/TriggerFeedback.h"

#include "level_behaviours/MirelFeel.h"
#include "platform/scene/SceneObject.h"

namespace Code::Utils {

void TriggerFeedback::Awake() { mirelFeel = GetComponent<MirelFeel>(); }

void TriggerFeedback::OnTriggerEnter(platform::Collider&) { mirelFeel->Play("trigger"); }

void TriggerFeedback::Reflect(platform::TypeBuilder<TriggerFeedback>&) {}

}  // namespace Code::Utils
