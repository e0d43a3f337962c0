#include "GameRun.h"

#include <fstream>

namespace testing_support {

nlohmann::json GameRun::SavedRecord() const {
    std::ifstream in(std::filesystem::path(options.saveDir) / "save.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in);
}

}  // namespace testing_support
