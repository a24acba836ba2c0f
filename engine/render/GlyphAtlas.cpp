/*
 * Caches rasterized glyphs in one single-channel image and uploads it on demand. Find rasterizes a
 * missing glyph, packs it onto a shelf, growing the image if needed, and copies its pixels in;
 * Texture then sends pending changes to the GPU, so call it after the Finds whose glyphs are to be
 * drawn. Entries are in texels and survive growth, but coordinates divided by the atlas size do
 * not.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace ash {
namespace {
constexpr int kPadding = 1;  // empty texels around each glyph so bilinear sampling never bleeds
}

// The initializers read _initialSize, _width and _height, so the class must declare those before
// the members that depend on them.
GlyphAtlas::GlyphAtlas(const FontSet& fonts, int initialSize, int maxSize)
    : _fonts(fonts),
      _initialSize(std::max(initialSize, 16)),
      _maxSize(std::max(maxSize, _initialSize)),
      _width(_initialSize),
      _height(_initialSize),
      _pixels(size_t(_width) * size_t(_height), 0) {}

GlyphAtlas::~GlyphAtlas() = default;

// Forgets every glyph and returns to the initial size, so entries obtained earlier no longer
// describe the image.
void GlyphAtlas::Clear() {
    _width = _height = _initialSize;
    _pixels.assign(size_t(_width) * size_t(_height), 0);
    _shelves.clear();
    _entries.clear();
    _dirty = true;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(char32_t codepoint, int size, bool bold) {
    size = std::clamp(size, 1, 1000);
    // The clamp to 1000 keeps the size within the 11 bits between the bold bit and the codepoint,
    // so keys cannot collide.
    const uint64_t key = (uint64_t(codepoint) << 12) | (uint64_t(size) << 1) | (bold ? 1u : 0u);
    if (auto it = _entries.find(key); it != _entries.end()) return &it->second;

    const GlyphBitmap bitmap = _fonts.Rasterize(_fonts.Resolve(codepoint, bold), float(size));
    Entry entry;
    entry.offset = bitmap.offset;
    if (bitmap.width > 0 && bitmap.height > 0) {
        glm::ivec2 at;
        while (!Pack(bitmap.width + 2 * kPadding, bitmap.height + 2 * kPadding, at)) {
            // At the maximum size the glyph is not recorded, so a later Find tries again, for
            // instance after Clear.
            if (!Grow()) return nullptr;
        }
        entry.position = at + kPadding;
        entry.size = {bitmap.width, bitmap.height};
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy(&_pixels[size_t(entry.position.y + y) * size_t(_width) + size_t(entry.position.x)],
                        &bitmap.pixels[size_t(y) * size_t(bitmap.width)], size_t(bitmap.width));
        _dirty = true;
    }
    // Glyphs without pixels are recorded too, which spares rasterizing a space each time.
    return &_entries.emplace(key, entry).first->second;
}

bool GlyphAtlas::Pack(int w, int h, glm::ivec2& at) {
    if (w > _width) return false;
    // The shortest shelf that takes the glyph without wasting more than a third of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        // In whole numbers, shelf height may be at most 1.5 times h: a shelf of 30 takes a glyph
        // of 20 but not one of 19.
        if (shelf.height >= h && shelf.height * 2 <= h * 3 && shelf.x + w <= _width &&
            (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        // Shelves are stacked without gaps, so the bottom of the last one is the first free row.
        const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
        if (top + h > _height) return false;
        _shelves.push_back({top, h, 0});
        best = &_shelves.back();
    }
    at = {best->x, best->y};
    best->x += w;
    return true;
}

bool GlyphAtlas::Grow() {
    if (_width >= _maxSize && _height >= _maxSize) return false;
    // Doubling keeps every packed glyph at its texel position: rows are copied into the wider image.
    const int width = std::min(_width * 2, _maxSize), height = std::min(_height * 2, _maxSize);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
    for (int y = 0; y < _height; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(width)], &_pixels[size_t(y) * size_t(_width)], size_t(_width));
    _pixels = std::move(pixels);
    _width = width;
    _height = height;
    _dirty = true;
    return true;
}

const Texture2D& GlyphAtlas::Texture() {
    // A grown or cleared atlas can differ in size from the texture, which then has to be replaced
    // instead of updated.
    if (!_texture || _texture->Size() != glm::ivec2(_width, _height)) {
        _texture = std::make_unique<Texture2D>(_width, _height, TextureFormat::R8, _pixels.data());
        _dirty = false;
    } else if (_dirty) {
        _texture->Update(0, 0, _width, _height, _pixels.data());
        _dirty = false;
    }
    return *_texture;
}

}  // namespace ash
