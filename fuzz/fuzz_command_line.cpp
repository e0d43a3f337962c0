// The command line: arguments separated by NUL bytes, parsed into options or one error message.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    platform::ParseResult r = platform::ParseCommandLine(args);
    (void)r;
    return 0;
}
