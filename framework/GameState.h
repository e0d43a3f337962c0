#pragma once
// The game's phase, shared by the bus and the configuration asset's guarded copy.
#include <cstdint>

enum class GameState : std::int32_t {
    Boot = 0,  // scene booted, level loaded, main menu showing; play not started
    Game = 1,  // level in play
    Win = 2,   // level ended, won
    Fail = 3,  // level ended, failed
};

// The phase's name ("Boot", "Game", "Win", "Fail"), for logs and test messages.
const char* ToString(GameState state);
