#pragma once
// The string-keyed bag of values that every bus event but the boot event carries.
#include <any>
#include <map>
#include <string>

namespace Mirel {

// The one key the game uses: a bool under it is true when the level was won. Only end raises carry it.
inline constexpr const char* kStateKey = "state";

class DataContainer {
public:
    // Stores the pair and returns this container; std::invalid_argument (container unchanged)
    // when the key is already present.
    DataContainer& Add(const std::string& key, std::any data);
    // The stored value; std::out_of_range when the key is absent.
    const std::any& Get(const std::string& key) const;
    // JSON array of the stored values in key order; values of unknown types show as null.
    std::string ToString() const;

private:
    std::map<std::string, std::any> datas;
};

// The outcome under the state key: std::out_of_range when absent, std::bad_any_cast when not a bool.
bool StateOf(const DataContainer& container);

}  // namespace Mirel
