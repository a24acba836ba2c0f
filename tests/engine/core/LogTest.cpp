/*
 * Checks what the log writes to stderr and to a sink: secrets are masked, categories and levels
 * filter, and overlong values or control characters cannot flood or split a line. The tests log
 * under one category, which the fixture's recorder listens to, and some capture stderr as well.
 * Secrets, level and category switches belong to the log, not to the fixture, so they are put back
 * after use.
 */
#include "engine/core/Log.h"
#include "tests/engine/core/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace ash {
namespace {

class LogTest : public ::testing::Test {
protected:
    // Secrets outlive a test; left in place they would mask text in the next one.
    void TearDown() override { log::ClearSecrets(); }
    test::LogRecorder recorded{"logtest"};
};

TEST_F(LogTest, SecretsNeverReachTheConsoleNorASink) {
    testing::internal::CaptureStderr();
    log::AddSecret("s3cr3t-key-123");
    log::AddSecret("abc");  // too short to mask safely: ignored
    // The secret stands both in the format text and in an argument, and must be masked in each.
    ASH_LOG_INFO("logtest", "calling with key s3cr3t-key-123 and again {}, abc", std::string("s3cr3t-key-123"));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("s3cr3t-key-123"), std::string::npos) << out;
    EXPECT_NE(out.find("key *** and again ***, abc"), std::string::npos) << out;
    ASSERT_EQ(recorded.Size(), 1u);
    EXPECT_EQ(recorded.Messages()[0], "calling with key *** and again ***, abc");
    EXPECT_EQ(log::Mask("narrated s3cr3t-key-123."), "narrated ***.");
}

TEST_F(LogTest, CategoriesSwitchOffAndOn) {
    testing::internal::CaptureStderr();
    log::SetEnabled("logtest", false);
    ASH_LOG_ERROR("logtest", "hidden message");
    EXPECT_FALSE(log::IsEnabled("logtest"));
    EXPECT_FALSE(log::WouldWrite("logtest", log::Level::Error));
    log::SetEnabled("logtest", true);
    ASH_LOG_ERROR("logtest", "shown message");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("hidden message"), std::string::npos);
    EXPECT_NE(out.find("shown message"), std::string::npos);
    EXPECT_EQ(recorded.Messages(), std::vector<std::string>{"shown message"});
}

TEST_F(LogTest, LevelsBelowTheMinimumAreNotWritten) {
    ASH_LOG_DEBUG("logtest", "debug is below the default minimum");
    // Off silences errors too; the level is global and is set back before the last message.
    log::SetLevel(log::Level::Off);
    ASH_LOG_ERROR("logtest", "silenced");
    log::SetLevel(log::Level::Info);
    ASH_LOG_WARN("logtest", "written");
    EXPECT_EQ(recorded.Messages(), std::vector<std::string>{"written"});
}

// A stored or downloaded value is data, not log text: it cannot flood the log or forge a line in it.
TEST_F(LogTest, ValuesAreBoundedAndEscaped) {
    const std::string huge(10 * 1024 * 1024, 'x');
    // One byte of the two-byte character would still fit. It is dropped whole, so the count of
    // missing bytes is 2 + 4 for "tail" = 6.
    const std::string accented = std::string(log::kMaxValueBytes - 1, 'a') + "\xc3\xa9" + "tail";  // é straddles
    struct Case {
        const char* name;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"short", "level 12", "value [level 12] end"},
        {"huge", huge,
         "value [" + std::string(log::kMaxValueBytes, 'x') + "...(" +
             std::to_string(huge.size() - log::kMaxValueBytes) + " more bytes)] end"},
        {"character kept whole", accented,
         "value [" + std::string(log::kMaxValueBytes - 1, 'a') + "...(6 more bytes)] end"},
        {"forged line", "ok\n[12:00:00.000] [game] error: forged\r\x01", "value [ok\\n[12:00:00.000] [game] error: forged\\r\\x01] end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorded.Clear();
        testing::internal::CaptureStderr();
        ASH_LOG_WARN("logtest", "value [{}] end", c.value);
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_EQ(recorded.Size(), 1u);
        EXPECT_EQ(recorded.Messages()[0], c.expected);
        EXPECT_LT(out.size(), log::kMaxValueBytes + 200);
        // The one line break is the log's own; the one inside the forged value came out as a
        // backslash and an n.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out.substr(0, 300);
    }
}

TEST_F(LogTest, EveryKindOfStringArgumentIsBounded) {
    const std::string huge(log::kMaxValueBytes * 4, 'q');
    const char* pointer = huge.c_str();
    const char* none = nullptr;
    // A view and a C string are bounded like a std::string, a null pointer prints as (null), and
    // width still works: "ab" in 5 columns gets three spaces.
    ASH_LOG_INFO("logtest", "{}|{}|{}|{:>5}|{}", std::string_view(huge), pointer, none, "ab", 42);
    ASSERT_EQ(recorded.Size(), 1u);
    const std::string m = recorded.Messages()[0];
    EXPECT_EQ(std::count(m.begin(), m.end(), 'q'), long(2 * log::kMaxValueBytes)) << m.substr(0, 100);
    EXPECT_NE(m.find("|(null)|   ab|42"), std::string::npos) << m.substr(m.size() - 60);
}

TEST_F(LogTest, ASecretCutByTheBoundIsMaskedWhole) {
    const std::string secret = "0123456789abcdef-secret";
    log::AddSecret(secret);
    // The secret starts a few bytes before the cut: masked first, so not even its first bytes survive.
    const std::string value = std::string(log::kMaxValueBytes - 5, '.') + secret;
    ASH_LOG_INFO("logtest", "{}", value);
    ASSERT_EQ(recorded.Size(), 1u);
    // Cutting first would leave "01234", which no longer matches the secret and would go out
    // unmasked.
    EXPECT_EQ(recorded.Messages()[0].find("01234"), std::string::npos) << recorded.Messages()[0];
    EXPECT_NE(recorded.Messages()[0].find("***"), std::string::npos);
}

TEST_F(LogTest, LongMessagesAreCutToo) {
    // Many bounded values still make one bounded message.
    const std::string part(log::kMaxValueBytes, 'z');
    // Each part is exactly at the value limit and passes uncut, so only the message limit applies.
    ASH_LOG_INFO("logtest", "{}{}{}{}{}{}{}{}{}{}", part, part, part, part, part, part, part, part, part, part);
    ASSERT_EQ(recorded.Size(), 1u);
    const std::string m = recorded.Messages()[0];
    EXPECT_EQ(m.substr(0, log::kMaxMessageBytes), std::string(log::kMaxMessageBytes, 'z'));
    // The note about missing bytes comes on top of the limit, so a cut message is slightly longer
    // than kMaxMessageBytes.
    EXPECT_EQ(m.substr(log::kMaxMessageBytes), "...(" + std::to_string(10 * part.size() - log::kMaxMessageBytes) +
                                                   " more bytes)");
}

}  // namespace
}  // namespace ash
