// The libcurl transport against a small HTTP server on the loopback address.
#include "game/publisher/CurlTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

// Serves four fixed paths from its own thread on a free port, for as long as the object lives.
class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        // 64 KiB, four times the 16 KiB limit the test gives the transport.
        _server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // Sends back the content type and the body joined by a bar, so one comparison covers both.
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // Binding comes before the thread starts so the port is known at once. The constructor
        // then waits until the server runs, since a request sent earlier could go unanswered.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        // stop makes the listening call return, and only then can join finish; a thread still
        // joinable at destruction would end the process.
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

/// Polls as a frame loop would until the one request finished; the bound only guards a hung test.
HttpResponse RunOne(CurlTransport& transport, const HttpRequest& request) {
    // The transport must be idle on entry, as the checks below expect exactly one answer and
    // nothing left in flight.
    const HttpTransport::Id id = transport.Start(request);
    std::vector<std::pair<HttpTransport::Id, HttpResponse>> finished;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (finished.empty() && std::chrono::steady_clock::now() < limit) {
        transport.Poll(finished);
        std::this_thread::yield();
    }
    EXPECT_EQ(finished.size(), 1u);
    if (finished.empty()) return {};
    EXPECT_EQ(finished[0].first, id);
    EXPECT_EQ(transport.InFlight(), 0u);
    return finished[0].second;
}

TEST(CurlTransportTest, AnswersStatusesAndFailures) {
    LoopbackServer server;
    CurlTransport transport(CurlTransportSettings{.maxResponseBytes = 16 * 1024});
    struct Case {
        const char* name;
        HttpRequest request;
        bool delivered;
        long status;
        std::string body;
    };
    // A 404 still counts as delivered and keeps its body, but Ok is false and an error text is
    // set. Where nothing was delivered the status is 0 and the body empty, even for the large
    // answer, which the server did send.
    const Case cases[] = {
        {"answer", {HttpRequest::Method::Get, server.Url("/ok"), "", ""}, true, 200, "hello"},
        {"not found", {HttpRequest::Method::Get, server.Url("/missing"), "", ""}, true, 404, "no such thing"},
        {"post", {HttpRequest::Method::Post, server.Url("/echo"), R"({"a":1})", "application/json"}, true, 200,
         R"(application/json|{"a":1})"},
        {"answer too large", {HttpRequest::Method::Get, server.Url("/large"), "", ""}, false, 0, ""},
        {"nobody listening", {HttpRequest::Method::Get, "http://127.0.0.1:1/x", "", ""}, false, 0, ""},
        {"other scheme", {HttpRequest::Method::Get, "file:///etc/passwd", "", ""}, false, 0, ""},
    };
    // All cases share one transport, so a failed request must leave it fit for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = RunOne(transport, c.request);
        EXPECT_EQ(response.delivered, c.delivered) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.Ok(), c.status == 200);
        EXPECT_EQ(response.error.empty(), c.status == 200);
    }
}

}  // namespace
}  // namespace Kestrune::test
