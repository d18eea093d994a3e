// WebHttp: the page's transport: the browser's fetch, which works on its own
// while the game's frames go on; answers come back between frames.
#pragma once

#include <functional>
#include <unordered_map>

#include "platform/net/http_transport.h"

namespace platform {

class WebHttp final : public HttpTransport {
public:
    WebHttp();
    ~WebHttp() override;
    void Start(std::uint64_t id, const HttpRequest& request, Done done) override;

    // The page's answer to request `id` (status 0: none came, `error` says why).
    static void Arrive(double id, int status, const char* body, const char* error);

private:
    std::unordered_map<std::uint64_t, Done> m_Waiting;
};

}  // namespace platform
