/*
 * Checks how interface text is laid out and turned into glyph quads, with a fake font whose glyph
 * sizes are simple fractions of the font size, so expected pixels can be worked out by hand. Most
 * tests add a text under one canvas, set its fields and call a helper that runs the layout and
 * regroups the draw list's vertices into one quad per glyph, measured from the box's top-left
 * corner. Others read the text's own layout result, its layout counter or the font's atlas places.
 * The fixture gives each test a new scene, interface system and font.
 */
#include "bench/common/AllocationCounter.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/FakeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace ash::test {
namespace {

struct GlyphQuad {
    glm::vec2 min;  // pixels from the text box's top-left, y down
    glm::vec2 max;
    glm::vec2 uvMin;  // atlas texels of the quad's top-left
    glm::vec4 color;
};

// A screen at the canvas's reference resolution (canvas units are pixels) and texts whose box's top-left
// corner is pinned to (100, 2000).
class UITextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the screen equal to the reference resolution the canvas scale is 1, so expected
        // sizes can be written directly in pixels. A test that wants another scale calls
        // SetScreenSize again.
        ui.SetScreenSize({1248, 2688});
        ui.SetFont(&font);
        canvasNode = scene.CreateNode("canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvas->referenceResolution = {1248.f, 2688.f};
    }

    // The anchors sit at the canvas's bottom-left corner and the pivot at the box's top-left, so
    // the default box covers x 100 to 300 and y 1900 to 2000. Another box size grows right and
    // down from the same corner.
    UIText* AddText(const std::string& text, float size = 20.f, glm::vec2 box = {200, 100}) {
        Node* n = scene.CreateNode("text", canvasNode);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.f, 0.f};
        rt->pivot = {0.f, 1.f};
        rt->anchoredPosition = {100.f, 2000.f};
        rt->sizeDelta = box;
        auto* t = n->AddComponent<UIText>();
        t->text = text;
        t->fontSize = size;
        return t;
    }

    void ClearCanvas() {
        // Indexing reaches each child only while Destroy leaves the child list alone and
        // FlushDestroyed does the removal. Removing inside the loop would shift the remaining
        // children and skip every second one.
        for (size_t i = 0; i < canvasNode->ChildCount(); ++i) scene.Destroy(canvasNode->Child(i));
        scene.FlushDestroyed();
    }

    /// Lays out and returns every glyph quad of the coverage batches, relative to `text`'s box.
    std::vector<GlyphQuad> Glyphs(const UIText& text) {
        // The layout runs on every call, so a test can change a field and simply ask again.
        ui.Layout(scene);
        const Rect r = text.GetNode().GetComponent<RectTransform>()->WorldRect();
        const float scale = ui.ScaleFactor(*canvas);
        // The corner is rounded so that offsets are measured from a whole pixel at any scale.
        // World y points up, so the top edge is min.y plus the height.
        const glm::vec2 topLeft = glm::round(glm::vec2(r.min.x, r.min.y + r.size.y) * scale);
        std::vector<GlyphQuad> out;
        const UIDrawList& list = ui.DrawList();
        for (const UIDrawList::Batch& b : list.batches) {
            if (!b.coverage) continue;
            EXPECT_EQ(b.texture, UITexture::kGlyphAtlas);
            EXPECT_EQ(b.vertexCount % 6, 0u) << "two triangles per glyph";
            // The expectation above does not stop the test, so the bound on i + 6 keeps a batch
            // with an odd vertex count from being read past its end.
            for (uint32_t i = b.firstVertex; i + 6 <= b.firstVertex + b.vertexCount; i += 6) {
                // The corners start inverted, far out on the wrong side, so the first vertex
                // replaces them. The colour is taken from that vertex and the other five are
                // compared with it.
                GlyphQuad q{glm::vec2(1e9f), glm::vec2(-1e9f), glm::vec2(1e9f), list.vertices[i].color};
                for (uint32_t v = i; v < i + 6; ++v) {
                    // Vertex y grows upwards, so subtracting it from the top edge gives distances
                    // that grow downwards: a vertex 2 px below the box's top gets y 2.
                    const glm::vec2 p(list.vertices[v].position.x - topLeft.x, topLeft.y - list.vertices[v].position.y);
                    q.min = glm::min(q.min, p);
                    q.max = glm::max(q.max, p);
                    q.uvMin = glm::min(q.uvMin, list.vertices[v].uv);
                    EXPECT_EQ(list.vertices[v].color, q.color) << "one colour per glyph";
                }
                out.push_back(q);
            }
        }
        return out;
    }

    // The smallest rectangle around all the quads. An empty list leaves the corners inverted and
    // gives a negative size, which matches none of the expected widths.
    static Rect InkBox(const std::vector<GlyphQuad>& glyphs) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& g : glyphs) lo = glm::min(lo, g.min), hi = glm::max(hi, g.max);
        return Rect{lo, hi - lo};
    }

    // Counts distinct quad tops, which equals the number of lines only while all glyphs have one
    // size, since glyphs of the same line then share their top exactly. Text with size tags would
    // be counted wrongly.
    static size_t LineCount(const std::vector<GlyphQuad>& glyphs) {
        std::set<float> tops;
        for (const GlyphQuad& g : glyphs) tops.insert(g.min.y);
        return tops.size();
    }

    Application app;
    // Refers into app, so it must stay declared after it: members are initialised in declaration
    // order.
    Scene& scene = app.GetScene();
    UISystem ui;
    FakeFont font;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UITextTest, AnchorsPlaceTheTextInItsBox) {
    // "ab" at 20 px: 20 wide, one 20 px line whose ink (glyphs 14 tall on a baseline 16 down) spans y 2..16.
    struct Case {
        TextAnchor anchor;
        float x, lineTop;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 90, 0},  {TextAnchor::UpperRight, 180, 0},
        {TextAnchor::MiddleLeft, 0, 40},   {TextAnchor::MiddleCenter, 90, 40}, {TextAnchor::MiddleRight, 180, 40},
        {TextAnchor::LowerLeft, 0, 80},    {TextAnchor::LowerCenter, 90, 80}, {TextAnchor::LowerRight, 180, 80},
    };
    // The 200 by 100 box leaves 180 px beside the 20 px wide text and 80 px around its line.
    // Centre and middle anchors take half of that, 90 and 40, and right and lower ones take all of
    // it. One text serves every row, so each change of alignment has to reach the quads.
    UIText* text = AddText("ab");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << int(c.anchor));
        text->alignment = c.anchor;
        const std::vector<GlyphQuad> glyphs = Glyphs(*text);
        ASSERT_EQ(glyphs.size(), 2u);
        const Rect ink = InkBox(glyphs);
        EXPECT_FLOAT_EQ(ink.min.x, c.x);
        EXPECT_FLOAT_EQ(ink.size.x, 20.f);
        EXPECT_FLOAT_EQ(ink.min.y, c.lineTop + 2.f);
        EXPECT_FLOAT_EQ(ink.size.y, 14.f);
        EXPECT_FLOAT_EQ(glyphs[1].min.x - glyphs[0].min.x, 10.f) << "advance of the first glyph";
    }
}

TEST_F(UITextTest, WrapsAtSpacesBetweenIdeographsOrInsideLongWords) {
    struct Case {
        const char* text;
        bool wrap;
        float boxWidth;
        size_t lines;
        // Width of the widest line. Every character here advances 10 px at size 20, ideographs
        // too, so widths count characters: seven letters split into 5 and 2 and give 50, and a 25
        // px box holds two ideographs because a third would need 30.
        float inkWidth;
    };
    const Case cases[] = {
        {"aa bb cc", true, 50, 2, 50},   // "aa bb" fills 50 exactly, "cc" wraps
        {"aa bb cc", false, 50, 1, 80},  // one line, running past the box
        {"aaaaaaa", true, 50, 2, 50},    // no space: broken between letters
        {"ab\ncd", false, 200, 2, 20},   // explicit breaks hold without wrapping
        {"中文字符", true, 25, 2, 20},   // two ideographs a line, no spaces needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearCanvas();
        UIText* text = AddText(c.text, 20.f, {c.boxWidth, 200});
        text->wrap = c.wrap;
        const std::vector<GlyphQuad> glyphs = Glyphs(*text);
        EXPECT_EQ(LineCount(glyphs), c.lines);
        EXPECT_FLOAT_EQ(InkBox(glyphs).size.x, c.inkWidth);
        // The quads and the layout's own report are both checked, so a line count that differs
        // from what was drawn fails.
        EXPECT_EQ(text->LastLayout().lineCount, int(c.lines));
    }
}

TEST_F(UITextTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* what;
        bool bestFit, wrap;
        float fontSize, minSize, maxSize;
        glm::vec2 box;
        float glyphHeight;  // 0.7 of the chosen size
        // Set when the text does not fit at the size used. At the 10 px minimum ten glyphs need 50
        // px of a 20 px box; with best fit off, 40 px glyphs need 200 px of 100.
        bool overflow;
    };
    const Case cases[] = {
        {"width bound", true, false, 32, 10, 64, {100, 100}, 14, false},   // 10 glyphs * 0.5 * 20 = 100
        {"height bound", true, false, 32, 10, 64, {300, 30}, 21, false},   // one 30 px line
        {"maximum bound", true, false, 32, 10, 24, {1000, 1000}, 17, false},  // 24 px
        {"wrapping lets it grow", true, true, 32, 10, 64, {100, 100}, 28, false},  // 40 px: two lines of five
        {"nothing fits: the minimum", true, false, 32, 10, 64, {20, 5}, 7, true},
        {"off: the font size", false, false, 40, 10, 64, {100, 100}, 28, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCanvas();
        UIText* text = AddText("aaaaaaaaaa", c.fontSize, c.box);
        text->bestFit = c.bestFit;
        text->wrap = c.wrap;
        text->minSize = c.minSize;
        text->maxSize = c.maxSize;
        const std::vector<GlyphQuad> glyphs = Glyphs(*text);
        ASSERT_EQ(glyphs.size(), 10u);
        // Glyph heights are whole pixels, so 24 * 0.7 = 16.8 shows as 17. In the wrapping row,
        // five 20 px wide glyphs fill the 100 px width and two 40 px lines take 80 px of the
        // height.
        for (const GlyphQuad& g : glyphs) EXPECT_FLOAT_EQ(g.max.y - g.min.y, c.glyphHeight);
        EXPECT_EQ(text->LastLayout().overflow, c.overflow);
    }
}

TEST_F(UITextTest, SizesFollowTheCanvasScale) {
    // Half the reference resolution: every canvas unit is half a pixel, and glyphs are rasterised at the
    // size they are shown at.
    ui.SetScreenSize({624, 1344});
    UIText* text = AddText("ab<size=60>c</size>", 40.f);
    const std::vector<GlyphQuad> glyphs = Glyphs(*text);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].max.y - glyphs[0].min.y, 14.f) << "40 units at half scale are 20 px";
    EXPECT_FLOAT_EQ(glyphs[2].max.y - glyphs[2].min.y, 21.f) << "a size tag is in canvas units too";
    // PlaceOf gives x = -1 for a glyph the font does not hold, so 0 or more proves that the
    // request was made in screen pixels, not in the 40 or 60 units written in the text.
    EXPECT_GE(font.PlaceOf(U'a', 20).x, 0) << "rasterised at 20 px";
    EXPECT_GE(font.PlaceOf(U'c', 30).x, 0);

    text->bestFit = true;
    text->maxSize = 64.f;
    // The box is 500 px at this scale, far more than three glyphs need, so only the maximum size
    // can limit the fit: 32 * 0.7 = 22.4 shows as 22.
    text->GetNode().GetComponent<RectTransform>()->sizeDelta = {1000, 1000};
    const std::vector<GlyphQuad> fitted = Glyphs(*text);
    EXPECT_FLOAT_EQ(fitted[0].max.y - fitted[0].min.y, std::round(32.f * 0.7f)) << "the 64-unit maximum is 32 px";
}

TEST_F(UITextTest, TagColoursReachTheVertices) {
    UIText* text = AddText("<color=#FF0000>r</color>g<color=#00FF0080>h</color><color=blue>b</color><b>k</b>");
    text->color = {0.5f, 0.5f, 0.5f, 1.f};
    // Copied before the loop changes the text's alpha. The copy keeps alpha 1, so colorAlpha is
    // applied only once to the untagged glyphs.
    const glm::vec4 grey = text->color;
    const glm::vec4 expected[] = {{1, 0, 0, 1}, grey, {0, 1, 0, 128.f / 255.f}, {0, 0, 1, 1}, grey};

    struct Fade {
        const char* what;
        float colorAlpha, groupAlpha;
        glm::vec4 tint;
    };
    const Fade fades[] = {
        {"as tagged", 1.f, 1.f, glm::vec4(1.f)},
        {"the text's alpha and its group fade every colour", 0.5f, 0.5f, glm::vec4(1.f)},
        {"a tint multiplies every colour", 1.f, 1.f, {0.5f, 1.f, 1.f, 1.f}},
    };
    // The group sits on the text's parent, so its alpha has to come down the hierarchy to reach
    // the glyphs.
    auto* group = canvasNode->AddComponent<CanvasGroup>();
    for (const Fade& f : fades) {
        SCOPED_TRACE(f.what);
        text->color.a = f.colorAlpha;
        group->alpha = f.groupAlpha;
        text->tint = f.tint;
        const std::vector<GlyphQuad> glyphs = Glyphs(*text);
        ASSERT_EQ(glyphs.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            // Tint scales all four channels, while the text's alpha and the group's scale only
            // alpha. In the second row they make 0.25, so 'h' ends at 128 / 255 * 0.25, about
            // 0.125, with its green unchanged.
            glm::vec4 want = expected[i] * f.tint;
            want.a *= f.colorAlpha * f.groupAlpha;
            for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(glyphs[i].color[ch], want[ch], 1e-5f) << "glyph " << i;
        }
    }
    EXPECT_GE(font.PlaceOf(U'k', 20, true).x, 0) << "<b> asks the font for the bold glyph";
    EXPECT_EQ(font.PlaceOf(U'k', 20, false).x, -1);
}

TEST_F(UITextTest, MalformedTagsShowAsWritten) {
    struct Case {
        const char* text;
        bool richText;
        std::u32string shown;
    };
    const Case cases[] = {
        {"<colr=red>x", true, U"<colr=red>x"},
        {"<color=#GG0000>x</color>", true, U"<color=#GG0000>x</color>"},
        {"a<b", true, U"a<b"},
        {"</b>x", true, U"</b>x"},
        {"<size=abc>x", true, U"<size=abc>x"},
        {"<b>x</b>", false, U"<b>x</b>"},
        {"<b>x</b>", true, U"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearCanvas();
        UIText* text = AddText(c.text, 20.f, {1000, 100});
        text->richText = c.richText;
        text->color = {0.2f, 0.4f, 0.6f, 1.f};
        const std::vector<GlyphQuad> glyphs = Glyphs(*text);
        std::u32string shown;
        // Read from the layout, which keeps the codepoints; the quads only tell how many glyphs
        // were drawn and in which colour.
        for (const PlacedGlyph& g : text->LastLayout().glyphs) shown += g.codepoint;
        EXPECT_EQ(shown, c.shown);
        // The two counts can be compared because no shown string holds a space, which would
        // produce no quad.
        ASSERT_EQ(glyphs.size(), c.shown.size());
        for (const GlyphQuad& g : glyphs) EXPECT_EQ(g.color, text->color) << "nothing was taken as a colour";
    }
}

TEST_F(UITextTest, LaysOutAgainOnlyWhenTheResultCanChange) {
    UIText* text = AddText("hello");
    auto* rt = text->GetNode().GetComponent<RectTransform>();
    Glyphs(*text);
    ASSERT_EQ(text->LayoutCount(), 1u);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool relayout;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"colour", [&] { text->color = {1, 0, 0, 1}; }, false},
        {"position", [&] { rt->anchoredPosition += glm::vec2(30.f, -7.f); }, false},
        {"text", [&] { text->text = "world"; }, true},
        {"font size", [&] { text->fontSize = 24.f; }, true},
        {"box size", [&] { rt->sizeDelta = {300, 100}; }, true},
        {"alignment", [&] { text->alignment = TextAnchor::LowerRight; }, true},
        {"rich text switch", [&] { text->richText = false; }, true},
        {"canvas scale", [&] { ui.SetScreenSize({624, 1344}); }, true},
    };
    // The rows build on one another: each change stays in force for the later ones, so moving a
    // row changes what the following rows start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = text->LayoutCount();
        c.change();
        const std::vector<GlyphQuad> glyphs = Glyphs(*text);
        EXPECT_EQ(text->LayoutCount() - before, c.relayout ? 1u : 0u);
        ASSERT_FALSE(glyphs.empty());
        EXPECT_EQ(glyphs[0].color, text->color) << "the colour shows without a new layout";
        // The height follows the size and scale in force by then: 20 px gives 14, 24 px gives 17,
        // and 24 units at half scale are 12 px and give 8.
        EXPECT_FLOAT_EQ(glyphs[0].max.y - glyphs[0].min.y, std::round(text->fontSize * ui.ScaleFactor(*canvas) * 0.7f));
    }
}

TEST_F(UITextTest, TextsChangingEveryFrameAllocateNothingOnceWarm) {
    // The figures a HUD rewrites every frame: texts longer than a string's inline buffer, rich text whose
    // runs come and go, best fit, wrapping onto several lines, and plain text.
    struct Case {
        const char* format;
        bool richText;
        bool bestFit;
    };
    const Case cases[] = {
        {"%d", false, false},
        {"HP <color=#FF4040>%d</color> / <b>500</b>", true, false},
        {"<size=150%%>%d</size>", true, false},
        {"Time left: %d seconds, hurry up before it ends", true, true},
        {"%d rivals left to beat on this level before the boss shows up", false, false},
    };
    std::vector<UIText*> texts;
    for (const Case& c : cases) {
        UIText* t = AddText("", 20.f, {150, 400});
        t->richText = c.richText;
        t->bestFit = c.bestFit;
        texts.push_back(t);
    }
    char buffer[128];
    // The text is formatted into a stack buffer and assign reuses a string's storage once it is
    // large enough, so the test's own work adds nothing to the allocation count.
    const auto frame = [&](int n) {
        for (size_t i = 0; i < texts.size(); ++i) {
            // Hit points fall from 500 to 1, then jump back: figures of 3, 2 and 1 digits.
            std::snprintf(buffer, sizeof buffer, cases[i].format, 500 - n % 500);
            texts[i]->text.assign(buffer);
        }
        ui.Layout(scene);
    };
    for (int n = 0; n < 500; ++n) frame(n);  // every figure once: glyphs found, buffers at their largest
    const uint64_t layouts = texts[0]->LayoutCount();
    const uint64_t before = bench::AllocationCount();
    // Frame 499 shows 1 and frame 500 shows 500 again, so the figure differs from the previous
    // frame's every time and forces a layout, yet each one was already seen during the warm-up.
    for (int n = 500; n < 1000; ++n) frame(n);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(texts[0]->LayoutCount() - layouts, 500u) << "laid out again every frame";

    // What was drawn is the last frame's text, not a stale layout.
    texts[1]->text = "HP <color=#FF4040>7</color> / <b>500</b>";
    ui.Layout(scene);
    const TextLayoutResult& last = texts[1]->LastLayout();
    // Spaces get no placed glyph, so "HP 7 / 500" leaves seven and index 2 is the '7'. The tag's
    // green is 0x40, which is 64 of 255.
    ASSERT_EQ(last.glyphs.size(), std::string("HP7/500").size());
    EXPECT_EQ(last.glyphs[2].codepoint, U'7');
    EXPECT_NEAR(last.glyphs[2].color.g, 64.f / 255.f, 1e-4f) << "the tag's colour";
}

TEST_F(UITextTest, AFullAtlasStartsAfreshAndEveryTextIsBuiltAgainstIt) {
    // Three glyphs of texts long gone fill all but one place of a four-glyph atlas.
    font.capacity = 4;
    UIGlyph unused;
    for (char32_t old : {U'x', U'y', U'z'}) font.Find(old, 20, false, unused);
    // 'a' takes the last free place, then 'b' finds the atlas full and makes it start afresh, so
    // the place already used for 'a' no longer counts. Built again, 'a', 'b' and 'c' need three of
    // the four places.
    AddText("ab");
    UIText* second = AddText("c");
    second->GetNode().GetComponent<RectTransform>()->anchoredPosition.y = 1000.f;
    ui.Layout(scene);
    EXPECT_EQ(font.generation, 2u) << "'b' did not fit";

    // Every quad must sample where its glyph is in the atlas now.
    const UIDrawList& list = ui.DrawList();
    std::vector<glm::vec2> uvs;
    // Quads follow the order in which the texts were added, six vertices each, and the smallest uv
    // of a quad is the atlas place of its glyph.
    for (size_t i = 0; i < list.vertices.size(); i += 6) {
        glm::vec2 lo(1e9f);
        for (size_t v = i; v < i + 6; ++v) lo = glm::min(lo, list.vertices[v].uv);
        uvs.push_back(lo);
    }
    ASSERT_EQ(uvs.size(), 3u);
    const char32_t shown[] = {U'a', U'b', U'c'};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(uvs[i], glm::vec2(font.PlaceOf(shown[i], 20))) << "glyph " << i;
    EXPECT_EQ(font.generation, 2u) << "the second pass fits";
}

TEST_F(UITextTest, DrawsNothingWithoutAFontTextOrOpacity) {
    struct Case {
        const char* what;
        std::function<void(UIText&)> setup;
    };
    const Case cases[] = {
        {"no font", [&](UIText&) { ui.SetFont(nullptr); }},
        {"empty text", [](UIText& t) { t.text.clear(); }},
        {"only spaces", [](UIText& t) { t.text = "   "; }},
        {"transparent colour", [](UIText& t) { t.color.a = 0.f; }},
        {"zero size", [](UIText& t) { t.fontSize = 0.f; }},
        {"not a size", [](UIText& t) { t.fontSize = NAN; }},
        {"disabled", [](UIText& t) { t.SetEnabled(false); }},
    };
    // Each row starts from "abc", which would draw, and takes one thing away. NaN has a row of its
    // own because ordered comparisons with it are false, so a check such as size <= 0 does not
    // catch it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row takes the font away, and without this line the later rows would draw
        // nothing for that reason alone.
        ui.SetFont(&font);
        ClearCanvas();
        UIText* text = AddText("abc");
        c.setup(*text);
        ui.Layout(scene);
        EXPECT_TRUE(ui.DrawList().vertices.empty());
    }
}

}  // namespace
}  // namespace ash::test
