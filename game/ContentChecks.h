#pragma once
// Content faults only the game knows about, found in the data files before play: the level list
// (empty, a loop level outside it, a missing template), a level without a ground to walk on, and
// a carrier with fewer places than a level can fill, a sound asked for by a name the sound bank
// doesn't have. Each message names the file and the spot.
#include <string>
#include <vector>

namespace game {

std::vector<std::string> CheckGameContent();

}  // namespace game
