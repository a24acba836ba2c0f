/*
 * Checks how numbers cross the JSON boundary in both directions: floats, doubles and integers are
 * written with ToJson, read with FromJson, and compared with exact text and exact bits. Small
 * record types carry the numbers, and Wrap builds the text expected for the single-field ones.
 * Most tests are tables of cases, with SCOPED_TRACE naming the failing row. Targets are often
 * filled with a marker value before a read, so a read that stores nothing cannot pass for one that
 * stored the right number. Rejected numbers must give a precise message and leave the marker in
 * place.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace ash::json::test {
namespace {

// The field has to be called value, because Wrap hard-codes that key for both the float and the
// double record.
struct FloatBox {
    float value = 0;
    ASH_RECORD(FloatBox, value)
};
struct DoubleBox {
    double value = 0;
    ASH_RECORD(DoubleBox, value)
};
// The limit and range tests fill this by position, so the order i32, i64, u8, u64 must stay in
// step with their braces.
struct IntBox {
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    uint64_t u64 = 0;
    ASH_RECORD(IntBox, i32, i64, u8, u64)
};

// Compares representations because == treats -0.0 and 0.0 as equal, which would hide a lost sign.
// T must be a plain number type without padding, since memcmp looks at all of its bytes.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Wrap("0.1") gives {"value":0.1}, the whole compact document for a FloatBox or DoubleBox.
std::string Wrap(std::string_view number) { return R"({"value":)" + std::string(number) + "}"; }

TEST(JsonNumbers, FloatsPrintTheirShortestTextAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // The rows fix the format as well as the digits: a whole number keeps a trailing .0, the sign
    // of zero survives, and an exponent has at least two digits, as in 1e-07.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {-2.5f, "-2.5"},
        {16777216.0f, "16777216.0"},
        {1e10f, "10000000000.0"},
        {1e-45f, "1e-45"},           // smallest subnormal
        {1.1754944e-38f, "1.1754944e-38"},  // smallest normal
        // Read through a double and narrowed, this text lands on the float below it.
        {7.038531e-26f, "7.038531e-26"},
        {-7.038531e-26f, "-7.038531e-26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = ToJson(FloatBox{c.value});
        EXPECT_EQ(text, Wrap(c.text));
        // 123 appears in no row, so even the zero cases show that the field was really written.
        FloatBox read{123.0f};
        ASSERT_TRUE(FromJson(text, read).Ok());
        EXPECT_TRUE(SameBits(read.value, c.value)) << read.value;
    }
}

TEST(JsonNumbers, EveryFloatOfASpreadSampleRoundTrips) {
    int checked = 0;
    // The counter is 64 bits wide so that it can step past 0xffffffff and end the loop; a 32-bit
    // one would wrap and never fail the condition. The step of 65521 gives 65552 patterns spread
    // over both signs and all exponents.
    for (uint64_t bits = 1; bits <= 0xffffffffu; bits += 65521) {
        float value;
        uint32_t pattern = static_cast<uint32_t>(bits);
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaNs are written as null and cannot round trip, so they are left out here
        // and tested separately.
        if (!std::isfinite(value)) continue;
        FloatBox read;
        const std::string text = ToJson(FloatBox{value});
        // Assertions that stop the test keep one broken conversion from printing tens of thousands
        // of failures.
        ASSERT_TRUE(FromJson(text, read).Ok()) << text;
        ASSERT_TRUE(SameBits(read.value, value)) << text << " read as " << read.value;
        ++checked;
    }
    // Guards against a loop that skips nearly everything and passes without testing. About 1
    // pattern in 256 has the non-finite exponent, so roughly 65300 of the 65552 should be counted.
    EXPECT_GT(checked, 60000);
}

TEST(JsonNumbers, FloatFieldsReadForeignTextCorrectlyRounded) {
    struct Case {
        const char* text;
        float expected;
    };
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and the tie goes to
    // the even one. Text too small for a float, such as 1e-50, becomes zero without an error,
    // unlike text that is too large.
    const Case cases[] = {
        {"0.10000000149011612", 0.1f},  // the float widened to double, as other writers print it
        {"16777217", 16777216.0f},      // integers round to the nearest float
        {"1e-50", 0.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"7.0385310e-26", 7.038531e-26f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FloatBox read;
        ASSERT_TRUE(FromJson(Wrap(c.text), read).Ok());
        EXPECT_TRUE(SameBits(read.value, c.expected)) << read.value;
    }
}

TEST(JsonNumbers, DoublesPrintTheirShortestTextAndReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // The last row widens 0.1f first. As a double that value is no longer the one nearest to 0.1,
    // so its shortest text needs 17 digits.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {0.30000000000000004, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1e21, "1e+21"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = ToJson(DoubleBox{c.value});
        EXPECT_EQ(text, Wrap(c.text));
        DoubleBox read{123.0};
        ASSERT_TRUE(FromJson(text, read).Ok());
        EXPECT_TRUE(SameBits(read.value, c.value)) << read.value;
    }
}

// JSON has no spelling for NaN or infinity, so the writer falls back to null. A plain float field
// does not take null, so reading that text back reports an error and the 4.0 already in the field
// stays.
TEST(JsonNumbers, NonFiniteValuesAreWrittenAsNullAndNotReadBack) {
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : floats) {
        const std::string text = ToJson(FloatBox{value});
        EXPECT_EQ(text, Wrap("null"));
        FloatBox read{4.0f};
        Result result = FromJson(text, read);
        EXPECT_EQ(result.Message(), "value: expected number, got null");
        EXPECT_EQ(read.value, 4.0f);
    }
    EXPECT_EQ(ToJson(DoubleBox{std::numeric_limits<double>::quiet_NaN()}), Wrap("null"));
}

TEST(JsonNumbers, IntegerLimitsRoundTrip) {
    const IntBox limits[] = {
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int64_t>::min(), 0, 0},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max(), 255,
         std::numeric_limits<uint64_t>::max()},
    };
    // The u8 field must come out as a number, although uint8_t is a character type to many C++
    // output functions. The limits of the 64-bit fields have more digits than a double can hold,
    // so they show that no double is involved.
    EXPECT_EQ(ToJson(limits[0]), R"({"i32":-2147483648,"i64":-9223372036854775808,"u8":0,"u64":0})");
    EXPECT_EQ(ToJson(limits[1]),
              R"({"i32":2147483647,"i64":9223372036854775807,"u8":255,"u64":18446744073709551615})");
    for (const auto& value : limits) {
        IntBox read{1, 1, 1, 1};
        ASSERT_TRUE(FromJson(ToJson(value), read).Ok());
        EXPECT_EQ(read.i32, value.i32);
        EXPECT_EQ(read.i64, value.i64);
        EXPECT_EQ(read.u8, value.u8);
        EXPECT_EQ(read.u64, value.u64);
    }
}

// Whether a number suits an integer field depends on its value and not its spelling: 3.0 and 1e2
// are taken as 3 and 100, while 1.5 is refused for its fraction. The range rows sit just outside
// the limits, such as 256 and -1 for u8.
TEST(JsonNumbers, IntegerFieldsAcceptWholeNumbersOnlyWithinTheirRange) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
        int64_t expected;   // of the field named in the text
    };
    const Case cases[] = {
        {R"({"i32":3.0})", "", 3},
        {R"({"i32":1e2})", "", 100},
        {R"({"i32":-0})", "", 0},
        {R"({"i32":2147483648})", "i32: number out of range for int32", 7},
        {R"({"i32":-2147483649})", "i32: number out of range for int32", 7},
        {R"({"i32":1.5})", "i32: expected integer, got a number with a fraction", 7},
        {R"({"i32":true})", "i32: expected number, got boolean", 7},
        {R"({"i64":9223372036854775808})", "i64: number out of range for int64", 7},
        {R"({"i64":9.3e18})", "i64: number out of range for int64", 7},
        {R"({"u8":256})", "u8: number out of range for uint8", 7},
        {R"({"u8":-1})", "u8: number out of range for uint8", 7},
        {R"({"u8":2e0})", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 fits all four fields and is not the result of any accepted row, so finding it
        // afterwards means the field was left alone.
        IntBox read{7, 7, 7, 7};
        Result result = FromJson(c.text, read);
        EXPECT_EQ(result.Message(), c.error);
        // An empty error text marks a row that must succeed. A refused field makes the result
        // Partial, since the document itself was well formed.
        EXPECT_EQ(result.status, *c.error ? Result::Status::Partial : Result::Status::Ok);
        // Picks the field to check by looking for its name in the text. Anything without i32 or
        // i64 is taken as u8, so a row for u64 would need its own branch.
        int64_t field = std::string_view(c.text).find("i32") != std::string_view::npos   ? read.i32
                        : std::string_view(c.text).find("i64") != std::string_view::npos ? read.i64
                                                                                          : read.u8;
        EXPECT_EQ(field, c.expected);
    }
}

// 1e39 is above the largest float, about 3.4e38, yet is an ordinary double. It must be refused and
// not stored as infinity, which would later be written as null.
TEST(JsonNumbers, FloatOutOfRangeIsRejected) {
    FloatBox read{2.0f};
    Result result = FromJson(Wrap("1e39"), read);
    EXPECT_EQ(result.Message(), "value: number out of range for float");
    EXPECT_EQ(read.value, 2.0f);
}

}  // namespace
}  // namespace ash::json::test
