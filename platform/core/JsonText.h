#pragma once
// Reading JSON text from outside (data files, the save file, scripts) without trusting it: any
// fault comes back as one JsonTextError that says what and where, never a crash. Bounded
// nesting keeps every later walk over the value (copies, dumps, the loaders) off the edge of
// the stack.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace platform {

struct JsonLimits {
    // Containers inside containers; the deepest data file of the game is far below this.
    int maxDepth = 128;
    // A key given twice in one object: JSON keeps the last silently; authored files refuse it.
    bool rejectDuplicateKeys = false;
};

class JsonTextError : public std::runtime_error {
public:
    JsonTextError(std::string pointer, const std::string& what)
        : std::runtime_error(what), pointer_(std::move(pointer)) {}
    // The JSON pointer of the spot the fault was found at ("" for the whole text).
    const std::string& pointer() const { return pointer_; }

private:
    std::string pointer_;
};

// Parses `text`. Throws JsonTextError on bad syntax, a number too large for a double (1e400),
// nesting deeper than the limit, or (when asked) a duplicate key.
nlohmann::json ParseJsonText(const std::string& text, JsonLimits limits = {});

// The value as JSON text for a message, cut short when long.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 80);

}  // namespace platform
