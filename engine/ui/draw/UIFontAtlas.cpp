#include "engine/ui/draw/UIFontAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace ash {

UIFontAtlas::UIFontAtlas(const FontSet& fonts, int initialSize, int maxSize)
    : _fonts(fonts), _atlas(fonts, initialSize, maxSize) {}

UIFontAtlas::~UIFontAtlas() = default;

const GlyphMetrics& UIFontAtlas::Metrics() const { return _fonts; }

bool UIFontAtlas::Find(char32_t codepoint, int size, bool bold, UIGlyph& out) {
    const GlyphAtlas::Entry* entry = _atlas.Find(codepoint, size, bold);
    if (!entry) {
        // Glyphs of texts no longer shown fill the atlas over time; every text still shown is laid out again
        // against the fresh atlas (Generation tells the interface).
        if (_resets++ == 0)
            ASH_LOG_WARN("ui", "glyph atlas full at {}x{} with {} glyphs; starting it afresh", _atlas.Size().x,
                         _atlas.Size().y, _atlas.GlyphCount());
        _atlas.Clear();
        ++_generation;
        entry = _atlas.Find(codepoint, size, bold);
        if (!entry) {
            if (!_reportedTooLarge)
                ASH_LOG_ERROR("ui", "glyph U+{:04X} at {} px does not fit an empty glyph atlas", uint32_t(codepoint),
                              size);
            _reportedTooLarge = true;
            return false;
        }
    }
    out = UIGlyph{entry->position, entry->size, entry->offset};
    return true;
}

}  // namespace ash
