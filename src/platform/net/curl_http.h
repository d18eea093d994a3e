// CurlHttp: the desktop's transport: libcurl, one request at a time on a
// worker thread of its own, so that the frame never waits on the network.
//
// Rules for users: make one per engine (Http::UseTransport); destroying it
// stops the request on its way within a moment (its answer is dropped).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/http_transport.h"

namespace platform {

class CurlHttp final : public HttpTransport {
public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Start(std::uint64_t id, const HttpRequest& request, Done done) override;

private:
    struct Job {
        std::uint64_t id = 0;
        HttpRequest request;
        Done done;
    };
    void Work();
    HttpResponse Perform(const HttpRequest& request);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Job> m_Jobs;
    std::atomic<bool> m_Stopping{false};
    std::thread m_Worker;
};

}  // namespace platform
