#pragma once
#include <glm/vec2.hpp>

#include <memory>

namespace ash {

class Image;

enum class TextureFormat : unsigned char { Rgba8, R8 };

struct TextureSettings {
    bool linear = true;   ///< bilinear filtering; false: nearest
    bool repeat = false;  ///< wrap; false: clamp to edge
    bool mipmaps = false;
};

/// A 2D GPU texture (RAII; move-only). Needs the current GL context for its whole life.
class Texture2D {
public:
    /// `pixels` (may be nullptr: contents undefined) holds width * height texels, rows tightly packed, row 0
    /// at texture coordinate v = 0.
    Texture2D(int width, int height, TextureFormat format, const void* pixels, TextureSettings settings = {});
    ~Texture2D();
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(Texture2D&& other) noexcept;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    /// An RGBA texture of the image (top row at v = 0).
    static std::shared_ptr<Texture2D> FromImage(const Image& image, TextureSettings settings = {});

    /// Replaces a rectangle of texels (tightly packed rows).
    void Update(int x, int y, int width, int height, const void* pixels);

    unsigned Id() const { return _id; }
    glm::ivec2 Size() const { return {_width, _height}; }
    TextureFormat Format() const { return _format; }

private:
    unsigned _id = 0;
    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::Rgba8;
    bool _mipmaps = false;
};

}  // namespace ash
