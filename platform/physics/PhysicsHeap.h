#pragma once
// What Bullet takes from the heap. Bullet has an allocator of its own (not operator new); the
// physics layer routes it through a counter as the first world is made, so the steady-frame
// checks and the frame benchmark can see the simulation's allocations beside the game's.
#include <cstdint>

namespace platform {

// Blocks Bullet has taken since the first physics world was made.
std::uint64_t PhysicsHeapBlocks();

// Called on every block Bullet takes (the frame benchmark's allocation sites); nullptr for none.
// Set it before any thread may step a world.
void SetPhysicsHeapWatcher(void (*watcher)());

}  // namespace platform
