#pragma once
// A new, empty folder of its own under the system's temporary folder for one test's files.
// Unique among test processes running at once, also where every process has the same id (the
// test programs under node all run as pid 42), so ctest -j never has two tests share one.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bt_test {

// `prefix` starts the folder's name ('/' in it, as in parameterised test names, becomes '_').
inline std::filesystem::path FreshTempFolder(std::string prefix) {
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder like " + pattern);
    return pattern;
}

}  // namespace bt_test
