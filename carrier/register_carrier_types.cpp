/*
 * Ties the carrier and its pickup to fixed string names in the caller's registry, keeping no
 * state.
 */
#include "carrier/register_carrier_types.h"

#include "carrier/Collectable.h"
#include "carrier/Transporter.h"
#include "platform/scene/Registry.h"

void RegisterCarrierTypes(platform::Registry& registry) {
    registry.AddComponent<Code::Transporter>("Transporter");
    registry.AddComponent<Code::Collectable>("Collectable");
}
