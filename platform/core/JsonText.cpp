#include "platform/core/JsonText.h"

#include <set>
#include <vector>

namespace platform {
namespace {

// Where the parser is, kept from its callback: the key or index of each open container.
struct Spot {
    bool array = false;
    std::size_t index = 0;     // arrays: the index of the next element
    std::string key;           // objects: the last key read
    std::set<std::string> keys;
};

std::string PointerOf(const std::vector<Spot>& stack) {
    std::string p;
    for (const Spot& s : stack) {
        p += '/';
        if (s.array) {
            p += std::to_string(s.index);
            continue;
        }
        for (char c : s.key) {
            if (c == '~') p += "~0";
            else if (c == '/') p += "~1";
            else p += c;
        }
    }
    return p;
}

// Thrown from inside the callback; carries its own message past nlohmann's handlers.
struct Refused {
    std::string what;
};

}  // namespace

nlohmann::json ParseJsonText(const std::string& text, JsonLimits limits) {
    using Event = nlohmann::json::parse_event_t;
    std::vector<Spot> stack;
    auto elementDone = [&stack] {
        if (!stack.empty() && stack.back().array) ++stack.back().index;
    };
    auto callback = [&](int depth, Event event, nlohmann::json& parsed) -> bool {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (depth >= limits.maxDepth)
                    throw Refused{"nested deeper than " + std::to_string(limits.maxDepth) + " levels"};
                stack.emplace_back().array = event == Event::array_start;
                break;
            case Event::key: {
                Spot& s = stack.back();
                s.key = parsed.get<std::string>();
                if (limits.rejectDuplicateKeys && !s.keys.insert(s.key).second)
                    throw Refused{"the key \"" + s.key + "\" is given twice"};
                break;
            }
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                elementDone();
                break;
            case Event::value:
                elementDone();
                break;
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, callback);
    } catch (const Refused& r) {
        throw JsonTextError(PointerOf(stack), r.what);
    } catch (const nlohmann::json::out_of_range& e) {
        // The lexer's number overflow (1e400): the value at the current spot.
        throw JsonTextError(PointerOf(stack), std::string("a number out of range: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        // nlohmann names the line and column of a syntax fault.
        throw JsonTextError("", std::string("not valid JSON: ") + e.what());
    }
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > maxChars) s = s.substr(0, maxChars) + "...";
    return s;
}

}  // namespace platform
