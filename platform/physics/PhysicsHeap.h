#pragma once
// What Bullet takes from the heap. Bullet has an allocator of its own (not operator new); the
// physics layer routes it, as the first world is made, through free lists by size: a block
// Bullet frees (a body leaving, a pair's algorithm ending) is handed out again for the next
// request of its size, and only a request no list can meet goes to the heap. Those are counted,
// so the steady-frame checks and the frame benchmark see the simulation's allocations beside
// the game's.
#include <cstdint>

namespace platform {

// Room made before play in the lists: at least `each` free blocks of every size up to `largest` bytes (what
// Bullet's growing lists of pairs, islands and contacts ask for as new bodies join).
void ReservePhysicsHeap(std::size_t largest, int each);

// Room made before play for Bullet's small lists, which every new pair of touching bounds
// makes a few of (a compound's children and its tree walk, the pair's contact records): at
// least `each` free blocks of every size such a list passes through as it grows.
void ReservePhysicsHeapLists(int each);

// Blocks Bullet's requests have taken from the heap since the first physics world was made.
std::uint64_t PhysicsHeapBlocks();

// Called on every block taken from the heap for Bullet (the frame benchmark's allocation
// sites); nullptr for none. Set it before any thread may step a world.
void SetPhysicsHeapWatcher(void (*watcher)());

}  // namespace platform
