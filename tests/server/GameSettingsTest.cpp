/*
 * Checks how edits to a game's settings are turned into a complete record, which edits are
 * refused, and what the public answer reveals. NormaliseGameSettings fills one of two output
 * strings, the record or an error, and its normalised text is what GameSettingsAnswer takes.
 * Everything runs on strings, without a server or store.
 */
#include "server/document/GameSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Kestrune::Server {
namespace {

using Json = nlohmann::json;

TEST(GameSettings, EditsMergeOverTheCompleteRecord) {
    std::string normalised, error;
    ASSERT_TRUE(NormaliseGameSettings(
        R"({"key":"someone-else","name":"Arena","mmps":{"attribution":{"active":true}},"mediation":{"adunits":{"android":{"banner":"b-1"}}}})",
        "arena", normalised, error))
        << error;
    const Json record = Json::parse(normalised);
    EXPECT_EQ(record["key"], "arena") << "the key is the game's, whatever the edit says";
    EXPECT_EQ(record["name"], "Arena");
    EXPECT_EQ(record["mmps"]["attribution"]["active"], true);
    // This and the other fields the edit left out must still be present with their defaults, even
    // beside an edited sibling.
    EXPECT_EQ(record["mmps"]["secondary"]["active"], false);
    EXPECT_EQ(record["mediation"]["adunits"]["android"]["banner"], "b-1");
    EXPECT_EQ(record["mediation"]["adunits"]["ios"]["banner"], "");
    EXPECT_EQ(record["aps_android"]["app_id"], "");
}

TEST(GameSettings, RefusesUnknownKeysAndWrongKinds) {
    struct Case {
        const char* body;
        const char* message;
    };
    // A fault inside an object is reported with its dotted path, such as mmps.attribution.active;
    // a wrong top level value is reported as "settings".
    const Case cases[] = {
        {R"({"nmae":"typo"})", "nmae: unknown setting"},
        {R"({"mmps":{"attribution":{"active":"yes"}}})", "mmps.attribution.active: expected true or false"},
        {R"({"name":7})", "name: expected a string"},
        {R"({"mediation":"none"})", "mediation: expected an object"},
        {R"([])", "settings: expected an object"},
        {R"(not json)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string normalised, error;
        EXPECT_FALSE(NormaliseGameSettings(c.body, "arena", normalised, error)) << c.body;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.body << " -> " << error;
    }
}

TEST(GameSettings, AnswerCarriesTheRecordWithoutItsSecret) {
    std::string normalised, error;
    ASSERT_TRUE(NormaliseGameSettings(R"({"name":"Arena","social_client_token":"s3cret","social_app_id":"42"})",
                                      "arena", normalised, error));
    const Json answer = Json::parse(GameSettingsAnswer(normalised));
    EXPECT_EQ(answer["data"]["name"], "Arena");
    EXPECT_EQ(answer["data"]["social_app_id"], "42");
    // The field stays in the answer but is emptied, so the shape of the answer is the same whether
    // or not a token was set.
    EXPECT_EQ(answer["data"]["social_client_token"], "");
}

}  // namespace
}  // namespace Kestrune::Server
