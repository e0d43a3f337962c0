#pragma once
// Number remapping, ordinal suffixes, random picks, get-or-add of components and a rotation
// closeness test. Stateless apart from the generator behind RandomElement.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/scene/SceneObject.h"

namespace Mirel::Utils {

struct Extensions {
    // Maps `from` linearly from [fromMin, fromMax] onto [toMin, toMax]; never clamps, so values
    // outside the source range land outside the target range and a reversed range flips.
    static float Remap(float from, float fromMin, float fromMax, float toMin, float toMax) {
        const float q = (from - fromMin) / (fromMax - fromMin);
        return toMin + q * (toMax - toMin);
    }
    // Integer form: the quotient is taken first and truncated, so it yields toMin for every
    // `from` below fromMax and toMax at fromMax. Equal source bounds throw std::invalid_argument;
    // a result beyond the int range is held at INT_MIN or INT_MAX.
    // (A template so that mixed int/float calls pick the float form, as they would in the game.)
    template <std::same_as<int> I>
    static int Remap(I from, I fromMin, I fromMax, I toMin, I toMax) {
        return RemapInt(from, fromMin, fromMax, toMin, toMax);
    }
    // The same mapping as the float Remap.
    static float LinearRemap(float value, float valueRangeMin, float valueRangeMax, float newRangeMin,
                             float newRangeMax) {
        return Remap(value, valueRangeMin, valueRangeMax, newRangeMin, newRangeMax);
    }

    // The English ordinal suffix alone ("st", "nd", "rd", "th"); negative values give "th".
    static std::string ToOrdinal(int value);

    // One element drawn uniformly; it stays in the collection. Empty collections throw
    // std::out_of_range.
    template <class T, std::size_t N>
    static T& RandomElement(std::span<T, N> items) {
        return items[RandomIndex(items.size())];
    }
    template <class T, class A>
    static T& RandomElement(std::vector<T, A>& items) { return items[RandomIndex(items.size())]; }
    template <class T, class A>
    static const T& RandomElement(const std::vector<T, A>& items) { return items[RandomIndex(items.size())]; }
    template <class T, std::size_t N>
    static T& RandomElement(std::array<T, N>& items) { return items[RandomIndex(N)]; }
    template <class T, std::size_t N>
    static const T& RandomElement(const std::array<T, N>& items) { return items[RandomIndex(N)]; }
    template <class T, std::size_t N>
    static T& RandomElement(T (&items)[N]) { return items[RandomIndex(N)]; }

    // The object's first T as the engine's lookup finds it, or a new T attached to it.
    template <class T>
    static T& GetOrAddComponent(platform::SceneObject& obj) {
        if (T* existing = obj.GetComponent<T>()) return *existing;
        return *obj.AddComponent<T>();
    }

    // True when 1 - |dot(quatA, value)| < acceptableRange; q and -q count as the same rotation.
    static bool Approximately(platform::Quaternion quatA, platform::Quaternion value, float acceptableRange);

    // -value with probability `negativeProbability` (drawn from the engine's global random
    // source), otherwise value.
    static int WithRandomSign(int value, float negativeProbability);

private:
    static int RemapInt(int from, int fromMin, int fromMax, int toMin, int toMax);
    // An index in [0, count) from Rand; throws std::out_of_range when count is 0.
    static std::size_t RandomIndex(std::size_t count);
    // Seeded once, on first use, from the millisecond tick count; not synchronised.
    static std::mt19937& Rand();
};

}  // namespace Mirel::Utils
