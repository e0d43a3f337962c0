#pragma once
namespace platform { class Registry; }

// Registers every engine and game type that data files may name. Call once at start-up.
void RegisterGameTypes(platform::Registry& registry);
