#pragma once
#include <glm/ext/vector_uint4_sized.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ash {

/// CPU RGBA8 pixels, rows top to bottom, no padding.
class Image {
public:
    Image() = default;
    Image(int width, int height, glm::u8vec4 fill = glm::u8vec4(0));

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width == 0 || _height == 0; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& Pixels() { return _pixels; }
    uint8_t* Row(int y) { return _pixels.data() + size_t(y) * size_t(_width) * 4; }

    /// x, y inside the image (asserted).
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);
    void FlipVertically();

    /// Writes a PNG; false (and a logged error naming the path) when the file cannot be written.
    bool WritePng(const std::string& path) const;
    /// Reads PNG, JPEG, TGA or BMP into RGBA8; nullopt (and a logged error) when the file is missing or broken.
    static std::optional<Image> Load(const std::string& path);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace ash
