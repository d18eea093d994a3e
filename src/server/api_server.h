// The board's HTTP API on cpp-httplib: the routes of BoardService, JSON
// bodies, bodies over 256 KB refused before they are read whole, and a
// thread per request up to a fixed pool (enough that board reads go on
// while every verifier is busy).
//
//   POST /v1/runs
//   GET  /v1/board/{year}/{week}/top?n=10
//   GET  /v1/board/{year}/{week}/around/{install}?n=5
//   GET  /v1/health
#pragma once

#include <memory>
#include <string>

#include "server/board_service.h"

namespace httplib {
class Server;
}

namespace server {

class ApiServer {
public:
    // Opens the store and the verifiers; throws std::runtime_error when the store cannot be opened.
    explicit ApiServer(const ServerConfig& config);
    ~ApiServer();

    // Binds to the configured host and port; the port bound (the one picked
    // for port 0), or -1 when it cannot be bound.
    int Bind();
    // Serves until Stop(); call after Bind().
    void Serve();
    // Makes Serve() return; safe from another thread or a signal's watcher.
    void Stop();

private:
    ServerConfig m_Config;
    BoardService m_Service;
    std::unique_ptr<httplib::Server> m_Http;
};

}  // namespace server
