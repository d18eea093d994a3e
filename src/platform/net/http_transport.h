// HttpTransport: what carries Http's requests: libcurl on a worker thread on
// the desktop (curl_http.h), the browser's fetch (web/web_http.h), a script
// in tests (scripted_http.h).
//
// Rules for implementers: Start never blocks on the network; `done` is called
// exactly once per request, from any thread, possibly inside Start; the
// destructor returns promptly, abandoning what is still on the way (its
// `done` may then never be called). Never log a request's address or body.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/net/http.h"

namespace platform {

class HttpTransport {
public:
    using Done = std::function<void(std::uint64_t id, HttpResponse response)>;
    virtual ~HttpTransport() = default;
    // Starts request `id` (an address Http has checked, a bounded timeout and size).
    virtual void Start(std::uint64_t id, const HttpRequest& request, Done done) = 0;
};

}  // namespace platform
