#pragma once
// The seam between the request layer and the network: the game uses the libcurl transport, tests a fake
// one that answers when told to.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Kestrune::GameUtils {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;
    /// Sent as "Content-Type" when not empty (POST only).
    std::string contentType;
};

struct HttpResponse {
    /// False when no answer arrived (no connection, timeout, refused address, answer too large).
    bool delivered = false;
    /// The HTTP status; 0 when nothing was delivered.
    long status = 0;
    std::string body;
    /// Why it failed, for the log; empty on a 2xx answer.
    std::string error;

    bool Ok() const { return delivered && status >= 200 && status < 300; }
};

class HttpTransport {
public:
    using Id = uint64_t;
    virtual ~HttpTransport() = default;
    /// Starts a request without blocking and returns its id (never 0).
    virtual Id Start(const HttpRequest& request) = 0;
    /// Advances the requests in flight without blocking and appends the ones that finished.
    virtual void Poll(std::vector<std::pair<Id, HttpResponse>>& finished) = 0;
    /// Requests started and not yet reported by Poll.
    virtual size_t InFlight() const = 0;
};

}  // namespace Kestrune::GameUtils
