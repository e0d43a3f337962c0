/*
 * Maps a phase to its fixed name, or to "?" for a value outside the enumeration.
 */
#include "framework/GameState.h"

const char* ToString(GameState state) {
    switch (state) {
        case GameState::Boot: return "Boot";
        case GameState::Game: return "Game";
        case GameState::Win: return "Win";
        case GameState::Fail: return "Fail";
    }
    return "?";
}
