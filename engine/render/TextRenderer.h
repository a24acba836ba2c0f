#pragma once
#include "engine/render/GlyphAtlas.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextLayout.h"

#include <string_view>
#include <vector>

namespace ash {

class FontSet;
class GpuDevice;

/// Draws laid-out text as glyph quads from an on-demand atlas. The font set must outlive it; needs the
/// current GL context.
class TextRenderer {
public:
    TextRenderer(GpuDevice& device, const FontSet& fonts);

    /// Draws a layout with its box's top-left at `origin` (pixels from the target's top-left).
    void Draw(const OverlayTarget& target, const TextLayoutResult& layout, glm::vec2 origin);
    /// Parses rich text, lays it out in `settings` and draws it; returns the layout.
    TextLayoutResult DrawText(const OverlayTarget& target, std::string_view richText, const TextStyle& style,
                              const TextLayoutSettings& settings, glm::vec2 origin);

    const FontSet& Fonts() const { return _fonts; }
    GlyphAtlas& Atlas() { return _atlas; }

private:
    bool BuildQuads(const TextLayoutResult& layout, glm::vec2 origin);

    const FontSet& _fonts;
    GlyphAtlas _atlas;
    QuadBatch _quads;
    std::vector<Quad> _scratch;
};

}  // namespace ash
