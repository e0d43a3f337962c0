#pragma once
// An empty placeholder class of the game's own code.
namespace Code {

class Tools {};

}  // namespace Code
