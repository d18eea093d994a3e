/*
 * Carries web requests through libcurl on one worker thread. Start queues a copy of the request
 * under the mutex and wakes the worker; Work takes jobs in the order they came, runs Perform
 * without the lock and calls the job's callback from the worker thread. The stop flag ties the
 * parts together: it ends the wait in Work, aborts a running transfer through the progress
 * callback and makes the worker drop an answer it already holds.
 */
#include "platform/net/curl_http.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

std::once_flag s_CurlReady;

// The answer being received, and the bound it must stay within.
struct CurlSink {
    std::string body;
    std::size_t limit = 0;
    bool tooLong = false;
    const std::atomic<bool>* stopping = nullptr;
};

// Appends a piece whole or not at all. A return other than the size given makes curl fail with a
// general write error, so tooLong keeps the real reason for Perform. With a limit of 65536 and
// 65000 bytes held, a piece of 536 still fits and one of 537 ends the transfer.
std::size_t CurlWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<CurlSink*>(user);
    const std::size_t n = size * count;
    if (sink->body.size() + n > sink->limit) {
        sink->tooLong = true;
        return 0;  // curl stops the transfer
    }
    sink->body.append(data, n);
    return n;
}

// A nonzero return aborts the transfer. curl calls this while no data flows too, so a stop is
// noticed even when the server is silent.
int CurlProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlSink*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

CurlHttp::CurlHttp() {
    std::call_once(s_CurlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Worker = std::thread([this] { Work(); });
}

CurlHttp::~CurlHttp() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and falling asleep. Jobs still queued are dropped without their
        // callbacks.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
        m_Jobs.clear();
    }
    m_Wake.notify_all();
    if (m_Worker.joinable()) m_Worker.join();
}

void CurlHttp::Start(std::uint64_t id, const HttpRequest& request, Done done) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Jobs.push_back(Job{id, request, std::move(done)});
    }
    m_Wake.notify_one();
}

void CurlHttp::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
            if (m_Stopping) return;
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
        }
        HttpResponse response = Perform(job.request);
        if (m_Stopping) return;
        job.done(job.id, std::move(response));
    }
}

HttpResponse CurlHttp::Perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no network";
        return response;
    }
    CurlSink sink;
    sink.limit = request.maxResponseBytes;
    sink.stopping = &m_Stopping;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    // A board server answers where it is asked; a redirect elsewhere is not followed.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Http::Send clamps the seconds to 1..60, so this is 1000 to 60000; curl would take a total
    // timeout of 0 as no limit.
    const long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0f);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps only this pointer, so the request must outlive the transfer; the explicit
        // size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // An HTTP error such as 404 is still CURLE_OK and keeps its status and body.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.body = std::move(sink.body);
    } else if (sink.tooLong) {
        response.error = "answer too long";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timed out";
    } else {
        // curl's own words name the failure, never the address.
        response.error = curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace platform
