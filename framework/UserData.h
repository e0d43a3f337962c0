#pragma once
// The player's saved record: the zero-based number of the current level, and the player's sound
// and haptics switches.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Registry.h"

namespace Mirel {

// The save store key the record lives under; the game keeps nothing else there.
inline constexpr const char* kUserDataKey = "UserData";

struct UserData {
    std::int32_t levelNo = 0;  // only grows, one per next-level choice; screens show levelNo + 1
    bool sound = true;         // the menu's sound switch
    bool haptics = true;       // the menu's haptics switch

    // A record for a first run: level number 0.
    static UserData Defaults();

    static void Reflect(platform::TypeBuilder<UserData>& t);
    bool operator==(const UserData&) const = default;
};

// {"levelNo": N, "sound": true, "haptics": true}.
void to_json(nlohmann::json& j, const UserData& data);
// Reads {"levelNo": N, ...}; std::invalid_argument unless N is a whole number in 0..2147483647
// (anything else is a damaged record, never silently fixed up). The switches are optional: a
// record from before they existed, or one whose switch is not true or false, keeps its level
// and gets the switch on.
void from_json(const nlohmann::json& j, UserData& data);

}  // namespace Mirel
