/*
 * Converts the saved record to and from JSON and lists its fields for reflection. Reading is
 * strict about levelNo and lenient about the switches. A bad level throws before the first
 * assignment, so the caller's record is left as it was.
 */
#include "framework/UserData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/JsonText.h"

namespace Mirel {

// The braces set levelNo alone; both switches keep their member initialisers and start on.
UserData UserData::Defaults() { return UserData{0}; }

void UserData::Reflect(platform::TypeBuilder<UserData>& t) {
    t.Field("levelNo", &UserData::levelNo).Field("sound", &UserData::sound).Field("haptics", &UserData::haptics);
}

void to_json(nlohmann::json& j, const UserData& data) {
    j = nlohmann::json{{"levelNo", data.levelNo}, {"sound", data.sound}, {"haptics", data.haptics}};
}

void from_json(const nlohmann::json& j, UserData& data) {
    if (!j.is_object() || !j.contains("levelNo"))
        throw std::invalid_argument("UserData needs {\"levelNo\": N}, found " + platform::JsonExcerpt(j));
    const nlohmann::json& n = j["levelNo"];
    // 3.0 is held as a float, so it is refused too.
    bool whole = n.is_number_integer();
    // Tested at 64 bits, before the narrowing cast: 4294967296 is refused here, where the cast
    // would turn it into level 0.
    bool inRange = whole && (n.is_number_unsigned() ? n.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                                    : n.get<std::int64_t>() >= 0 &&
                                                          n.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!inRange)
        throw std::invalid_argument("UserData levelNo must be a whole number from 0 to 2147483647, found " + platform::JsonExcerpt(n));
    data.levelNo = static_cast<std::int32_t>(n.get<std::int64_t>());
    // A switch is worth less than the level: never let one make the record unreadable.
    auto flag = [&](const char* key) {
        auto it = j.find(key);
        // The end test comes first because the iterator is dereferenced after it.
        return it == j.end() || !it->is_boolean() || it->get<bool>();
    };
    data.sound = flag("sound");
    data.haptics = flag("haptics");
}

}  // namespace Mirel
