/*
 * Loads TrueType faces through stb_truetype and answers which face draws a character, how wide it
 * is and what its pixels are. Both chains hold indices into one face list, and Resolve walks them
 * to pick a face and glyph. Advance and Kerning call Resolve themselves, while Rasterize expects a
 * source that Resolve returned. Resolved characters are cached, even by const calls, so concurrent
 * use needs outside locking.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace ash {

// One loaded font file. stb_truetype does not copy the font: info points into data, so data must
// stay unchanged and alive for as long as info is used. The vertical metrics are in unscaled font
// units.
struct FontSet::Face {
    std::string path;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

namespace {

/// Extra width of an emboldened glyph, pixels.
int EmboldenWidth(float size) { return std::max(1, int(std::lround(size / 24.f))); }

}  // namespace

std::unique_ptr<FontSet::Face> FontSet::LoadFace(const FontFile& file) {
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        ASH_LOG_ERROR("render", "font {}: cannot open the file", file.path);
        return nullptr;
    }
    auto face = std::make_unique<FontSet::Face>();
    face->path = file.path;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; clamping it to 0 leaves the data empty, which the check after the
    // read rejects.
    face->data.resize(size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(face->data.data()), std::streamsize(face->data.size()));
    if (!in || face->data.empty()) {
        ASH_LOG_ERROR("render", "font {}: cannot read the file", file.path);
        return nullptr;
    }
    const int count = stbtt_GetNumberOfFonts(face->data.data());
    // The index is checked against the count first, so the log can tell a wrong face number from
    // an unusable font.
    if (count <= 0 || file.faceIndex < 0 || file.faceIndex >= count) {
        ASH_LOG_ERROR("render", "font {}: face {} not found ({} faces)", file.path, file.faceIndex, std::max(count, 0));
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), file.faceIndex);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        ASH_LOG_ERROR("render", "font {}: not a usable TrueType face", file.path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return face;
}

FontSet::FontSet(const FontSettings& settings) {
    const auto load = [&](const std::vector<FontFile>& files, std::vector<int>& chain) {
        for (const FontFile& file : files) {
            if (auto face = LoadFace(file)) {
                // The index is taken before the push, so it names the face about to be added. A
                // file that fails to load leaves no gap in the chain.
                chain.push_back(int(_faces.size()));
                _faces.push_back(std::move(face));
            }
        }
    };
    load(settings.regular, _regular);
    load(settings.bold, _bold);
    if (_regular.empty()) ASH_LOG_ERROR("render", "fonts: no regular face could be loaded; text will not show");
}

// Defined here because destroying the unique_ptrs needs the complete Face type.
FontSet::~FontSet() = default;

bool FontSet::IsUsable() const { return !_regular.empty(); }
size_t FontSet::FaceCount() const { return _faces.size(); }
const std::string& FontSet::FacePath(int face) const { return _faces[size_t(face)]->path; }

GlyphSource FontSet::Resolve(char32_t codepoint, bool bold) const {
    // Bold takes the lowest bit, so 'A' (65) is cached under 130 as regular and 131 as bold.
    const uint64_t key = (uint64_t(codepoint) << 1) | (bold ? 1u : 0u);
    if (auto it = _resolved.find(key); it != _resolved.end()) return it->second;
    GlyphSource source;
    if (bold) {
        for (int f : _bold) {
            // Glyph index 0 means the face lacks the character, so the search moves on to the next
            // face.
            if (const int g = stbtt_FindGlyphIndex(&_faces[size_t(f)]->info, int(codepoint))) {
                source = {f, g, false};
                break;
            }
        }
    }
    if (source.face < 0) {
        for (int f : _regular) {
            if (const int g = stbtt_FindGlyphIndex(&_faces[size_t(f)]->info, int(codepoint))) {
                // Reached for bold text only when no bold face has the character, so the bold flag
                // becomes the request to embolden.
                source = {f, g, bold};
                break;
            }
        }
    }
    if (source.face < 0 && !_regular.empty()) source = {_regular.front(), 0, bold};  // the missing-glyph box
    _resolved.emplace(key, source);
    return source;
}

GlyphBitmap FontSet::Rasterize(const GlyphSource& source, float size) const {
    GlyphBitmap bitmap;
    if (source.face < 0) return bitmap;
    const Face& face = *_faces[size_t(source.face)];
    const float scale = face.Scale(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, source.glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Glyphs without ink, such as a space, yield an empty bitmap; their width still comes from
    // Advance.
    if (w <= 0 || h <= 0) return bitmap;
    const int extra = source.embolden ? EmboldenWidth(size) : 0;
    bitmap.width = w + extra;
    bitmap.height = h;
    bitmap.offset = {x0, y0};
    bitmap.pixels.assign(size_t(bitmap.width) * size_t(h), 0);
    // The glyph is drawn w wide with the full bitmap width as stride, leaving the extra columns on
    // the right blank for the smear.
    stbtt_MakeGlyphBitmap(&face.info, bitmap.pixels.data(), w, h, bitmap.width, scale, scale, source.glyph);
    if (extra > 0) {
        // Smear each row to the right: a synthetic bold for faces that have no bold cut.
        for (int y = 0; y < h; ++y) {
            uint8_t* row = &bitmap.pixels[size_t(y) * size_t(bitmap.width)];
            // Going right to left reads only pixels not yet smeared: with extra 1, the row 200, 0,
            // 0 becomes 200, 200, 0. The other direction would drag the 200 to the end of the row.
            for (int x = bitmap.width - 1; x >= 0; --x)
                for (int k = 1; k <= extra && x - k >= 0; ++k) row[x] = std::max(row[x], row[x - k]);
        }
    }
    return bitmap;
}

float FontSet::Advance(char32_t codepoint, float size, bool bold) const {
    const GlyphSource source = Resolve(codepoint, bold);
    if (source.face < 0) return 0.f;
    const Face& face = *_faces[size_t(source.face)];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, source.glyph, &advance, &bearing);
    return float(advance) * face.Scale(size) + (source.embolden ? float(EmboldenWidth(size)) : 0.f);
}

float FontSet::Kerning(char32_t previous, char32_t next, float size, bool bold) const {
    const GlyphSource a = Resolve(previous, bold), b = Resolve(next, bold);
    // Kerning is defined within one font, so a pair drawn from two faces gets none.
    if (a.face < 0 || a.face != b.face) return 0.f;
    const Face& face = *_faces[size_t(a.face)];
    return float(stbtt_GetGlyphKernAdvance(&face.info, a.glyph, b.glyph)) * face.Scale(size);
}

LineMetrics FontSet::Line(float size) const {
    if (_regular.empty()) return {size * 0.8f, size * 0.2f, 0.f};
    const Face& face = *_faces[size_t(_regular.front())];
    const float scale = face.Scale(size);
    // The font's descent is negative below the baseline; it is negated to give a positive
    // distance.
    return {float(face.ascent) * scale, -float(face.descent) * scale, float(face.lineGap) * scale};
}

}  // namespace ash
