#pragma once
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/UIFont.h"

#include <cstdint>

namespace ash {

class FontSet;
class Texture2D;

/// The interface's font over a font set (with its fallback faces for Cyrillic, CJK, Hangul and kana): glyphs
/// are rasterised and packed into one coverage atlas as layout asks for them, on the CPU; the GPU copy
/// follows when the drawing layer asks for Texture(). When the atlas is full at its largest size it starts
/// afresh and bumps Generation(), and the interface lays out once more.
class UIFontAtlas final : public UIFont {
public:
    /// The font set must outlive the atlas. Atlas sizes in texels, square.
    explicit UIFontAtlas(const FontSet& fonts, int initialSize = 512, int maxSize = 2048);
    ~UIFontAtlas() override;
    UIFontAtlas(const UIFontAtlas&) = delete;
    UIFontAtlas& operator=(const UIFontAtlas&) = delete;

    const GlyphMetrics& Metrics() const override;
    bool Find(char32_t codepoint, int size, bool bold, UIGlyph& out) override;
    uint64_t Generation() const override { return _generation; }

    /// The coverage texture holding every glyph found so far (uploads what changed). Needs the GL context;
    /// valid until the next call.
    const Texture2D& Texture() { return _atlas.Texture(); }
    const GlyphAtlas& Atlas() const { return _atlas; }
    /// How often the atlas was full and started afresh.
    uint64_t ResetCount() const { return _resets; }

private:
    const FontSet& _fonts;
    GlyphAtlas _atlas;
    uint64_t _generation = 1;
    uint64_t _resets = 0;
    bool _reportedTooLarge = false;
};

}  // namespace ash
