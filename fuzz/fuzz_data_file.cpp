// A data file of any kind (template, asset, scene) through the content check that --validate
// and every start run: reading, field decoding, references, nested templates. Bad content may
// only ever come back as a ContentError.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "game/register_game_types.h"
#include "platform/core/Log.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace fs = std::filesystem;

namespace {
// An assets folder whose own files are the game's (linked), plus the file under test.
const fs::path& Assets() {
    static const fs::path root = [] {
        fs::path r = fuzzing::Scratch() / "assets";
        fs::create_directories(r);
        for (const auto& e : fs::directory_iterator(BT_ASSETS_DIR)) {
            std::error_code ec;
            fs::create_symlink(e.path(), r / e.path().filename(), ec);
        }
        return r;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetSink([](const platform::LogEntry&) {});
    RegisterGameTypes(platform::Registry::Global());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteFile(Assets() / "Fuzzed.json", data, size);
    platform::Resources::SetRoot(Assets());
    platform::Scene scratch;
    try {
        platform::CheckDataFile(scratch, "Fuzzed");
    } catch (const platform::ContentError&) {
        // bad content, said so: the expected outcome for most inputs
    }
    return 0;
}
