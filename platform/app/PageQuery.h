#pragma once
// The browser build's command line: the page's URL parameters (`?level=3&autoplay`) turned into
// the options they name, for the same parser as the command line. Only options a link may safely
// carry are taken; a script is a file inside the assets folder, never a path of the link's choosing.
//   level=N  attempts=K  seed=N  script=scripts/File.json  autoplay  trace
// A flag may be written bare or `=1`/`=true`; `=0`/`=false` leaves it off.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PageQueryResult {
    std::vector<std::string> args;  // command-line arguments for ParseCommandLine
    std::string error;              // empty when every parameter was understood
};

// `query` is the URL's search part, with or without its leading '?'.
PageQueryResult ArgumentsFromPageQuery(std::string_view query, const std::string& assetsFolder);

}  // namespace platform
