/*
 * Serves the session store over HTTP. The constructor configures the library's server and
 * registers the routes; after that Bind must succeed before Listen, which blocks its thread until
 * Stop is called from another. Requests pass a pre-routing check that guards paths under /api/
 * with the operator token, then reach a handler that validates its input, calls the store and
 * writes JSON. Handlers can run at the same time on the pool's threads and share the store and the
 * options, which are only read once the constructor is done.
 */
#include "server/http/ApiServer.h"

#include "server/document/GameSettings.h"
#include "server/http/Auth.h"
#include "server/http/DashboardAssets.h"
#include "server/store/SessionStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <chrono>
#include <ctime>
#include <thread>

namespace Kestrune::Server {
namespace {

using Json = nlohmann::json;

// Messages can quote request text cut at a byte count, which may split a UTF-8 character. A strict
// dump would throw on that; the replace handler writes a substitute character instead.
void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& message) { Reply(res, status, {{"error", message}}); }

// Request texts in a log line stay on that line: control bytes become '?'.
std::string Printable(std::string_view text, size_t limit = 200) {
    // Cut first, so a huge text is never copied whole. "a\nb" becomes "a?b". The cast keeps UTF-8
    // bytes: as signed char they would be negative and count as control bytes.
    std::string out(text.substr(0, limit));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// Logs what went wrong with a request, never its headers (the operator token) or its body.
void LogRejection(const httplib::Request& req, int status, const std::string& why) {
    // The library has already percent-decoded the path, so a %0A in the address is a real line
    // break by now and has to go through Printable.
    std::fprintf(stderr, "[server] %s %s -> %d: %s (from %s)\n", Printable(req.method, 16).c_str(),
                 Printable(req.path).c_str(), status, Printable(why, 400).c_str(), req.remote_addr.c_str());
}

// Absent or malformed numbers give the fallback, while numbers out of range are moved to the
// nearer bound. For days (fallback 30, range 1 to 3650), "7x" gives 30 and "9999" gives 3650.
int64_t ParamInt(const httplib::Request& req, const char* name, int64_t fallback, int64_t min, int64_t max) {
    if (!req.has_param(name)) return fallback;
    const std::string text = req.get_param_value(name);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at once on an empty text and leaves `end` on the terminator, which would pass
    // as a valid 0, hence the separate test.
    if (text.empty() || *end != '\0') return fallback;
    return std::clamp<int64_t>(value, min, max);
}

void Static(httplib::Response& res, const char* content, const char* type) {
    res.set_content(content, type);
    // The page draws everything itself: nothing from elsewhere may load or frame it.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self' data:;"
                   " frame-ancestors 'none'; base-uri 'none'; form-action 'none'");
    // Holds the browser to the declared type instead of letting it guess one from the content.
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
}

}  // namespace

// The store is held by reference and must outlive the server.
ApiServer::ApiServer(SessionStore& store, ServerOptions options)
    : _store(store), _options(std::move(options)), _http(std::make_unique<httplib::Server>()) {
    // Reads the member, since the parameter has been moved from. A pool of zero threads would
    // accept connections and never answer them, so at least one is kept.
    const size_t threads = std::max<size_t>(1, _options.threads);
    _http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    _http->set_payload_max_length(_options.maxBodyBytes);
    // A connection occupies a pool thread while it is served, so these timeouts bound how long a
    // slow or idle client can hold one.
    _http->set_read_timeout(10, 0);
    _http->set_write_timeout(10, 0);
    _http->set_keep_alive_timeout(5);
    // The library's listen backlog is small: reusing connections keeps clients out of it.
    _http->set_keep_alive_max_count(100000);
    // Answers are small: without this, delayed acknowledgements hold each one back by tens of ms.
    _http->set_tcp_nodelay(true);
    Routes();
}

// Stop only signals the accept loop and does not wait for it, so a thread inside Listen must have
// returned before the object is destroyed.
ApiServer::~ApiServer() { Stop(); }

// Returns the port in use, or -1 with `error` set. With port 0 the system picks a free one, and
// the return value is how the caller learns which.
int ApiServer::Bind(std::string& error) {
    int port = _options.port;
    if (port == 0) {
        port = _http->bind_to_any_port(_options.host);
    } else if (!_http->bind_to_port(_options.host, port)) {
        port = -1;
    }
    // Names the configured port, because `port` is already -1 here.
    if (port < 0) error = "cannot listen on " + _options.host + ":" + std::to_string(_options.port);
    return port;
}

bool ApiServer::Listen() { return _http->listen_after_bind(); }
void ApiServer::Stop() {
    if (_http) _http->stop();
}
bool ApiServer::IsRunning() const { return _http->is_running(); }

// For a caller that runs Listen on another thread and must not connect too early. It polls about
// once a millisecond and counts the sleeps, so the real wait can exceed timeoutMs; with 0 it
// checks once.
bool ApiServer::WaitUntilRunning(int timeoutMs) const {
    for (int waited = 0; !_http->is_running(); waited += 1) {
        if (waited >= timeoutMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Prefix and version are joined without a separator, so the prefix has to bring its own leading
// slash.
std::string ApiServer::SessionPath() const { return _options.prefix + std::to_string(kApiVersion) + "/analytics/session"; }

void ApiServer::Routes() {
    httplib::Server& http = *_http;
    const std::string api = _options.prefix + std::to_string(kApiVersion);

    http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // The library calls this for any error status, including answers a handler has already
        // written. Those have a body and must not be overwritten.
        if (!res.body.empty()) return;
        if (res.status == 413) {
            LogRejection(req, 413, "body over the size limit");
            Error(res, 413, "body over the size limit");
        } else if (res.status == 404) {
            Error(res, 404, "no such address");
        } else {
            Error(res, res.status, "request refused");
        }
    });
    // Keeps an exception in a handler from going further. The client and the log get only a
    // general text, not the exception's own.
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        LogRejection(req, 500, "internal error");
        Error(res, 500, "internal error");
    });

    // The game's write path: no token, only a known game key inside the document.
    http.Post(SessionPath(), [this](const httplib::Request& req, httplib::Response& res) {
        const std::string type = req.get_header_value("Content-Type");
        // Tests the start of the value, so "application/json; charset=utf-8" is accepted too.
        if (type.rfind("application/json", 0) != 0) {
            LogRejection(req, 415, "content type \"" + type.substr(0, 64) + "\"");
            return Error(res, 415, "the session document must be sent as application/json");
        }
        SessionRecord record;
        DocumentError fault;
        // The game key is inside the body, so the document has to be read before the game can be
        // checked.
        if (!ReadSessionDocument(req.body, _options.limits, record, fault)) {
            LogRejection(req, 400, fault.Text());
            return Error(res, 400, fault.Text());
        }
        if (!_store.IsKnownGame(record.gameKey)) {
            const std::string why = "unknown game key \"" + record.gameKey.substr(0, 128) + "\"";
            LogRejection(req, 403, why);
            return Error(res, 403, why);
        }
        std::string error;
        switch (_store.Store(record, int64_t(std::time(nullptr)), error)) {
            case StoreOutcome::Stored: return Reply(res, 200, {{"status", "stored"}, {"key", record.sessionKey}});
            // A session that is already stored also gets 200: a client that lost the first answer
            // and sends again sees success and can stop retrying.
            case StoreOutcome::Duplicate: return Reply(res, 200, {{"status", "duplicate"}, {"key", record.sessionKey}});
            case StoreOutcome::Failed:
                // The store's own error text goes to the log only; the client is told to wait 30
                // seconds and resend.
                LogRejection(req, 503, "storage failed: " + error);
                res.set_header("Retry-After", "30");
                return Error(res, 503, "storage unavailable, send again later");
        }
    });

    // The game-settings answer of the configuration import.
    http.Get(api + R"(/games/setting/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string gameKey = req.matches[1];
        const std::string bundleId = req.matches[2];
        // An unknown game and a known one without settings both end in the same 404.
        std::optional<std::string> settings = _store.IsKnownGame(gameKey) ? _store.GameSettings(gameKey) : std::nullopt;
        if (!settings) return Error(res, 404, "unknown game key");
        // A game with a bundle id set answers only to that bundle: a mistyped one must not import the
        // ids of another build.
        Json record = Json::parse(*settings, nullptr, false);
        // Without an android_key, or with an empty one, `expected` stays empty and any bundle id
        // is accepted.
        const std::string expected = record.is_object() ? record.value("android_key", std::string()) : std::string();
        if (!expected.empty() && expected != bundleId) return Error(res, 404, "bundle id does not match the game");
        res.set_content(GameSettingsAnswer(*settings), "application/json");
    });

    http.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        Reply(res, 200, {{"status", "ok"}, {"backend", _store.Backend()}});
    });

    http.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/dashboard"); });
    // The page, script and style need no token because they lie outside /api/; the data behind
    // that path does.
    http.Get("/dashboard", [](const httplib::Request&, httplib::Response& res) {
        Static(res, kDashboardHtml, "text/html; charset=utf-8");
    });
    http.Get("/dashboard.js", [](const httplib::Request&, httplib::Response& res) {
        Static(res, kDashboardJs, "text/javascript; charset=utf-8");
    });
    http.Get("/dashboard.css", [](const httplib::Request&, httplib::Response& res) {
        Static(res, kDashboardCss, "text/css; charset=utf-8");
    });

    // Everything under /api/ is the operators': a bearer token, compared in constant time.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The library runs this handler before it looks for a route, so it guards the /api/ routes
        // below although they are registered later. Unhandled means carry on with routing, Handled
        // means the answer is complete.
        if (req.path.rfind("/api/", 0) != 0) return httplib::Server::HandlerResponse::Unhandled;
        // With no token configured the API stays closed rather than open, and this must be decided
        // before the comparison. The status is 403, not 401, as no credential could help.
        if (_options.operatorToken.empty()) {
            Error(res, 403, "the read API is closed: no operator token is configured");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!IsOperator(req.get_header_value("Authorization"), _options.operatorToken)) {
            LogRejection(req, 401, "missing or wrong operator token");
            res.set_header("WWW-Authenticate", "Bearer");
            Error(res, 401, "operator token required");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Set here once for the /api/ routes, so that browsers and proxies keep no copy of
        // operator data.
        res.set_header("Cache-Control", "no-store");
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.Get("/api/games", [this](const httplib::Request&, httplib::Response& res) {
        Json games = Json::array();
        for (const GameSummary& g : _store.Games())
            games.push_back({{"game_key", g.gameKey}, {"name", g.name}, {"sessions", g.sessions},
                             {"last_session_at", g.lastSessionAt}});
        Reply(res, 200, {{"games", games}, {"backend", _store.Backend()}});
    });

    http.Post("/api/games", [this](const httplib::Request& req, httplib::Response& res) {
        Json body = Json::parse(req.body, nullptr, false);
        // Unparsable text yields a discarded value, which is not an object, so it gets the same
        // 400 as a wrong shape. `contains` comes first because operator[] would insert an absent
        // member.
        if (!body.is_object() || !body.contains("game_key") || !body["game_key"].is_string())
            return Error(res, 400, "expected {\"game_key\": \"...\"}");
        std::string error;
        if (!_store.RegisterGame(body["game_key"], error)) return Error(res, 400, error);
        Reply(res, 200, {{"game_key", body["game_key"]}});
    });

    http.Get("/api/stats", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string gameKey = req.get_param_value("game_key");
        if (!_store.IsKnownGame(gameKey)) return Error(res, 404, "unknown game key");
        const int64_t days = ParamInt(req, "days", 30, 1, 3650);
        // The default follows the clamped number of days: up to two days are grouped by hour, at
        // most 48 buckets, and longer spans by day. Explicit values are held between one minute
        // and 31 days.
        const int64_t bucket = ParamInt(req, "bucket", days <= 2 ? 3600 : 86400, 60, 86400 * 31);
        const int64_t since = int64_t(std::time(nullptr)) - days * 86400;
        std::string error;
        std::string stats = _store.Stats(gameKey, since, bucket, error);
        // An empty result is how Stats reports failure here, whereas the sessions route below goes
        // by the error text.
        if (stats.empty()) {
            LogRejection(req, 503, "stats query failed: " + error);
            return Error(res, 503, "storage unavailable");
        }
        res.set_content(stats, "application/json");
    });

    http.Get("/api/sessions", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string gameKey = req.get_param_value("game_key");
        if (!_store.IsKnownGame(gameKey)) return Error(res, 404, "unknown game key");
        std::string error;
        // The upper bound of 1000 documents limits the size of one answer; further ones are
        // reached through the offset.
        std::string documents = _store.Documents(gameKey, ParamInt(req, "limit", 50, 1, 1000),
                                                 ParamInt(req, "offset", 0, 0, INT64_MAX), error);
        if (!error.empty()) return Error(res, 503, "storage unavailable");
        res.set_content(documents, "application/json");
    });

    http.Get(R"(/api/games/([^/]+)/settings)", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::string> settings = _store.GameSettings(req.matches[1]);
        if (!settings) return Error(res, 404, "unknown game key");
        // Sent as stored, with secrets included, unlike the game's route, which passes through
        // GameSettingsAnswer. The token check is what permits this.
        res.set_content(*settings, "application/json");
    });

    http.Put(R"(/api/games/([^/]+)/settings)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string gameKey = req.matches[1];
        if (!_store.IsKnownGame(gameKey)) return Error(res, 404, "unknown game key");
        std::string normalised, error;
        // Replaces the settings rather than patching them: keys absent from the body return to
        // their defaults. Nothing is stored unless the whole edit passes.
        if (!NormaliseGameSettings(req.body, gameKey, normalised, error)) return Error(res, 400, error);
        if (!_store.PutGameSettings(gameKey, normalised, error)) return Error(res, 503, "storage unavailable");
        // Logs which game changed but not the values, which can include a secret.
        std::fprintf(stderr, "[server] settings of %s changed by an operator (from %s)\n", Printable(gameKey).c_str(),
                     req.remote_addr.c_str());
        // Returns the completed record, so the client sees the defaults that were filled in.
        res.set_content(normalised, "application/json");
    });
}

}  // namespace Kestrune::Server
