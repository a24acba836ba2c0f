/*
 * Checks text layout first with made-up metrics, then the font and atlas code with real font
 * files. The layout tests pass markup through LayoutRichText and read back pen positions, sizes
 * and line counts, which can be worked out by hand because a glyph's width depends only on size
 * and weight. The font tests share one FontSet, built before the first of them and released after
 * the last, and need the expected fonts installed on the machine.
 */
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ash {
namespace {

/// Every glyph half the size wide (bold a quarter wider); ascent 0.8, descent 0.2 of the size.
class MonoMetrics final : public GlyphMetrics {
public:
    // The character is ignored, so ideographs are as wide as Latin letters. At 20 px a glyph
    // advances 10, or 12.5 in bold, values a float holds exactly, so the tests can compare pens
    // without a tolerance.
    float Advance(char32_t, float size, bool bold) const override { return size * (bold ? 0.625f : 0.5f); }
    float Kerning(char32_t, char32_t, float, bool) const override { return 0.f; }
    // Ascent and descent add up to the size: 16 + 4 at 20 px. A line of one size is therefore as
    // tall as that size.
    LineMetrics Line(float size) const override { return {size * 0.8f, size * 0.2f, 0.f}; }
};

// Rebuilds the lines from the placed glyphs, starting a new string whenever the baseline changes.
// This needs glyphs in reading order with one baseline per line. Spaces are absent from the
// expected strings because the layout places no glyph for them.
std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> lines;
    // Baselines in these tests lie below the top of the box and so are positive; -1 makes the
    // first glyph open a line.
    float y = -1.f;
    for (const PlacedGlyph& g : r.glyphs) {
        if (g.pen.y != y) lines.emplace_back(), y = g.pen.y;
        AppendUtf8(lines.back(), g.codepoint);
    }
    return lines;
}

TEST(TextLayout, WrapsAtSpacesThenInsideWordsAndBetweenCjkCharacters) {
    struct Case {
        const char* name;
        const char* text;
        float width;  // glyphs are 10 px wide at size 20
        std::vector<std::string> lines;
    };
    // Spaces count towards the width even though they place no glyph: "abc def" takes 70 of the 75
    // px. In the punctuation row three ideographs would fill the 30 px, but the full stop may not
    // start a line, so the third moves down with it. In the Hangul row "안녕 하세" would fill the 50
    // px exactly, yet the break goes to the space.
    const std::vector<Case> cases{
        {"fits on one line", "abc def", 70.f, {"abcdef"}},
        {"breaks at the last space that fits", "abc def ghi", 75.f, {"abcdef", "ghi"}},
        {"trailing spaces hang past the edge", "abc    def", 30.f, {"abc", "def"}},
        {"a word longer than the box breaks inside", "abcdefgh", 30.f, {"abc", "def", "gh"}},
        {"explicit line break", "ab\ncd", 0.f, {"ab", "cd"}},
        {"ideographs break anywhere", "中文字体测试", 40.f, {"中文字体", "测试"}},
        {"closing punctuation stays with its line", "中文字。体", 30.f, {"中文", "字。体"}},
        {"Hangul words break at spaces", "안녕 하세요", 50.f, {"안녕", "하세요"}},
        {"unbounded width never wraps", "abc def ghi", 0.f, {"abcdefghi"}},
    };
    MonoMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutSettings s;
        // A width of 0 means no limit. Wrapping is left at its default, which these rows need to
        // be on.
        s.box = {c.width, 0.f};
        const TextLayoutResult r = LayoutRichText(c.text, TextStyle{glm::vec4(1.f), 20.f}, s, metrics);
        EXPECT_EQ(Lines(r), c.lines);
        // Checked separately because Lines can only see lines that hold a glyph.
        EXPECT_EQ(r.lineCount, int(c.lines.size()));
    }
}

TEST(TextLayout, AlignsLinesInTheBox) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        glm::vec2 firstPen;
    };
    // "ab" is 20 px wide and one 20 px line tall (baseline 16 px below its top) in a 100 x 60 box.
    const std::vector<Case> cases{
        {TextAlign::Left, TextVerticalAlign::Top, {0.f, 16.f}},
        {TextAlign::Center, TextVerticalAlign::Middle, {40.f, 36.f}},
        {TextAlign::Right, TextVerticalAlign::Bottom, {80.f, 56.f}},
    };
    MonoMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextLayoutSettings s;
        s.box = {100.f, 60.f};
        s.align = c.align;
        s.verticalAlign = c.vertical;
        const TextLayoutResult r = LayoutRichText("ab", TextStyle{glm::vec4(1.f), 20.f}, s, metrics);
        ASSERT_EQ(r.glyphs.size(), 2u);
        // Centred, the pen starts at (100 - 20) / 2 = 40 and the line top is at (60 - 20) / 2 =
        // 20, which puts the baseline at 20 + 16 = 36. At the bottom the line top is at 40 and the
        // baseline at 56.
        EXPECT_EQ(r.glyphs[0].pen, c.firstPen);
        EXPECT_EQ(r.glyphs[1].pen.x, c.firstPen.x + 10.f);
        EXPECT_FALSE(r.overflow);
    }
}

TEST(TextLayout, StyledRunsKeepTheirSizeColourAndWeight) {
    MonoMetrics metrics;
    const TextLayoutResult r =
        LayoutRichText("a<b>b</b><size=40><color=red>c</color></size>", TextStyle{glm::vec4(1.f), 20.f}, {}, metrics);
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_FALSE(r.glyphs[0].bold);
    EXPECT_TRUE(r.glyphs[1].bold);
    EXPECT_EQ(r.glyphs[2].pen.x, 10.f + 12.5f) << "bold advances are wider";
    EXPECT_EQ(r.glyphs[2].size, 40.f);
    EXPECT_EQ(r.glyphs[2].color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    // The line is as tall as its largest glyph; every glyph sits on one baseline.
    EXPECT_EQ(r.extent.y, 40.f);
    // The 40 px glyph sets the baseline at 40 * 0.8 = 32; the 20 px glyphs move down to it from
    // the 16 they would have alone.
    EXPECT_EQ(r.glyphs[0].pen.y, 32.f);
    EXPECT_EQ(r.glyphs[2].pen.y, 32.f);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 box;
        bool wrap;
        float expectedSize;
        bool overflow;
    };
    const std::vector<Case> cases{
        // 10 glyphs at 0.5 em in 100 px: 20 px; the height (1 em per line) allows 30.
        {"width limits one line", "abcdefghij", {100.f, 30.f}, false, 20.f, false},
        {"height limits", "ab", {1000.f, 25.f}, false, 25.f, false},
        {"capped at the maximum", "a", {1000.f, 1000.f}, false, 64.f, false},
        // Wrapped in two lines of "abcde" at 40 px: 5 * 20 = 100 wide, 80 tall.
        {"wrapping lets it grow", "abcde abcde", {100.f, 80.f}, true, 40.f, false},
        {"too long even at the minimum", "abcdefghijklmnopqrstuvwxyz", {50.f, 10.f}, false, 10.f, true},
    };
    MonoMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutSettings s;
        s.box = c.box;
        // On one line the eleven characters of "abcde abcde" would stop near 18 px in a 100 px
        // box; split in two they reach 40.
        s.wrap = c.wrap;
        s.bestFit = true;
        s.minSize = 10.f;
        s.maxSize = 64.f;
        // The style's 32 px is no upper limit under best fit: rows end at 40 and 64 as well as at
        // 10. The search range comes from minSize and maxSize.
        const TextLayoutResult r = LayoutRichText(c.text, TextStyle{glm::vec4(1.f), 32.f}, s, metrics);
        ASSERT_FALSE(r.glyphs.empty());
        EXPECT_EQ(r.glyphs[0].size, c.expectedSize);
        // When even the minimum is too large, the text is still laid out at that size and flagged:
        // 26 glyphs at 10 px need 130 px of a 50 px box.
        EXPECT_EQ(r.overflow, c.overflow);
    }
}

// Loads the fonts once for the whole suite instead of once per test. The set is shared, so a test
// that needs other settings builds its own.
class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts = std::make_unique<FontSet>(); }
    static void TearDownTestSuite() { fonts.reset(); }
    static std::unique_ptr<FontSet> fonts;
};
std::unique_ptr<FontSet> Fonts::fonts;

TEST_F(Fonts, FallBackToTheFaceThatHasTheCharacter) {
    ASSERT_TRUE(fonts->IsUsable());
    struct Case {
        const char* name;
        char32_t cp;
        bool bold;
        const char* faceFile;  // expected to end the face's path
        bool embolden;
    };
    const std::vector<Case> cases{
        {"Latin", U'A', false, "DejaVuSans.ttf", false},
        {"Cyrillic", U'Ж', false, "DejaVuSans.ttf", false},
        {"Latin bold has a real bold face", U'A', true, "DejaVuSans-Bold.ttf", false},
        {"Chinese", U'中', false, "wqy-microhei.ttc", false},
        {"Korean", U'한', false, "wqy-microhei.ttc", false},
        {"kana", U'か', false, "wqy-microhei.ttc", false},
        {"Chinese bold is emboldened from the regular chain", U'中', true, "wqy-microhei.ttc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GlyphSource s = fonts->Resolve(c.cp, c.bold);
        ASSERT_GE(s.face, 0);
        // Glyph 0 is the missing-glyph box, so any other value shows that the chosen face really
        // has the character.
        EXPECT_NE(s.glyph, 0);
        EXPECT_TRUE(fonts->FacePath(s.face).ends_with(c.faceFile)) << fonts->FacePath(s.face);
        // Emboldening is for characters without a real bold face: 'A' finds one, while the Chinese
        // character falls back to a regular face and is thickened.
        EXPECT_EQ(s.embolden, c.embolden);
        EXPECT_GT(fonts->Rasterize(s, 24.f).width, 0);
    }
    // Nobody has a private-use character: it draws as the first face's missing-glyph box.
    const GlyphSource missing = fonts->Resolve(0xE000, false);
    EXPECT_EQ(missing.glyph, 0);
    EXPECT_TRUE(fonts->FacePath(missing.face).ends_with("DejaVuSans.ttf"));
}

TEST_F(Fonts, MissingFilesAreSkipped) {
    // The load failures below are intended, so logging is silenced; the last line sets it to Info
    // for the tests that follow.
    log::SetLevel(log::Level::Off);
    FontSettings settings;
    // Placed in front, so the test also shows that a failed first file does not stop the later
    // ones from loading.
    settings.regular.insert(settings.regular.begin(), FontFile{"/nonexistent/font.ttf", 0});
    settings.bold = {{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 7}};  // no such face
    const FontSet partial(settings);
    EXPECT_TRUE(partial.IsUsable());
    // Only the two usable regular faces count; the missing file and the bad face index add
    // nothing.
    EXPECT_EQ(partial.FaceCount(), 2u);
    const FontSet none(FontSettings{{{"/nonexistent/a.ttf", 0}}, {}});
    EXPECT_FALSE(none.IsUsable());
    EXPECT_EQ(none.Advance(U'A', 20.f, false), 0.f);
    log::SetLevel(log::Level::Info);
}

TEST_F(Fonts, AtlasGrowsWithoutMovingGlyphsAndReportsWhenFull) {
    GlyphAtlas atlas(*fonts, 64, 128);
    // Copied instead of kept as a pointer, so the comparison further down uses the position from
    // before the atlas grew.
    const GlyphAtlas::Entry first = *atlas.Find(U'W', 40, false);
    EXPECT_EQ(atlas.Find(U' ', 40, false)->size, glm::ivec2(0)) << "a space takes no room";
    const GlyphAtlas::Entry* entry = nullptr;
    char32_t cp = U'A';
    // Null means there is no room left, unlike the zero-sized entry for a space. The loop leaves
    // cp at the first letter that was refused, which is tried again after Clear.
    for (; cp <= U'Z'; ++cp)
        if (!(entry = atlas.Find(cp, 40, false))) break;
    EXPECT_EQ(atlas.Size(), glm::ivec2(128, 128));
    EXPECT_EQ(entry, nullptr) << "26 capitals at 40 px cannot fit 128 x 128";
    EXPECT_EQ(atlas.Find(U'W', 40, false)->position, first.position) << "growing keeps texel positions";
    atlas.Clear();
    EXPECT_EQ(atlas.Size(), glm::ivec2(64, 64));
    // The same letter now fits, so its earlier refusal was for lack of room and not because it
    // could not be drawn.
    EXPECT_NE(atlas.Find(cp, 40, false), nullptr);
}

}  // namespace
}  // namespace ash
