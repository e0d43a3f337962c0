// A --script file: read and checked, or refused with std::invalid_argument (exit code 2).
#include <cstdint>
#include <stdexcept>

#include "FuzzSupport.h"
#include "platform/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::Scratch() / "script.json";
    fuzzing::WriteFile(file, data, size);
    try {
        platform::Script::Load(file.string());
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
