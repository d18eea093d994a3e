#include "server/api_server.h"

#include <httplib.h>

#include <algorithm>

namespace server {

namespace {

void SendReply(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    response.set_content(reply.body.dump(), "application/json");
}

std::string CallerAddress(const httplib::Request& request, bool trustForwarded) {
    if (trustForwarded && request.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw last; what comes before it the caller could write.
        const std::string chain = request.get_header_value("X-Forwarded-For");
        const auto comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        const auto first = last.find_first_not_of(' ');
        return first == std::string::npos ? request.remote_addr : last.substr(first);
    }
    return request.remote_addr;
}

bool Allowed(const std::vector<std::string>& origins, const std::string& origin) {
    return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

std::string Query(const httplib::Request& request, const char* key) {
    return request.has_param(key) ? request.get_param_value(key) : std::string();
}

}  // namespace

ApiServer::ApiServer(const ServerConfig& config)
    : m_Config(config), m_Service(config), m_Http(std::make_unique<httplib::Server>()) {
    auto& http = *m_Http;
    const std::size_t threads = static_cast<std::size_t>(config.workers + config.queueLength + 16);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(SubmissionReader::k_MaxBodyBytes);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_keep_alive_max_count(1000);
    // A reply is written in pieces; without this the second waits for the peer's delayed ACK (40 ms).
    http.set_tcp_nodelay(true);

    const bool trust = config.trustForwarded;
    http.Post("/v1/runs", [this, trust](const httplib::Request& request, httplib::Response& response) {
        SendReply(response, m_Service.Submit(request.body, CallerAddress(request, trust)));
    });
    http.Get(R"(/v1/board/([0-9]{1,4})/([0-9]{1,2})/top)",
             [this, trust](const httplib::Request& request, httplib::Response& response) {
                 SendReply(response, m_Service.Top(request.matches[1], request.matches[2], Query(request, "n"),
                                                   CallerAddress(request, trust)));
             });
    http.Get(R"(/v1/board/([0-9]{1,4})/([0-9]{1,2})/around/([0-9a-f]{32}))",
             [this, trust](const httplib::Request& request, httplib::Response& response) {
                 SendReply(response, m_Service.Around(request.matches[1], request.matches[2], request.matches[3],
                                                      Query(request, "n"), CallerAddress(request, trust)));
             });
    http.Get("/v1/health", [this](const httplib::Request&, httplib::Response& response) {
        SendReply(response, m_Service.Health());
    });
    // A game page on another origin (the board on a host of its own) may call
    // the API from a browser only when its origin is on the list: the browser
    // asks first (a preflight, since the game sends JSON) and then reads an
    // answer, refusals included, only when it names the page's origin. No
    // cookies are used, so none are allowed.
    const std::vector<std::string> origins = config.allowedOrigins;
    http.Options(R"(/v1/.*)", [origins](const httplib::Request& request, httplib::Response& response) {
        if (!Allowed(origins, request.get_header_value("Origin"))) {
            SendReply(response, BoardService::Error(403, "origin not allowed"));
            return;
        }
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
    });
    http.set_post_routing_handler([origins](const httplib::Request& request, httplib::Response& response) {
        const std::string origin = request.get_header_value("Origin");
        if (Allowed(origins, origin)) response.set_header("Access-Control-Allow-Origin", origin);
        if (!origins.empty()) response.set_header("Vary", "Origin");
    });
    // httplib's own refusals (an unknown path, a body past the bound) get a JSON reason too.
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const char* why = response.status == 413   ? "body larger than 256 KB"
                          : response.status == 404 ? "no such route"
                                                   : "bad request";
        SendReply(response, BoardService::Error(response.status, why));
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        SendReply(response, BoardService::Error(500, "internal error"));
    });
}

ApiServer::~ApiServer() { Stop(); }

int ApiServer::Bind() {
    if (m_Config.port == 0) return m_Http->bind_to_any_port(m_Config.host);
    return m_Http->bind_to_port(m_Config.host, m_Config.port) ? m_Config.port : -1;
}

void ApiServer::Serve() { m_Http->listen_after_bind(); }

void ApiServer::Stop() { m_Http->stop(); }

}  // namespace server
