#include "platform/core/Random.h"

namespace platform {

std::mt19937& Random::Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 can both come out.
    uint32_t bits = Engine()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Engine());
}

}  // namespace platform
