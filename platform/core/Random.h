#pragma once
// The engine's global random source. Seedable so that headless runs repeat exactly.
#include <cstdint>
#include <random>

namespace platform {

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
