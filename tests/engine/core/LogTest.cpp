#include "engine/core/Log.h"


#include <gtest/gtest.h>


namespace ash {
namespace {

TEST(Log, SecretsNeverReachTheOutput) {
    testing::internal::CaptureStderr();
    log::AddSecret("s3cr3t-key-123");
    log::AddSecret("abc");  // too short to mask safely: ignored
    ASH_LOG_INFO("logtest", "calling with key s3cr3t-key-123 and again s3cr3t-key-123, abc");
    log::Get("logtest")->flush();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("s3cr3t-key-123"), std::string::npos) << out;
    EXPECT_NE(out.find("key *** and again ***, abc"), std::string::npos) << out;
    log::ClearSecrets();
}

TEST(Log, CategoriesSwitchOffAndOn) {
    testing::internal::CaptureStderr();
    log::SetEnabled("quiet", false);
    ASH_LOG_ERROR("quiet", "hidden message");
    EXPECT_FALSE(log::IsEnabled("quiet"));
    log::SetEnabled("quiet", true);
    ASH_LOG_ERROR("quiet", "shown message");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("hidden message"), std::string::npos);
    EXPECT_NE(out.find("shown message"), std::string::npos);
}

}  // namespace
}  // namespace ash
