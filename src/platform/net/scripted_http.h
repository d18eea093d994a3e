// ScriptedHttp: the transport of headless runs and tests. It answers from a
// script of canned answers by method and address, at once (Http still hands
// the answer over in a later frame), and keeps every request it was given so
// a test can read what the game sent. With nothing scripted for an address it
// answers as an unreachable server does: status 0, "no network".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/net/http_transport.h"

namespace platform {

class ScriptedHttp final : public HttpTransport {
public:
    void Start(std::uint64_t id, const HttpRequest& request, Done done) override;

    // Answers every later `method` request whose address is `url`, or starts
    // with it when `url` ends in '*', with `status` and `body` (the latest
    // matching script wins). Status 0 answers as a lost network.
    void Answer(const std::string& method, const std::string& url, int status, const std::string& body);
    // Forgets every scripted answer: the network is gone.
    void Clear() { m_Answers.clear(); }

    const std::vector<HttpRequest>& requests() const { return m_Requests; }
    // How many requests of `method` went to an address starting with `prefix`.
    std::size_t CountOf(const std::string& method, const std::string& prefix) const;

private:
    struct Script {
        std::string method, url;
        int status = 0;
        std::string body;
    };
    std::vector<Script> m_Answers;
    std::vector<HttpRequest> m_Requests;
};

}  // namespace platform
