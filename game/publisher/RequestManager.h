#pragma once
#include "game/publisher/BaseManager.h"
#include "game/publisher/HttpTransport.h"
#include "game/publisher/RunOnly.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Kestrune::GameUtils {

/// The small HTTP client of the publisher's games API. The base addresses are settings of the configuration
/// (the development one points at a server on the local machine). Requests never block the frame: their
/// completion is polled once per frame and at most one finished request is delivered per frame.
class RequestManager : public BaseManager {
    ASH_COMPONENT(RequestManager)

    static constexpr int kExecutionOrder = -15;
    /// API version in every address.
    static constexpr int VERSION = 6;
    static constexpr int PLATFORM = 2;
    /// Environment variable that replaces the configured base address (a staging server, a test server).
    static constexpr const char* SERVER_URL_ENV = "KESTRUNE_SERVER_URL";

    /// Base address + VERSION + "/" + path; the development base when the configuration's development mode
    /// is on and `prod` is false.
    std::string GetUrlEmptyStatic(const std::string& path, bool prod = false) const;
    /// The same for the session of `root` (the base address is empty without one); the address in
    /// SERVER_URL_ENV instead when it is set.
    static std::string GetUrlEmptyStatic(const VXManager* root, const std::string& path, bool prod = false);
    std::string GetUrlEmpty(const std::string& path) const { return GetUrlEmptyStatic(path, false); }
    /// GetUrlEmpty(path) + "?&game_key=..." with the game, version, sample, platform, device and
    /// advertising id, each value escaped for a query string, then `gets`.
    std::string GetUrl(const std::string& path, const std::string& gets = "") const;

    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;
    int GetDevicePlatform() const { return PLATFORM; }
    std::string GetDeviceKey() const;
    std::string GetAdvertisingId() const;

    /// `url` fit for a log: credentials before the host and the values of query parameters that carry
    /// secrets or personal identifiers become "***".
    static std::string MaskUrl(const std::string& url);

    /// The answer's text, or none when the request failed (no answer, or a status outside 2xx).
    using OnComplete = std::function<void(const std::optional<std::string>&)>;
    /// The whole answer, for callers that treat statuses differently.
    using OnResponse = std::function<void(const HttpResponse&)>;

    void SendGet(const std::string& uri, OnComplete action = {});
    /// POSTs `data` as "application/json".
    void SendPost(const std::string& uri, const std::string& data, OnComplete action = {});
    void Send(const HttpRequest& request, OnResponse action);
    /// Blocks until every request in flight was answered and delivered, or `budget` ran out (false then).
    /// Only for the quit path, where no frame follows to poll them.
    bool WaitForAnswers(std::chrono::milliseconds budget);
    /// Requests sent and not delivered yet.
    size_t Pending() const { return _requests.size(); }

    /// Replaces the network (tests give a fake one). Requests in flight on the old one are dropped and their
    /// callbacks told so (as failures).
    void SetTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport& Transport();

    /// Logs "[GameUtils - Request]" and `message` when request logging is on.
    void DebugLog(const std::string& message) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Waiting {
        std::string url;
        OnResponse action;
    };
    void PollTransport();
    void DeliverNext();
    void Deliver(const std::string& url, const OnResponse& action, const HttpResponse& response) const;

    RunOnly<HttpTransport> _transport;
    std::map<HttpTransport::Id, Waiting> _requests;
    std::deque<std::pair<HttpTransport::Id, HttpResponse>> _finished;
    std::vector<std::pair<HttpTransport::Id, HttpResponse>> _polled;
    /// Ids of requests refused before reaching the transport, far from the transport's own.
    HttpTransport::Id _nextRefusedId = HttpTransport::Id(1) << 63;
};

}  // namespace Kestrune::GameUtils
