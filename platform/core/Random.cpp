#include "platform/core/Random.h"

namespace platform {

uint64_t UniformBelow(std::mt19937& engine, uint64_t bound) {
    if (bound <= 1) return 0;
    const bool wide = bound > 0xffffffffull;
    auto draw = [&]() -> uint64_t {
        uint64_t r = engine();
        return wide ? (r << 32) | engine() : r;
    };
    // Rejection keeps it exactly uniform: draws below `floor` would favour the low remainders.
    const uint64_t range = wide ? 0 : 1ull << 32;  // the draw's span (2^64 wraps to 0)
    const uint64_t floor = (range - bound) % bound;
    uint64_t r;
    do r = draw();
    while (r < floor);
    return r % bound;
}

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
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(UniformBelow(Engine(), span)));
}

}  // namespace platform
