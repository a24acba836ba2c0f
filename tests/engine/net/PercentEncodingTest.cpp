/*
 * Runs PercentEncode over a table of texts and compares each whole result exactly, so even the
 * upper case of the hex digits is part of what is checked.
 */
#include "engine/net/PercentEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace ash {
namespace {

TEST(PercentEncodingTest, EscapesEverythingButTheUnreservedSet) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The last text is given its length of 4, because a plain literal would end at its leading
    // zero byte.
    const Case cases[] = {
        {"empty", "", ""},
        {"unreserved kept", "AZaz09-_.~", "AZaz09-_.~"},
        {"reserved characters", ":/?#[]@!$&'()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"space is not a plus", "a b+c", "a%20b%2Bc"},
        {"percent escaped once", "100%", "100%25"},
        {"already escaped text is escaped again", "%41", "%2541"},
        {"UTF-8 one escape per byte", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5", "%C3%A9t%C3%A9%20%E6%97%A5"},
        {"control and high bytes", std::string("\0\n\x7F\xFF", 4), "%00%0A%7F%FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PercentEncode(c.text), c.expected);
    }
}

}  // namespace
}  // namespace ash
