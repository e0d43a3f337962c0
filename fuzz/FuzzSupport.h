#pragma once
// What the fuzz targets share: a private scratch folder and a file written in it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

// A folder of this process's own under the temp folder, made on first use, gone at exit.
inline const std::filesystem::path& Scratch() {
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("bt_fuzz_" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder dir;
    return dir.path;
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing
