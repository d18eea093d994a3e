// Http: asynchronous web requests (a JSON body sent, a bounded answer
// received) whose completion is delivered on the main thread, in stage 3 of
// a later frame, like an asset operation's. Sending never waits on the
// network: the transport works on its own (a worker thread on the desktop,
// the browser's fetch on the page, a script in tests).
//
// Rules for users:
// - Only http:// and https:// addresses are sent; anything else completes
//   (in a later frame) with status 0 and a reason, as an unreachable server does.
// - Status 0 means no answer came (no network, a timeout, an answer past its
//   bound); otherwise it is the server's HTTP status, its body kept whole.
// - Bodies and addresses may carry what the player keeps to themselves:
//   neither the engine nor a transport ever logs them.
// - A callback that outlives its caller must check that caller still exists
//   (hold a Ref); callbacks still waiting when the engine stops are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class HttpTransport;
class ScriptedHttp;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;            // sent with POST, as application/json
    float timeoutSeconds = 10;   // the whole exchange, connecting included (clamped to 1..60)
    std::size_t maxResponseBytes = 64u << 10;  // a longer answer is dropped (status 0)
};

struct HttpResponse {
    int status = 0;     // the HTTP status; 0 when no answer came
    std::string body;   // the answer's body
    std::string error;  // why no answer came (status 0), for a short line on screen
    bool ok() const { return status >= 200 && status < 300; }
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // The largest answer any request may ask for.
    static constexpr std::size_t k_MaxResponseBytes = 1u << 20;

    // Starts `request` and returns its number; `done` is called once, in stage
    // 3 of a later frame than this one. Never blocks.
    static std::uint64_t Send(HttpRequest request, Callback done);
    // Requests sent whose callback has not run yet.
    static std::size_t Pending();
    // Replaces the running engine's transport (the desktop's, the page's, a
    // test's). Requests still on their way through the old one are abandoned:
    // their callbacks are dropped.
    static void UseTransport(std::unique_ptr<HttpTransport> transport);
    // The running engine's transport when it is the scripted one (the
    // default of every engine until another is chosen), else null.
    static ScriptedHttp* Scripted();
    // True for "http://host..." and "https://host..." (scheme in any case, a host present).
    static bool IsWebAddress(std::string_view url);
};

}  // namespace platform
