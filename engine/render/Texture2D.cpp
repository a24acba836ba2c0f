/*
 * Owns one OpenGL texture name and the size, format and mipmap choice that belong to it. The
 * constructor allocates storage and sets sampling, and later updates reuse the stored format so
 * that their pixel data matches that storage. Both leave the texture bound to GL_TEXTURE_2D on the
 * active unit and the unpack alignment at 1. An id of 0 marks an object that has been moved from
 * and owns nothing.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/Image.h"

#include <epoxy/gl.h>

#include <utility>

namespace ash {
namespace {

// Every format other than R8 takes the RGBA8 branch, so a new TextureFormat value needs its own
// case here.
void Formats(TextureFormat format, GLint& internal, GLenum& external) {
    if (format == TextureFormat::R8) {
        internal = GL_R8;
        external = GL_RED;
    } else {
        internal = GL_RGBA8;
        external = GL_RGBA;
    }
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, const void* pixels, TextureSettings settings)
    : _width(width), _height(height), _format(format), _mipmaps(settings.mipmaps) {
    GLint internal = 0;
    GLenum external = 0;
    Formats(format, internal, external);
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // OpenGL's default alignment of 4 would read a 5-texel R8 row as 8 bytes and skew every row
    // after the first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, external, GL_UNSIGNED_BYTE, pixels);
    const GLint mag = settings.linear ? GL_LINEAR : GL_NEAREST;
    // Only minification can use mipmaps. The filter is always set because OpenGL's default expects
    // a mipmap chain, and a texture lacking one would be incomplete.
    const GLint min = settings.mipmaps ? (settings.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    const GLint wrap = settings.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Without pixels there is nothing to reduce yet; the first Update builds the levels.
    if (_mipmaps && pixels) glGenerateMipmap(GL_TEXTURE_2D);
}

Texture2D::~Texture2D() {
    if (_id) glDeleteTextures(1, &_id);
}

Texture2D::Texture2D(Texture2D&& other) noexcept
    : _id(std::exchange(other._id, 0u)),
      _width(other._width),
      _height(other._height),
      _format(other._format),
      _mipmaps(other._mipmaps) {}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
    if (this != &other) {
        // The old texture must go before its id is overwritten, or it would leak. The
        // self-assignment test keeps this from deleting the very texture being kept.
        if (_id) glDeleteTextures(1, &_id);
        _id = std::exchange(other._id, 0u);
        _width = other._width;
        _height = other._height;
        _format = other._format;
        _mipmaps = other._mipmaps;
    }
    return *this;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& image, TextureSettings settings) {
    // OpenGL copies the texels during construction, so the image may be destroyed afterwards.
    return std::make_shared<Texture2D>(image.Width(), image.Height(), TextureFormat::Rgba8, image.Pixels().data(),
                                       settings);
}

void Texture2D::Update(int x, int y, int width, int height, const void* pixels) {
    GLint internal = 0;
    GLenum external = 0;
    Formats(_format, internal, external);
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, external, GL_UNSIGNED_BYTE, pixels);
    // Rebuilds the whole chain however small the rectangle, so many small updates of a mipmapped
    // texture are costly.
    if (_mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace ash
