/*
 * Holds RGBA8 pixels in one contiguous array and moves them to and from image files through stb.
 * Each pixel takes four bytes, and the buffer length stays width times height times four, which
 * the element access, row swaps and file copies all rely on.
 */
#include "engine/render/Image.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace ash {

// Negative sizes become 0 and give an empty image. Widening to size_t before multiplying keeps
// 40000 by 40000 pixels, 6.4 billion bytes, from overflowing int.
Image::Image(int width, int height, glm::u8vec4 fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _pixels(size_t(_width) * size_t(_height) * 4) {
    for (size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], &fill[0], 4);
}

glm::u8vec4 Image::At(int x, int y) const {
    ASH_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 color) {
    ASH_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height);
    std::memcpy(&_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4], &color[0], 4);
}

void Image::FlipVertically() {
    const size_t stride = size_t(_width) * 4;
    std::vector<uint8_t> row(stride);
    // Halving rounds down, so an odd middle row stays put: height 5 swaps rows 0 and 4, then 1 and
    // 3.
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = Row(y);
        uint8_t* b = Row(_height - 1 - y);
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

bool Image::WritePng(const std::string& path) const {
    if (IsEmpty()) {
        ASH_LOG_ERROR("render", "PNG {}: the image is empty", path);
        return false;
    }
    if (stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) == 0) {
        ASH_LOG_ERROR("render", "PNG {}: cannot write the file", path);
        return false;
    }
    return true;
}

std::optional<Image> Image::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb convert to four channels whatever the file holds, so the copy
    // below can take w * h * 4 bytes.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        ASH_LOG_ERROR("render", "image {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image._pixels.data(), data, image._pixels.size());
    stbi_image_free(data);
    return image;
}

}  // namespace ash
