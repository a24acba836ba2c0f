#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ash {

class FontSet;
class Texture2D;

/// Glyph bitmaps packed on demand into one 8-bit coverage texture. The CPU copy grows (up to maxSize
/// square) as glyphs are added; the texture follows on the next Texture() call.
class GlyphAtlas {
public:
    struct Entry {
        glm::ivec2 position{0};  ///< top-left texel in the atlas
        glm::ivec2 size{0};      ///< 0 for glyphs with no pixels (spaces)
        glm::ivec2 offset{0};    ///< from the pen to the bitmap's top-left, y down
    };

    /// The font set must outlive the atlas.
    explicit GlyphAtlas(const FontSet& fonts, int initialSize = 512, int maxSize = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph at a whole-pixel size, rasterised and packed on first use. nullptr when the atlas is full at
    /// its largest size (Clear it and draw again). The pointer is valid until the next Find or Clear.
    const Entry* Find(char32_t codepoint, int size, bool bold);
    /// Forgets every glyph (and shrinks back to the initial size).
    void Clear();

    glm::ivec2 Size() const { return {_width, _height}; }
    size_t GlyphCount() const { return _entries.size(); }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    /// The GPU texture holding every glyph found so far (uploads what changed). Needs the GL context.
    const Texture2D& Texture();

private:
    struct Shelf {
        int y, height, x;
    };
    bool Pack(int w, int h, glm::ivec2& at);
    bool Grow();

    const FontSet& _fonts;
    int _initialSize;
    int _maxSize;
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    std::unordered_map<uint64_t, Entry> _entries;
    std::unique_ptr<Texture2D> _texture;
    bool _dirty = true;
};

}  // namespace ash
