/*
 * Turns a text layout into textured quads, one per visible glyph, and hands them to the quad batch
 * along with the glyph atlas. Glyphs enter the atlas on demand while quads are being built, so a
 * build can find it full, or find at its end that it grew. Drawing handles the first by clearing
 * the atlas and trying once more, and the build handles the second by starting over.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"

#include <glm/common.hpp>

#include <cmath>

namespace ash {

TextRenderer::TextRenderer(GpuDevice& device, const FontSet& fonts) : _fonts(fonts), _atlas(fonts), _quads(device) {}

bool TextRenderer::BuildQuads(const TextLayoutResult& layout, glm::vec2 origin) {
    _scratch.clear();
    // Taken before any lookup, to detect growth afterwards. A glyph at x = 64 has u = 0.25 in an
    // atlas 256 wide but 0.125 in one 512 wide, so quads from before the growth cannot be kept.
    const glm::vec2 atlasSize(_atlas.Size());
    for (const PlacedGlyph& g : layout.glyphs) {
        // The atlas is keyed by whole pixel sizes: a glyph of size 15.6 is looked up at 16, while
        // its pen position stays as laid out.
        const GlyphAtlas::Entry* e = _atlas.Find(g.codepoint, int(std::lround(g.size)), g.bold);
        if (!e) return false;
        // A glyph without width needs no quad; the pens of its neighbours already come from the
        // layout.
        if (e->size.x == 0) continue;
        // Whole-pixel pens keep glyph edges crisp.
        const glm::vec2 pen = glm::round(origin + g.pen);
        Quad q;
        q.min = pen + glm::vec2(e->offset);
        q.max = q.min + glm::vec2(e->size);
        q.uvMin = glm::vec2(e->position) / atlasSize;
        q.uvMax = glm::vec2(e->position + e->size) / atlasSize;
        q.color = g.color;
        _scratch.push_back(q);
    }
    // The atlas may have grown while glyphs were added: texture coordinates must use the final size.
    if (glm::vec2(_atlas.Size()) != atlasSize) return BuildQuads(layout, origin);
    return true;
}

void TextRenderer::Draw(const OverlayTarget& target, const TextLayoutResult& layout, glm::vec2 origin) {
    if (!BuildQuads(layout, origin)) {
        ASH_LOG_WARN("render", "glyph atlas full; starting it afresh");
        _atlas.Clear();
        // The failed pass left a partial quad list, which this one clears first. A second failure
        // draws nothing, rather than part of the text.
        if (!BuildQuads(layout, origin)) {
            ASH_LOG_ERROR("render", "text of {} glyphs does not fit an empty glyph atlas", layout.glyphs.size());
            return;
        }
    }
    _quads.Draw(target, _scratch, _atlas.Texture(), QuadTexture::Coverage);
}

TextLayoutResult TextRenderer::DrawText(const OverlayTarget& target, std::string_view richText, const TextStyle& style,
                                        const TextLayoutSettings& settings, glm::vec2 origin) {
    // The layout is returned even when drawing fails.
    TextLayoutResult layout = LayoutRichText(richText, style, settings, _fonts);
    Draw(target, layout, origin);
    return layout;
}

}  // namespace ash
