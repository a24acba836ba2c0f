/*
 * Sends HTTP requests and hands each outcome to its callback from a later update, never from
 * inside Send. Send files the callback in _requests under the request's id, PollTransport queues
 * finished answers in _finished, and DeliverNext pairs the two again by id. An id no longer in
 * _requests is ignored, which is what keeps a callback from running twice. The remaining functions
 * build the API addresses from the session's data and mask addresses before they are logged.
 */
#include "game/publisher/RequestManager.h"

#include "engine/core/Log.h"
#include "engine/net/PercentEncoding.h"
#include "game/base/GamePlatform.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/CurlTransport.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <cctype>
#include <cstdlib>
#include <thread>

namespace Kestrune::GameUtils {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Taken by value because the name is lowercased in place, which makes the comparison ignore case.
bool IsSensitiveParameter(std::string name) {
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const char* kNames[] = {"token", "secret", "password", "passwd", "api_key", "apikey", "key",
                                   "auth", "authorization", "signature", "sig", "device_advertising_id"};
    for (const char* sensitive : kNames)
        if (name == sensitive) return true;
    // Substring matches catch compound names such as "access_token". Plain "key" is matched only
    // as a whole name in the list above, so "game_key" stays readable in the log.
    return name.find("token") != std::string::npos || name.find("secret") != std::string::npos ||
           name.find("password") != std::string::npos;
}

}  // namespace

void RequestManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetRequestManager(this);
}

void RequestManager::SetTransport(std::unique_ptr<HttpTransport> transport) {
    _transport = std::move(transport);
    // Every waiting callback hears of its request once, even when it is dropped with the old transport.
    std::map<HttpTransport::Id, Waiting> dropped;
    // Emptied before any callback runs: a callback may send a new request, which then goes into
    // the fresh map and to the new transport instead of changing the map being walked. Queued
    // answers are cleared too, so an old id cannot be matched with a new request.
    dropped.swap(_requests);
    _finished.clear();
    HttpResponse lost;
    lost.error = "the request was dropped with its transport";
    for (auto& [id, waiting] : dropped) Deliver(waiting.url, waiting.action, lost);
}

HttpTransport& RequestManager::Transport() {
    if (!_transport) _transport = std::make_unique<CurlTransport>();
    return *_transport;
}

void RequestManager::DebugLog(const std::string& message) const {
    const VXManager* root = VXMANAGER().Get();
    if (root && HasFlag(root->vxConfig.activeLogs, VXLogCategories::GURequests))
        ASH_LOG_INFO("GameUtils", "[GameUtils - Request] {}", message);
}

void RequestManager::SendGet(const std::string& uri, OnComplete action) {
    DebugLog("[GET] " + MaskUrl(uri));
    HttpRequest request;
    request.url = uri;
    // An empty action must stay an empty OnResponse, which Deliver tests for. Wrapping it in the
    // lambda would give a non-empty function that throws when it calls the empty one.
    Send(request, action ? OnResponse([action](const HttpResponse& r) {
        action(r.Ok() ? std::optional<std::string>(r.body) : std::nullopt);
    })
                         : OnResponse());
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
    DebugLog("[POST] " + MaskUrl(uri) + " = " + data);
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = uri;
    request.body = data;
    request.contentType = "application/json";
    Send(request, action ? OnResponse([action](const HttpResponse& r) {
        action(r.Ok() ? std::optional<std::string>(r.body) : std::nullopt);
    })
                         : OnResponse());
}

void RequestManager::Send(const HttpRequest& request, OnResponse action) {
    // Without a scheme the HTTP client would guess one and send the data wherever the text points: a store
    // build with no production address configured must fail here instead.
    if (!StartsWith(request.url, "http://") && !StartsWith(request.url, "https://")) {
        HttpResponse refused;
        refused.error = "no server address configured (the address must start with http:// or https://)";
        // Answered on a later frame like any other request: callers never see their callback run inside
        // their own call.
        const HttpTransport::Id id = _nextRefusedId++;
        _requests[id] = Waiting{request.url, std::move(action)};
        _finished.emplace_back(id, std::move(refused));
        return;
    }
    const HttpTransport::Id id = Transport().Start(request);
    _requests[id] = Waiting{request.url, std::move(action)};
}

// Answers leave in the order they were queued, so five that finish together are spread over five
// updates.
void RequestManager::OnUpdate() {
    PollTransport();
    DeliverNext();
}

bool RequestManager::WaitForAnswers(std::chrono::milliseconds budget) {
    // A steady clock keeps the budget independent of changes to the system time. Polling comes
    // before the time check, so even a zero budget gets one round. Callbacks may send further
    // requests, and those are waited for within the same budget.
    const auto end = std::chrono::steady_clock::now() + budget;
    while (true) {
        PollTransport();
        while (!_finished.empty()) DeliverNext();
        if (_requests.empty()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void RequestManager::PollTransport() {
    // Reads _transport directly, since Transport() would create a client merely to find it idle.
    if (!_transport || _transport->InFlight() == 0) return;
    _polled.clear();
    _transport->Poll(_polled);
    for (auto& done : _polled)
        if (_requests.count(done.first)) _finished.push_back(std::move(done));
}

void RequestManager::DeliverNext() {
    if (_finished.empty()) return;
    auto [id, response] = std::move(_finished.front());
    _finished.pop_front();
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    // Moved out and erased before the callback runs, so that the callback can call Send or
    // SetTransport without invalidating what is being delivered, and Pending() no longer counts
    // this request.
    Waiting pending = std::move(it->second);
    _requests.erase(it);
    Deliver(pending.url, pending.action, response);
}

void RequestManager::Deliver(const std::string& url, const OnResponse& action, const HttpResponse& response) const {
    if (!response.Ok()) {
        // The transport's own error text takes precedence; an answer with only a bad status is
        // logged as, for example, "HTTP 404".
        std::string why = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
        ASH_LOG_WARN("GameUtils", "[RequestManager][ERROR] {} {}", MaskUrl(url), why);
    }
    if (action) action(response);
}

std::string RequestManager::MaskUrl(const std::string& url) {
    std::string out = url;
    // user:password@host
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const size_t hostStart = scheme + 3;
        const size_t pathStart = out.find_first_of("/?#", hostStart);
        // The search runs backwards from the start of the path, so an '@' later in the address is
        // not taken for credentials, and a password containing '@' is covered whole:
        // "bob:p@w@host/a@b" becomes "***@host/a@b".
        const size_t at = out.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
        if (at != std::string::npos && at >= hostStart) out.replace(hostStart, at - hostStart, "***");
    }
    const size_t query = out.find('?');
    if (query == std::string::npos) return out;
    std::string masked = out.substr(0, query + 1);
    size_t pos = query + 1;
    // The bound includes out.size() so that a query ending in "&" still gets its last, empty pair,
    // after which the loop breaks.
    while (pos <= out.size()) {
        size_t end = out.find_first_of("&#", pos);
        if (end == std::string::npos) end = out.size();
        const std::string pair = out.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        // A name without a value has nothing to hide and is copied as it is. "?a=1&token=xyz#top"
        // becomes "?a=1&token=***#top".
        if (eq != std::string::npos && eq + 1 < pair.size() && IsSensitiveParameter(pair.substr(0, eq))) {
            masked += pair.substr(0, eq + 1) + "***";
        } else {
            masked += pair;
        }
        if (end >= out.size()) break;
        masked += out[end];
        if (out[end] == '#') {
            masked += out.substr(end + 1);
            break;
        }
        pos = end + 1;
    }
    return masked;
}

std::string RequestManager::GetUrlEmptyStatic(const std::string& path, bool prod) const {
    return GetUrlEmptyStatic(VXMANAGER().Get(), path, prod);
}

std::string RequestManager::GetUrlEmptyStatic(const VXManager* root, const std::string& path, bool prod) {
    std::string base;
    // A variable that is set but empty counts as unset. A filled one wins over both configured
    // addresses, even when prod is true.
    if (const char* forced = std::getenv(SERVER_URL_ENV); forced && *forced) {
        base = forced;
    } else if (root) {
        base = (root->vxConfig.serverDevMode && !prod) ? root->vxConfig.serverUrlDev : root->vxConfig.serverUrlProd;
    }
    // No separator is put between base and version: a base ending in "/v" with path "session" ends
    // in "/v6/session". With an empty base the result is "6/session", which Send refuses for lack
    // of a scheme.
    return base + std::to_string(VERSION) + "/" + path;
}

// The first "&" directly after "?" only makes an empty pair, which MaskUrl copies unchanged. The
// text in gets is appended as given, so the caller escapes its values and starts it with "&", as
// in "&level=3".
std::string RequestManager::GetUrl(const std::string& path, const std::string& gets) const {
    return GetUrlEmpty(path) + "?" + "&game_key=" + ash::PercentEncode(GetGameKey()) +
           "&game_version=" + ash::PercentEncode(GetGameVersion()) +
           "&game_ab_testing=" + ash::PercentEncode(GetGameAbTesting()) +
           "&device_platform=" + std::to_string(GetDevicePlatform()) +
           "&device_key=" + ash::PercentEncode(GetDeviceKey()) +
           "&device_advertising_id=" + ash::PercentEncode(GetAdvertisingId()) + gets;
}

std::string RequestManager::GetGameKey() const { return VXMANAGER() != nullptr ? VXMANAGER()->vxConfig.gameVxId : ""; }
std::string RequestManager::GetGameVersion() const { return Platform().App().version; }

std::string RequestManager::GetGameAbTesting() const {
    VXManager* root = VXMANAGER().Get();
    ABTestingManager* ab = root ? root->abTestingManager().Get() : nullptr;
    return ab ? ab->GetPlayerSample() : "";
}

std::string RequestManager::GetDeviceKey() const { return VXMANAGER() != nullptr ? VXMANAGER()->vxConfig.deviceKey(Platform().App()) : ""; }

// Without a session or its data manager the value is empty, and GetUrl still sends the parameter
// with nothing after "=".
std::string RequestManager::GetAdvertisingId() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    return data ? data->GetAdvertisingId() : "";
}

}  // namespace Kestrune::GameUtils
