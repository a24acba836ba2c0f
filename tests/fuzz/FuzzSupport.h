#pragma once
// What every harness shares: quiet logs (set ASH_FUZZ_LOG=1 to see them when replaying a finding) and a
// private scratch folder for inputs that the code under test reads as files.
#include "engine/core/Log.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace ash::fuzz {

inline void QuietLogs() {
    if (!std::getenv("ASH_FUZZ_LOG")) log::SetLevel(log::Level::Off);
}

/// A folder of this process, removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ash-fuzz-XXXXXX").string();
        std::filesystem::path made = ::mkdtemp(pattern.data());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return made;
    }();
    return path;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// A private copy of the repository's resources, made once; harnesses overwrite the files they fuzz.
inline const std::filesystem::path& CopyOfResources() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path copy = Scratch() / "resources";
        std::filesystem::copy(ASH_FUZZ_RESOURCES, copy, std::filesystem::copy_options::recursive);
        return copy;
    }();
    return root;
}

}  // namespace ash::fuzz
