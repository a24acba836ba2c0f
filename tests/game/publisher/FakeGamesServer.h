#pragma once
// A games server in the test process behind the request layer's transport seam: it stores session
// documents once per session key, as the real one does, and can be down or lose its answers.
#include "game/base/JsonRecords.h"
#include "game/publisher/AnalyticsRecords.h"
#include "game/publisher/HttpTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kestrune::test {

struct FakeGamesServer {
    /// Down: nothing arrives, every request fails without an answer.
    bool up = true;
    /// The request arrives and is handled, but its answer never comes back (a process killed meanwhile).
    bool loseAnswers = false;
    /// Status given to every request when not 0.
    long forcedStatus = 0;
    /// Sessions the server fails on, with `failingStatus` (a document that makes it crash, say).
    std::set<std::string> failingKeys;
    long failingStatus = 500;
    /// Requests the game started, whether or not they arrived.
    std::vector<GameUtils::HttpRequest> sent;
    /// Requests that arrived.
    std::vector<GameUtils::HttpRequest> received;
        GameUtils::AppData Document(size_t sentIndex) const {
        GameUtils::AppData document;
        EXPECT_TRUE(ash::json::FromJson(sent.at(sentIndex).body, document).Ok()) << sent.at(sentIndex).body;
        return document;
    }

    /// Stored session documents by session key, in arrival order of first storage.
    std::map<std::string, GameUtils::AppData> stored;
    int duplicates = 0;

    GameUtils::HttpResponse Handle(const GameUtils::HttpRequest& request) {
        received.push_back(request);
        GameUtils::HttpResponse response;
        response.delivered = true;
        if (forcedStatus != 0) {
            response.status = forcedStatus;
            response.body = R"({"error":"forced"})";
            return response;
        }
        if (request.url.find("/analytics/session") == std::string::npos) {
            response.status = 200;
            response.body = "answer of " + request.url;
            return response;
        }
        GameUtils::AppData document;
        if (!ash::json::FromJson(request.body, document).Ok() || !document.session || !document.session->key) {
            response.status = 400;
            response.body = R"({"error":"not a session document"})";
            return response;
        }
        const std::string key = *document.session->key;
        if (failingKeys.contains(key)) {
            response.status = failingStatus;
            response.body = R"({"error":"internal"})";
            return response;
        }
        const bool fresh = stored.emplace(key, document).second;
        if (!fresh) ++duplicates;
        response.status = 200;
        response.body = std::string(R"({"status":")") + (fresh ? "stored" : "duplicate") + R"(","key":")" + key + "\"}";
        return response;
    }
};

/// Answers each request at the first poll after it started (one frame later), from `server`.
class FakeTransport final : public GameUtils::HttpTransport {
public:
    explicit FakeTransport(FakeGamesServer& server) : _server(server) {}

    Id Start(const GameUtils::HttpRequest& request) override {
        _server.sent.push_back(request);
        _pending.emplace_back(_nextId, request);
        return _nextId++;
    }
    void Poll(std::vector<std::pair<Id, GameUtils::HttpResponse>>& finished) override {
        std::vector<std::pair<Id, GameUtils::HttpRequest>> still;
        for (auto& [id, request] : _pending) {
            if (!_server.up) {
                GameUtils::HttpResponse refused;
                refused.error = "Couldn't connect to server";
                finished.emplace_back(id, refused);
                continue;
            }
            GameUtils::HttpResponse response = _server.Handle(request);
            if (_server.loseAnswers) {
                _lost.push_back(id);
                continue;
            }
            finished.emplace_back(id, std::move(response));
        }
        _pending.swap(still);
    }
    size_t InFlight() const override { return _pending.size() + _lost.size(); }

private:
    FakeGamesServer& _server;
    std::vector<std::pair<Id, GameUtils::HttpRequest>> _pending;
    std::vector<Id> _lost;
    Id _nextId = 1;
};

}  // namespace Kestrune::test
