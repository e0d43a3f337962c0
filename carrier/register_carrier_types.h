#pragma once
namespace platform {
class Registry;
}

// Registers the carrier's components with the names data files use.
void RegisterCarrierTypes(platform::Registry& registry);
