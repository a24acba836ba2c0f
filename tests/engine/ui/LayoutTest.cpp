/*
 * Checks the arithmetic behind UI layout: rectangles of anchored elements, canvas scale factors
 * and the triangles of partly filled images. Most tests walk a table of hand-worked cases, with
 * SCOPED_TRACE naming the failing one. No scene is needed, since transforms, scalers and canvases
 * are built on the stack and BuildFill writes its triangles into a vector passed by the caller.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash {
namespace {

// Lays out a transform that has no node, with the parent rectangle passed in. The expected values
// below follow one rule: size is the anchor span times the parent size plus delta, and the pivot
// point lands at the matching point between the anchors plus pos.
Rect layout(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 delta, Rect parent) {
    RectTransform rt;
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = delta;
    return rt.Layout(parent);
}

TEST(RectLayout, AnchorsPivotAndOffsetsAcrossParentSizes) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, pos, delta;
        Rect parent;
        Rect expect;
    };
    const Rect portrait{{0, 0}, {1248, 2688}};
    const Rect wide{{0, 0}, {2000, 1000}};
    // y grows upwards from the bottom-left corner. The centred box starts at 1248 / 2 - 100 = 524
    // and 2688 / 2 - 50 = 1294. The top-right box has its corner at (1990, 990), so it starts at
    // (1890, 950). The stretched box is 2000 - 40 = 1960 wide and, centred on 1000, starts at 20.
    const Case cases[] = {
        {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, portrait, {{524, 1294}, {200, 100}}},
        {"bottom-left corner box", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, wide, {{10, 20}, {50, 50}}},
        {"top-right pinned by its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, wide, {{1890, 950}, {100, 40}}},
        {"full stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, wide, {{20, 20}, {1960, 960}}},
        {"bottom bar stretched in x", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 200}, portrait, {{0, 30}, {1248, 200}}},
        {"offset parent", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10}, Rect{{100, 100}, {100, 100}}, {{145, 145}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r = layout(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.delta, c.parent);
        EXPECT_NEAR(r.min.x, c.expect.min.x, 1e-3f);
        EXPECT_NEAR(r.min.y, c.expect.min.y, 1e-3f);
        EXPECT_NEAR(r.size.x, c.expect.size.x, 1e-3f);
        EXPECT_NEAR(r.size.y, c.expect.size.y, 1e-3f);
    }
}

TEST(CanvasScaler, MatchesWidthHeightOrBoth) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expect;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and values between mix their logarithms.
    // For 1248x1344 the ratios are 1 and 0.5, so a match of 0.5 gives the square root of 1 * 0.5,
    // about 0.707, not the plain average 0.75.
    const Case cases[] = {
        {{1248, 2688}, 0.5f, 1.f},       // reference resolution
        {{624, 1344}, 0.f, 0.5f},        // same aspect, half size
        {{624, 1344}, 1.f, 0.5f},
        {{540, 1164}, 0.f, 540.f / 1248.f},
        {{1248, 1344}, 0.f, 1.f},        // wider aspect, match width
        {{1248, 1344}, 1.f, 0.5f},       // match height
        {{1248, 1344}, 0.5f, std::sqrt(0.5f)},  // log mix
        {{0, 100}, 0.5f, 1.f},           // degenerate screen: no scaling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        CanvasScaler s{{1248, 2688}, c.match};
        EXPECT_NEAR(s.ScaleFactor(c.screen), c.expect, 1e-4f);
    }
    CanvasScaler s{{1248, 2688}, 0.f};
    // The canvas size is the screen size divided by the factor: 540 / (540 / 1248) = 1248.
    EXPECT_NEAR(s.CanvasSize({540, 1164}).x, 1248.f, 1e-2f) << "match width keeps the reference width";
}

// The application names its layouts' design size once; a canvas that names its own keeps it, and without
// either canvas units are screen pixels.
TEST(CanvasScaler, CanvasesWithoutAReferenceUseTheApplications) {
    UISystem ui;
    ui.SetScreenSize({624, 1344});
    Canvas canvas;
    // The reference is looked up at each call, so one canvas gives three answers in turn: 1 with
    // no reference, 624 / 1248 = 0.5, then 624 / 312 = 2. Width and height ratios agree each time,
    // so the match setting cannot affect the result.
    EXPECT_FLOAT_EQ(ui.ScaleFactor(canvas), 1.f);
    ui.SetReferenceResolution({1248, 2688});
    EXPECT_FLOAT_EQ(ui.ScaleFactor(canvas), 0.5f);
    canvas.referenceResolution = {312, 672};
    EXPECT_FLOAT_EQ(ui.ScaleFactor(canvas), 2.f);
}

TEST(ImageFill, CoveredAreaFollowsTheAmount) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        float expectArea;  // fraction of the rectangle
    };
    // On a square, a radial fill covers the same fraction of the area as of the turn at multiples
    // of an eighth, which the radial amounts here keep to; at other angles the two differ. NaN has
    // its own case because comparisons with it are false, so an ordinary clamp would let it
    // through.
    const Case cases[] = {
        {FillMethod::None, FillOrigin::Left, 0.2f, 1.f},
        {FillMethod::Horizontal, FillOrigin::Left, 0.3f, 0.3f},
        {FillMethod::Vertical, FillOrigin::Top, 0.75f, 0.75f},
        {FillMethod::Radial360, FillOrigin::Bottom, 0.5f, 0.5f},
        {FillMethod::Radial360, FillOrigin::Top, 0.25f, 0.25f},
        {FillMethod::Radial360, FillOrigin::Left, 0.125f, 0.125f},
        {FillMethod::Radial360, FillOrigin::Right, 1.f, 1.f},
        {FillMethod::Radial360, FillOrigin::Right, 0.f, 0.f},
        {FillMethod::Horizontal, FillOrigin::Left, 1.7f, 1.f},   // clamped
        {FillMethod::Horizontal, FillOrigin::Left, -1.f, 0.f},
        {FillMethod::Horizontal, FillOrigin::Left, NAN, 0.f},
    };
    const Rect square{{10, 10}, {100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << int(c.origin) << " amount " << c.amount);
        std::vector<FillVertex> tris;
        BuildFill(square, Rect{{0, 0}, {1, 1}}, FillSettings{c.method, c.origin, c.amount, true}, tris);
        // The square is 100 x 100, so dividing by 10000 turns the area into a fraction.
        EXPECT_NEAR(TrianglesArea(tris) / 10000.f, c.expectArea, 1e-3f);
        for (auto& v : tris) {
            EXPECT_TRUE(square.Contains(v.position));
            // A partial fill crops the picture instead of squeezing it: a vertex at x = 40 has u =
            // (40 - 10) / 100 = 0.3 whatever the amount.
            EXPECT_NEAR(v.uv.x, (v.position.x - 10.f) / 100.f, 1e-4f) << "uv follows position";
        }
    }
}

TEST(ImageFill, HalfRadialFromTheBottomClockwiseCoversTheLeftHalf) {
    // Clockwise from six o'clock, the first half turn sweeps through nine o'clock: the left half.
    std::vector<FillVertex> tris;
    const Rect r{{0, 0}, {100, 100}};
    BuildFill(r, Rect{{0, 0}, {1, 1}}, FillSettings{FillMethod::Radial360, FillOrigin::Bottom, 0.5f, true}, tris);
    for (auto& v : tris) EXPECT_LE(v.position.x, 50.f + 1e-3f);
    // Drops the left-half vertices, which would fail the check for the opposite direction.
    tris.clear();
    BuildFill(r, Rect{{0, 0}, {1, 1}}, FillSettings{FillMethod::Radial360, FillOrigin::Bottom, 0.5f, false}, tris);
    for (auto& v : tris) EXPECT_GE(v.position.x, 50.f - 1e-3f);
}

TEST(ImageFill, HorizontalFromTheRightKeepsTheRightEdge) {
    std::vector<FillVertex> tris;
    BuildFill(Rect{{0, 0}, {100, 10}}, Rect{{0, 0}, {1, 1}},
              FillSettings{FillMethod::Horizontal, FillOrigin::Right, 0.4f, true}, tris);
    // Starts far beyond the rectangle, so a fill without vertices fails the check. A fill of 0.4
    // from the right spans x from 60 to 100.
    float minX = 1e9f;
    for (auto& v : tris) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 60.f, 1e-3f);
}

}  // namespace
}  // namespace ash
