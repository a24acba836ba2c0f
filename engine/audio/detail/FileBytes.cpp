/*
 * Loads a file in one read, opening it at the end to learn its size.
 */
#include "engine/audio/detail/FileBytes.h"

#include <fstream>

namespace ash::detail {

std::optional<std::vector<std::byte>> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which must not become a huge vector size.
    if (size < 0) return std::nullopt;
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

}  // namespace ash::detail
