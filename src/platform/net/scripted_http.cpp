/*
 * Answers requests from a list of scripts, inside Start and on the caller's thread, with no
 * network involved. Each request is recorded before a script is sought, so CountOf also counts
 * those that nothing matched.
 */
#include "platform/net/scripted_http.h"

namespace platform {

void ScriptedHttp::Start(std::uint64_t id, const HttpRequest& request, Done done) {
    m_Requests.push_back(request);
    // Searching from the back lets a later script override an earlier one.
    for (auto it = m_Answers.rbegin(); it != m_Answers.rend(); ++it) {
        const bool prefix = !it->url.empty() && it->url.back() == '*';
        const bool matches = prefix ? request.url.compare(0, it->url.size() - 1, it->url, 0, it->url.size() - 1) == 0
                                    : request.url == it->url;
        if (it->method != request.method || !matches) continue;
        HttpResponse response;
        response.status = it->status;
        if (it->status == 0)
            response.error = "no network";
        else if (it->body.size() > request.maxResponseBytes)
            response = HttpResponse{0, {}, "answer too long"};
        else
            response.body = it->body;
        done(id, std::move(response));
        return;
    }
    done(id, HttpResponse{0, {}, "no network"});
}

void ScriptedHttp::Answer(const std::string& method, const std::string& url, int status, const std::string& body) {
    m_Answers.push_back(Script{method, url, status, body});
}

std::size_t ScriptedHttp::CountOf(const std::string& method, const std::string& prefix) const {
    std::size_t n = 0;
    for (const HttpRequest& r : m_Requests)
        if (r.method == method && r.url.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

}  // namespace platform
