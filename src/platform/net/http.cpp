/*
 * Sends web requests through a replaceable transport and runs their callbacks from the frame loop.
 * Send numbers a request, records its callback in m_Waiting and gives the transport a function
 * that puts the answer in the inbox; Deliver, run in the AssetCompletions stage, empties the inbox
 * and matches answers to callbacks by number. Only the inbox is locked, since a transport may
 * answer from another thread; m_Waiting and the transport pointer have no lock and must stay on
 * the engine's thread.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/http_transport.h"
#include "platform/net/scripted_http.h"
#include "platform/runtime/engine.h"

namespace platform {

namespace {

// Answers handed over by a transport, from whatever thread it works on. Shared
// with the transport's callbacks so that a late answer never reaches a service
// that is gone.
struct HttpInbox {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, HttpResponse>> answers;
};

// The running engine's requests: what waits for an answer, and the answers
// waiting for their frame.
class HttpService final : public EngineSystem {
public:
    HttpService() : m_Inbox(std::make_shared<HttpInbox>()), m_Transport(std::make_unique<ScriptedHttp>()) {}
    ~HttpService() override { m_Transport.reset(); }

    void OnStage(FrameStage stage) override {
        if (stage == FrameStage::AssetCompletions) Deliver();
    }
    void OnShutdown() override {
        // With no transport left, a later Send answers "no network" itself.
        m_Transport.reset();
        m_Waiting.clear();
    }

    std::uint64_t Send(HttpRequest request, Http::Callback done) {
        const std::uint64_t id = ++m_LastId;
        m_Waiting.emplace(id, Waiting{std::move(done), Engine::Get().frameCount()});
        std::shared_ptr<HttpInbox> inbox = m_Inbox;
        HttpTransport::Done arrive = [inbox](std::uint64_t answered, HttpResponse response) {
            std::lock_guard<std::mutex> lock(inbox->mutex);
            inbox->answers.emplace_back(answered, std::move(response));
        };
        if (!Http::IsWebAddress(request.url)) {
            arrive(id, HttpResponse{0, {}, "not a web address"});
            return id;
        }
        request.timeoutSeconds = std::clamp(request.timeoutSeconds, 1.0f, 60.0f);
        request.maxResponseBytes = std::clamp<std::size_t>(request.maxResponseBytes, 1, Http::k_MaxResponseBytes);
        if (m_Transport)
            m_Transport->Start(id, request, std::move(arrive));
        else
            arrive(id, HttpResponse{0, {}, "no network"});
        return id;
    }

    std::size_t Pending() const { return m_Waiting.size(); }

    void Use(std::unique_ptr<HttpTransport> transport) {
        m_Transport = std::move(transport);
        // Answers of the old transport already in the inbox no longer find an entry, so Deliver
        // skips them. The numbering goes on, so a new request cannot be given an old one's answer.
        m_Waiting.clear();
    }
    HttpTransport* transport() { return m_Transport.get(); }

private:
    struct Waiting {
        Http::Callback done;
        std::int64_t sentInFrame = 0;
    };

    void Deliver() {
        std::vector<std::pair<std::uint64_t, HttpResponse>> arrived;
        {
            std::lock_guard<std::mutex> lock(m_Inbox->mutex);
            // The swap frees the lock before callbacks run: a callback may call Send, and a
            // transport that answers inside Start would then lock this same mutex again.
            arrived.swap(m_Inbox->answers);
        }
        const std::int64_t frame = Engine::Get().frameCount();
        // An answer to a request sent in frame 12 that is already here in frame 12 is set aside
        // and put back in the inbox; the Deliver of frame 13 runs its callback.
        std::vector<std::pair<std::uint64_t, HttpResponse>> early;
        for (auto& [id, response] : arrived) {
            auto it = m_Waiting.find(id);
            if (it == m_Waiting.end()) continue;
            // An answer never arrives in the frame its request was sent in.
            if (it->second.sentInFrame >= frame) {
                early.emplace_back(id, std::move(response));
                continue;
            }
            // The entry is removed before the call because the callback may send again, or replace
            // the transport, and so change m_Waiting under the iterator.
            Http::Callback done = std::move(it->second.done);
            m_Waiting.erase(it);
            if (done) done(response);
        }
        if (!early.empty()) {
            std::lock_guard<std::mutex> lock(m_Inbox->mutex);
            for (auto& a : early) m_Inbox->answers.push_back(std::move(a));
        }
    }

    std::shared_ptr<HttpInbox> m_Inbox;
    std::unique_ptr<HttpTransport> m_Transport;
    std::unordered_map<std::uint64_t, Waiting> m_Waiting;
    std::uint64_t m_LastId = 0;
};

HttpService& Service() { return Engine::Get().System<HttpService>(); }

}  // namespace

std::uint64_t Http::Send(HttpRequest request, Callback done) { return Service().Send(std::move(request), std::move(done)); }

std::size_t Http::Pending() { return Service().Pending(); }

void Http::UseTransport(std::unique_ptr<HttpTransport> transport) { Service().Use(std::move(transport)); }

ScriptedHttp* Http::Scripted() { return dynamic_cast<ScriptedHttp*>(Service().transport()); }

bool Http::IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        const char host = url[scheme.size()];
        return host != '/' && host != '?' && host != '#' && host != '@';
    };
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so UTF-8
    // text is not taken for control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;  // no spaces or control characters
    return starts("http://") || starts("https://");
}

}  // namespace platform
