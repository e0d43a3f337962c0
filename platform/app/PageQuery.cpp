/*
 * Translates a URL query into command-line arguments, leaving the checking of numbers to the
 * command-line parser. The query is split at '&' and '=' before the pieces are decoded, so an
 * escaped %26 or %3D stays part of a name or value. Names are matched against two fixed lists, one
 * for options with a value and one for flags. The first bad parameter stops the work with an
 * error, and the arguments gathered so far remain in the result.
 */
#include "platform/app/PageQuery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace platform {
namespace {

// %XX escapes and '+' for a space; nothing when an escape is broken.
std::optional<std::string> Decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the string, so "%4" at the end is broken. They are
            // tested before stoi, which would otherwise accept a sign or a space.
            if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
                return std::nullopt;
            // "%2F" reads as 47, which is '/'. The skip below covers the two digits and the loop's
            // ++i covers the '%'.
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// A file under the assets folder: plain names separated by '/', ending in .json.
bool IsAssetsFile(const std::string& path) {
    // Six characters is the least that leaves a name in front of ".json".
    if (path.size() < 6 || path.compare(path.size() - 5, 5, ".json") != 0) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        // An empty part means a leading or doubled '/', so absolute paths fail here, as do steps
        // to the same or the parent folder. The path is already decoded, so "%2e%2e" arrives as
        // "..".
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
        // After the last part `end` is the path's size, so `start` passes it and the loop ends.
        start = end + 1;
    }
    return true;
}

}  // namespace

PageQueryResult ArgumentsFromPageQuery(std::string_view query, const std::string& assetsFolder) {
    static constexpr std::array kValued = {"level", "attempts", "seed", "script"};
    static constexpr std::array kFlags = {"autoplay", "trace"};
    PageQueryResult r;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        // Without a '&', `amp` is npos and substr takes all that is left.
        std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (item.empty()) continue;
        std::size_t eq = item.find('=');
        std::optional<std::string> key = Decode(item.substr(0, eq));
        std::optional<std::string> value = eq == std::string_view::npos ? std::string() : Decode(item.substr(eq + 1));
        if (!key || !value) {
            r.error = "the URL parameter \"" + std::string(item) + "\" has a broken % escape";
            return r;
        }
        const bool valued = std::find(kValued.begin(), kValued.end(), *key) != kValued.end();
        const bool flag = std::find(kFlags.begin(), kFlags.end(), *key) != kFlags.end();
        if (flag) {
            if (*value == "" || *value == "1" || *value == "true") r.args.push_back("--" + *key);
            else if (*value != "0" && *value != "false") {
                r.error = "the URL parameter " + *key + " is on (bare, 1 or true) or off (0 or false)";
                return r;
            }
        } else if (valued) {
            if (*key == "script") {
                if (!IsAssetsFile(*value)) {
                    r.error = "the URL parameter script names a .json file inside the game's assets, like scripts/TapToPlay.json";
                    return r;
                }
                *value = assetsFolder + "/" + *value;
            }
            // Name and value go in as two arguments. The parser takes the second as the value
            // whatever it looks like, so `level=--trace` fails as a number and doesn't switch
            // tracing on.
            r.args.push_back("--" + *key);
            r.args.push_back(*value);
        } else {
            r.error = "unknown URL parameter \"" + *key + "\" (the page takes level, attempts, seed, script, autoplay and trace)";
            return r;
        }
    }
    return r;
}

}  // namespace platform
