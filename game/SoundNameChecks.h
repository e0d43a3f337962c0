#pragma once
// Every sound the content or the game's code asks for by name is in the sound bank: a misspelt
// name would only be a warning in the middle of play. Each message names the file and the spot.
#include <string>
#include <vector>

namespace game {

// `bank` is the sound bank asset the scene's GameSounds plays from.
std::vector<std::string> CheckSoundNames(const std::string& bank = "audio/Sounds");

}  // namespace game
