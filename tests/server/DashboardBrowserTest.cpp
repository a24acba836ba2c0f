// Loads the dashboard in headless Chromium after seeding sessions and checks the page shows their
// figures; leaves a screenshot beside the test program.
#include "server/document/SessionDocument.h"
#include "tests/server/ServerFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Kestrune::Server {
namespace {

using Testing::KeyOf;
using Testing::SessionJson;

// Returns the first of the two paths that this user may execute, or an empty string, on which the
// test is skipped.
std::string Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DashboardInBrowser, ShowsTheSeededFigures) {
    const std::string chromium = Chromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    Testing::RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();

    struct Seed {
        const char* sample;
        std::vector<std::pair<std::string, int>> levels;
        std::vector<double> revenues;
        int daysAgo;
    };
    // The expected figures follow from these rows. They hold 8 levels, of which 5 were won, 2 lost
    // and 1 only started; the started one does not count as finished, so the win rate is 5 / 7 =
    // 71.4 %. The three revenues give 3 impressions and 0.5 + 0.25 + 1.0 = 1.75. SessionJson uses
    // one fixed device key, so six sessions make one player.
    const Seed seeds[] = {
        {"1-control", {{"WIN", 40000}, {"LOSE", 30000}}, {0.5}, 3},
        {"1-control", {{"WIN", 50000}}, {0.25}, 2},
        {"1-control", {{"LOSE", 20000}}, {}, 1},
        {"1-a", {{"WIN", 45000}, {"WIN", 35000}}, {1.0}, 2},
        {"1-a", {{"WIN", 30000}}, {}, 1},
        {"1-a", {{"START", 10000}}, {}, 0},
    };
    // Read once, so all seeds are dated back from the same moment.
    const int64_t now = int64_t(std::time(nullptr));
    int n = 0;
    for (const Seed& seed : seeds) {
        SessionRecord record;
        DocumentError fault;
        // The sessions skip the HTTP route and go to the store directly, because that call takes a
        // time and so allows sessions from past days. Each needs a new key, or the store would not
        // report it as stored.
        ASSERT_TRUE(ReadSessionDocument(SessionJson(KeyOf(++n), seed.sample, seed.levels, seed.revenues), {}, record, fault));
        std::string error;
        ASSERT_EQ(server.Store().Store(record, now - seed.daysAgo * 86400, error), StoreOutcome::Stored) << error;
    }

    Testing::TempDir profile;
    // The token sits behind the #, a part of the address that browsers do not send to the server,
    // so it is there for the page's script to read.
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/dashboard#token=" + Testing::kToken;
    // Virtual time lets the page's requests and drawing finish before the DOM is taken.
    std::string flags = " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --window-size=1400,1700 --virtual-time-budget=5000"
                        " --user-data-dir=" + (profile.Path() / "profile").string();
    if (::geteuid() == 0) flags += " --no-sandbox";  // Chromium's sandbox refuses to run as root
    const std::filesystem::path dom = profile.Path() / "dom.html";
    // The DOM goes to standard output and from there into the file, while Chromium's own messages
    // are dropped so they cannot mix with the page.
    ASSERT_EQ(std::system((chromium + flags + " --dump-dom '" + url + "' > " + dom.string() + " 2>/dev/null").c_str()), 0);
    const std::string page = Read(dom);

    EXPECT_NE(page.find("data-loaded=\"true\""), std::string::npos) << "the page never finished loading:\n" << page.substr(0, 3000);
    struct Figure {
        const char* id;
        const char* shown;
    };
    for (const Figure& f : {Figure{"kpi-sessions", "6"}, Figure{"kpi-players", "1"}, Figure{"kpi-levels", "8"},
                            Figure{"kpi-winrate", "71.4 %"}, Figure{"kpi-impressions", "3"}, Figure{"kpi-revenue", "$1.75"},
                            Figure{"kpi-fps", "60.0 / 48.0"}}) {
        // The closing < is part of the search so that the whole value must match; without it "6"
        // would also accept "60".
        const std::string expected = std::string("id=\"") + f.id + "\">" + f.shown + "<";
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    }
    // The variants' table: 1-a won 3 of 3 finished levels, control 2 of 4.
    EXPECT_NE(page.find("<td>1-a</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"num\">100.0 %</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"num\">50.0 %</td>"), std::string::npos);
    EXPECT_EQ(page.find("No data for this period"), std::string::npos) << "every chart has data";

    const std::string shot = KESTRUNE_DASHBOARD_SCREENSHOT;
    // An earlier run's picture is removed first, so the size check below can only pass on a new
    // one. The path lies outside the temporary profile, and the picture remains after the test.
    std::filesystem::remove(shot);
    ASSERT_EQ(std::system((chromium + flags + " --screenshot=" + shot + " '" + url + "' > /dev/null 2>&1").c_str()), 0);
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

}  // namespace
}  // namespace Kestrune::Server
