#pragma once
#include "game/publisher/HttpTransport.h"

#include <memory>

namespace Kestrune::GameUtils {

struct CurlTransportSettings {
    long connectTimeoutMs = 5000;
    /// The whole exchange, connection included.
    long totalTimeoutMs = 15000;
    /// Larger answers are cut off and reported as failed: no server of ours sends that much.
    size_t maxResponseBytes = 1 << 20;
};

/// HTTP over libcurl's multi interface: every request runs inside Poll, which never waits, so the frame is
/// never held up by the network. Only http and https addresses are followed, and redirects are not.
class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(CurlTransportSettings settings = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    Id Start(const HttpRequest& request) override;
    void Poll(std::vector<std::pair<Id, HttpResponse>>& finished) override;
    size_t InFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Kestrune::GameUtils
