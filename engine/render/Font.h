#pragma once
// TrueType faces with fallback: each character is drawn with the first face of the chain that has it, so a
// Latin/Cyrillic face can be backed by a CJK/Hangul/kana one.
#include "engine/render/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ash {

struct FontFile {
    std::string path;
    /// Face inside a collection (.ttc); 0 for a plain .ttf.
    int faceIndex = 0;
};

struct FontSettings {
    /// Regular faces, first choice first.
    std::vector<FontFile> regular{{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                                  {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0}};
    /// Bold faces. Characters none of them has come from the regular chain, emboldened.
    std::vector<FontFile> bold{{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0}};
};

/// Which face draws a character, and how.
struct GlyphSource {
    int face = -1;  ///< index into the loaded faces; -1: no face loaded at all
    int glyph = 0;  ///< 0 is the face's missing-glyph box
    bool embolden = false;
};

/// 8-bit coverage of one glyph. offset: from the pen (baseline origin) to the bitmap's top-left, y down.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    glm::ivec2 offset{0};
    std::vector<uint8_t> pixels;
};

/// The loaded faces and the fallback chains. Measurements are in pixels for a size given as the em size.
class FontSet final : public GlyphMetrics {
public:
    /// Loads what it can; every missing or unreadable file is logged under "render" and skipped.
    explicit FontSet(const FontSettings& settings = {});
    ~FontSet() override;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// At least one regular face loaded.
    bool IsUsable() const;
    size_t FaceCount() const;
    const std::string& FacePath(int face) const;

    GlyphSource Resolve(char32_t codepoint, bool bold) const;
    GlyphBitmap Rasterize(const GlyphSource& source, float size) const;

    float Advance(char32_t codepoint, float size, bool bold) const override;
    float Kerning(char32_t previous, char32_t next, float size, bool bold) const override;
    /// From the first regular face, so mixed scripts share one baseline and line height.
    LineMetrics Line(float size) const override;

private:
    struct Face;
    static std::unique_ptr<Face> LoadFace(const FontFile& file);
    std::vector<std::unique_ptr<Face>> _faces;
    std::vector<int> _regular;
    std::vector<int> _bold;
    mutable std::unordered_map<uint64_t, GlyphSource> _resolved;
};

}  // namespace ash
