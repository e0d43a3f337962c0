#pragma once
// The engine's global random source. Seedable so that headless runs repeat exactly.
#include <cstdint>
#include <random>

namespace platform {

// A whole number uniform over [0, bound) drawn from `engine` (0 when bound is 0). Our own rather
// than std::uniform_int_distribution, whose algorithm each standard library picks for itself: a
// seed gives the same game with every compiler, on desktop, phone and browser.
uint64_t UniformBelow(std::mt19937& engine, uint64_t bound);

class Random {
public:
    static void InitState(uint32_t seed);
    static float value();                      // uniform over [0, 1], both ends included
    static float Range(float min, float max);  // uniform over [min, max]
    static int Range(int min, int maxExclusive);  // uniform over [min, max); min when the range is empty

private:
    static std::mt19937& Engine();
};

}  // namespace platform
