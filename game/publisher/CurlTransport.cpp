/*
 * Runs HTTP requests on one libcurl multi handle that advances only when Poll is called. Start
 * gives each request an id and a heap-held Transfer, then either queues it in libcurl or sets it
 * aside as failed. Poll reports both kinds through the same list and frees what it reports, so a
 * caller handles every failure in one place. Nothing here locks the shared maps and lists, so
 * calls on one transport must not overlap.
 */
#include "game/publisher/CurlTransport.h"

#include <curl/curl.h>

#include <map>
#include <mutex>

namespace Kestrune::GameUtils {
namespace {

// libcurl keeps raw pointers to this object and to its body, so it lives behind a unique_ptr and
// must not move or die while its easy handle is in use.
struct Transfer {
    HttpTransport::Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // kept alive: libcurl reads the POST body from it
    std::string answer;
    size_t maxBytes = 0;
    bool tooLarge = false;
    std::string immediateError;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The limit itself is allowed: with 1048576 bytes, 1048000 held plus a chunk of 576 fits,
    // while a chunk of 577 fails. Returning a count other than the one offered makes libcurl end
    // the transfer with a write error.
    if (transfer->answer.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlTransport::Impl {
    CurlTransportSettings settings;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    /// Requests that failed before reaching libcurl, reported at the next Poll like any other.
    std::vector<std::unique_ptr<Transfer>> failedAtStart;
    // Counting from 1 keeps 0 free, as the interface promises.
    Id nextId = 1;

    // The easy handle goes first because it still refers to the header list. A handle added to the
    // multi handle must be removed from it before this call.
    static void Release(Transfer& t) {
        if (t.easy) curl_easy_cleanup(t.easy);
        if (t.headers) curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }
};

CurlTransport::CurlTransport(CurlTransportSettings settings) : _impl(std::make_unique<Impl>()) {
    GlobalInit();
    _impl->settings = settings;
    _impl->multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    // Requests still running are dropped without a report. Each handle leaves the multi handle
    // before it is freed, and the multi handle goes last.
    for (auto& [easy, transfer] : _impl->running) {
        curl_multi_remove_handle(_impl->multi, easy);
        Impl::Release(*transfer);
    }
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

HttpTransport::Id CurlTransport::Start(const HttpRequest& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = _impl->nextId++;
    transfer->maxBytes = _impl->settings.maxResponseBytes;
    const Id id = transfer->id;
    CURL* easy = _impl->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        transfer->immediateError = "the HTTP client could not be started";
        _impl->failedAtStart.push_back(std::move(transfer));
        return id;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore an ordinary answer: a 301 comes back delivered, with the error "HTTP
    // 301".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _impl->settings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, _impl->settings.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (request.method == HttpRequest::Method::Post) {
        transfer->body = request.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy this buffer, hence the Transfer's own copy of the body. The
        // explicit size lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->body.size()));
        // Without this header libcurl labels a POST as a URL-encoded form.
        if (!request.contentType.empty())
            transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
        // A bare POST waits a second for "100 Continue" on larger bodies: the frame budget has no room for it.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    if (curl_multi_add_handle(_impl->multi, easy) != CURLM_OK) {
        Impl::Release(*transfer);
        transfer->immediateError = "the request could not be queued";
        _impl->failedAtStart.push_back(std::move(transfer));
        return id;
    }
    _impl->running.emplace(easy, std::move(transfer));
    return id;
}

void CurlTransport::Poll(std::vector<std::pair<Id, HttpResponse>>& finished) {
    for (auto& transfer : _impl->failedAtStart) {
        HttpResponse response;
        response.error = transfer->immediateError;
        finished.emplace_back(transfer->id, std::move(response));
    }
    _impl->failedAtStart.clear();
    if (_impl->running.empty()) return;

    int active = 0;
    curl_multi_perform(_impl->multi, &active);
    // The zero timeout makes this a check of the sockets, not a wait. The second perform handles
    // whatever has become ready since the first.
    curl_multi_poll(_impl->multi, nullptr, 0, 0, nullptr);
    curl_multi_perform(_impl->multi, &active);

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_impl->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message is no longer valid once its handle is removed, so the handle and the result
        // are copied out first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto it = _impl->running.find(easy);
        if (it == _impl->running.end()) continue;
        Transfer& transfer = *it->second;
        HttpResponse response;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.delivered = true;
            response.status = status;
            response.body = std::move(transfer.answer);
            // A 404 is still delivered, with its status and body, but also carries an error text.
            if (status < 200 || status >= 300) response.error = "HTTP " + std::to_string(status);
        } else {
            // Our own abort reaches us only as a general write error, so the flag is tested first
            // to give the real reason.
            response.error = transfer.tooLarge ? "the answer is larger than " + std::to_string(transfer.maxBytes) + " bytes"
                                               : curl_easy_strerror(code);
        }
        // The id is read before the erase destroys the Transfer, and the handle is removed before
        // it is freed.
        finished.emplace_back(transfer.id, std::move(response));
        curl_multi_remove_handle(_impl->multi, easy);
        Impl::Release(transfer);
        _impl->running.erase(it);
    }
}

size_t CurlTransport::InFlight() const { return _impl->running.size() + _impl->failedAtStart.size(); }

}  // namespace Kestrune::GameUtils
