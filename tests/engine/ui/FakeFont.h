#pragma once
// A font with fixed measurements, so text geometry can be checked to the pixel without font files: every
// character advances half its size (bold: 0.6), lines have ascent 0.8 and descent 0.2 of the size, and each
// glyph is a box 0.5 wide and 0.7 tall standing on the baseline. Atlas places are handed out in order of first
// request; with a capacity, the atlas starts afresh when it is full, as the real one does.
#include "engine/ui/UIFont.h"

#include <glm/vec2.hpp>

#include <cmath>
#include <map>
#include <tuple>

namespace ash::test {

class FakeFont final : public UIFont, public GlyphMetrics {
public:
    const GlyphMetrics& Metrics() const override { return *this; }
    float Advance(char32_t, float size, bool bold) const override { return size * (bold ? 0.6f : 0.5f); }
    float Kerning(char32_t, char32_t, float, bool) const override { return 0.f; }
    LineMetrics Line(float size) const override { return {size * 0.8f, size * 0.2f, 0.f}; }

    bool Find(char32_t codepoint, int size, bool bold, UIGlyph& out) override {
        const Key key{codepoint, size, bold};
        auto it = places.find(key);
        if (it == places.end()) {
            if (capacity > 0 && places.size() >= capacity) {
                places.clear();
                ++generation;
            }
            it = places.emplace(key, glm::ivec2(int(places.size()) * 100, size)).first;
        }
        out.atlasPosition = it->second;
        out.size = {int(std::lround(size * 0.5f)), int(std::lround(size * 0.7f))};
        out.offset = {0, -out.size.y};
        ++finds;
        return true;
    }
    uint64_t Generation() const override { return generation; }

    /// The atlas place of a glyph now, or (-1, -1) when it is not in the atlas.
    glm::ivec2 PlaceOf(char32_t codepoint, int size, bool bold = false) const {
        auto it = places.find(Key{codepoint, size, bold});
        return it == places.end() ? glm::ivec2(-1) : it->second;
    }

    using Key = std::tuple<char32_t, int, bool>;
    std::map<Key, glm::ivec2> places;
    size_t capacity = 0;  // 0: unlimited
    uint64_t generation = 1;
    int finds = 0;
};

}  // namespace ash::test
