#include "utils/Extensions.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/core/Random.h"

namespace Mirel::Utils {

int Extensions::RemapInt(int from, int fromMin, int fromMax, int toMin, int toMax) {
    if (fromMax == fromMin) throw std::invalid_argument("Extensions::Remap: fromMin and fromMax are equal");
    // Quotient first, truncated: the integer form steps from toMin straight to toMax. Worked in
    // 64 bits and held at the int range, so large inputs never wrap round to the other sign.
    const std::int64_t q = (std::int64_t{from} - fromMin) / (std::int64_t{fromMax} - fromMin);
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(q, std::int64_t{toMax} - toMin, &scaled))
        return (q > 0) == (toMax > toMin) ? INT_MAX : INT_MIN;
    return static_cast<int>(std::clamp<std::int64_t>(toMin + scaled, INT_MIN, INT_MAX));
}

std::string Extensions::ToOrdinal(int value) {
    // C++'s % truncates toward zero, so negative values keep negative remainders and fall to "th".
    const int r = value % 100;
    if (r >= 11 && r <= 13) return "th";
    switch (r % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

bool Extensions::Approximately(platform::Quaternion quatA, platform::Quaternion value, float acceptableRange) {
    const float d = quatA.x * value.x + quatA.y * value.y + quatA.z * value.z + quatA.w * value.w;
    return 1.0f - std::fabs(d) < acceptableRange;
}

int Extensions::WithRandomSign(int value, float negativeProbability) {
    return platform::Random::value() < negativeProbability ? -value : value;
}

std::size_t Extensions::RandomIndex(std::size_t count) {
    if (count == 0) throw std::out_of_range("Extensions::RandomElement: the collection is empty");
    return static_cast<std::size_t>(platform::UniformBelow(Rand(), count));
}

std::mt19937& Extensions::Rand() {
    static std::mt19937 rand{static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count())};
    return rand;
}

}  // namespace Mirel::Utils
