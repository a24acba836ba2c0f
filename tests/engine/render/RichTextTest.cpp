/*
 * Runs tables of markup through ParseRichText, StripRichText and ParseColor and compares the
 * results with hand-written values. Well-formed tags are checked run by run, text and style
 * together, while malformed tags are checked on the joined text alone, since there the question is
 * only whether the characters survive. The colour table is separate from the markup tables, so a
 * failure in both points at colour parsing and a failure in the markup alone points at tag
 * handling.
 */
#include "engine/render/Color.h"
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ash {
namespace {

// The defaults repeat the base style of the first test, so a row spells out only what its tags
// change: {"b", kGreenHex} still means 20 px and not bold. Change both places together.
struct Expect {
    std::string text;
    glm::vec4 color{1.f};
    float size = 20.f;
    bool bold = false;
};

struct RichCase {
    const char* name;
    const char* input;
    std::vector<Expect> runs;
};

constexpr glm::vec4 kWhite{1.f};
constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
const glm::vec4 kGreenHex{0.f, 1.f, 0.f, 1.f};
// The alpha byte 80 is hexadecimal for 128, which gives about 0.502 and not one half.
const glm::vec4 kHalfBlue{0.f, 0.f, 1.f, 128.f / 255.f};
// Looked up by name instead of written out, so the quoted-value row tests the quotes and not the
// exact shade. The result is dereferenced, so the name has to be a known one.
const glm::vec4 kOrange = *NamedColor("orange");

TEST(RichText, ParsesTagsIntoStyledRuns) {
    const std::vector<RichCase> cases{
        {"plain", "hello", {{"hello"}}},
        {"empty", "", {}},
        {"six digit colour", "a<color=#00FF00>b</color>c", {{"a"}, {"b", kGreenHex}, {"c"}}},
        {"eight digit colour keeps alpha", "<color=#0000ff80>x</color>", {{"x", kHalfBlue}}},
        {"named colour, any case", "<color=RED>x</color>", {{"x", kRed}}},
        {"quoted value", "<color=\"orange\">x</color>", {{"x", kOrange}}},
        {"bold", "<b>x</b>y", {{"x", kWhite, 20.f, true}, {"y"}}},
        {"size in pixels", "<size=40>x</size>", {{"x", kWhite, 40.f}}},
        {"size in percent of the enclosing size", "<size=40><size=50%>x</size></size>", {{"x", kWhite, 20.f}}},
        {"nested, inner wins, outer resumes",
         "<color=red>a<b>b<color=#00ff00>c</color>d</b>e</color>",
         {{"a", kRed}, {"b", kRed, 20.f, true}, {"c", kGreenHex, 20.f, true}, {"d", kRed, 20.f, true}, {"e", kRed}}},
        {"overlapping close ends only its own kind", "<b><color=red>x</b>y</color>",
         {{"x", kRed, 20.f, true}, {"y", kRed}}},
        {"unclosed tag runs to the end", "a<color=red>bc", {{"a"}, {"bc", kRed}}},
        {"tags with nothing between merge away", "a<b></b>b", {{"ab"}}},
        {"tag names are case-insensitive", "<B>x</B>", {{"x", kWhite, 20.f, true}}},
    };
    // The 20 px here is also what tells the nested percent row apart: 50% of the enclosing 40 is
    // 20, while 50% of this base would be 10.
    const TextStyle base{kWhite, 20.f, false};
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextRun> runs = ParseRichText(c.input, base);
        // Has to be an assert, because the loop below indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].style, (TextStyle{c.runs[i].color, c.runs[i].size, c.runs[i].bold}));
        }
    }
}

TEST(RichText, MalformedOrUnknownTagsStayLiteral) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"unknown tag", "<i>x</i>"},
        {"bad hex digit", "<color=#GG0000>x"},
        {"wrong hex length", "<color=#12345>x"},
        {"unknown colour name", "<color=reddish>x"},
        {"colour without a value", "<color>x"},
        {"empty colour value", "<color=>x"},
        {"bold with a value", "<b=1>x"},
        {"zero size", "<size=0>x"},
        {"negative size", "<size=-4>x"},
        {"size that is not a number", "<size=big>x"},
        {"absurd size", "<size=99999>x"},
        {"stray closing tag", "x</color>"},
        {"closing tag with a value", "<b>x</b=1>"},
        {"no closing bracket", "a < b"},
        {"bracket interrupted by another", "<color=red<b>x"},
        {"lone brackets", "<>x<"},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        const std::vector<TextRun> runs = ParseRichText(input, TextStyle{});
        // Joining the runs leaves open how literal text is split between them; run boundaries are
        // checked in the test above.
        std::string text;
        for (const TextRun& r : runs) text += r.text;
        // Whatever valid tags there are may apply, but the malformed one must show up as typed.
        std::string expected = input;
        // Only these exact spellings are removed. "<b>x</b=1>" becomes "x</b=1>", and
        // "<color=red<b>x" becomes "<color=redx", so the broken part stays in the expected text.
        for (const char* valid : {"<b>", "</b>"}) {
            // Searches from the start after every erase and ends once nothing is found; each erase
            // shortens the string.
            for (size_t p; (p = expected.find(valid)) != std::string::npos;) expected.erase(p, std::string(valid).size());
        }
        EXPECT_EQ(text, expected);
    }
}

TEST(RichText, StripKeepsOnlyVisibleText) {
    EXPECT_EQ(StripRichText("Lv <color=#FFD700>12</color> <b>Boss</b> <size=10>x"), "Lv 12 Boss x");
    // The space before the tag and the one inside it both remain, hence two in a row.
    EXPECT_EQ(StripRichText("100 <color=#11AA22> +5</color>"), "100  +5");
}

TEST(Color, ParsesHexAndNames) {
    struct Case {
        const char* text;
        std::optional<glm::vec4> expected;
    };
    // Short forms double each digit, so the 8 in "#F008" is 88 in hexadecimal, or 136. "#-10000"
    // has the right length, which leaves the sign as the reason to reject it.
    const std::vector<Case> cases{
        {"#FF0000", glm::vec4(1, 0, 0, 1)},
        {"#ff000080", glm::vec4(1, 0, 0, 128.f / 255.f)},
        {"#F00", glm::vec4(1, 0, 0, 1)},
        {"#F008", glm::vec4(1, 0, 0, 136.f / 255.f)},
        {" white ", glm::vec4(1)},
        {"Yellow", glm::vec4(1, 1, 0, 1)},
        {"#", std::nullopt},
        {"#FF00000", std::nullopt},
        {"FF0000", std::nullopt},
        {"#-10000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColor(c.text), c.expected);
    }
}

}  // namespace
}  // namespace ash
