// What runner-server is told on its command line (ServerCommandLine reads
// it); the defaults are the ones a single machine serves with.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace server {

struct ServerConfig {
    std::string host = "127.0.0.1";  // only loopback unless told otherwise
    int port = 8080;                 // 0 picks a free one
    std::string db = "scores.sqlite";
    // Where board reads go (a PostgreSQL read replica); "" reads from `db`.
    std::string readDb;
    // The verifier and the arguments before the run's file ({runner, --verify-run}).
    std::vector<std::string> verifier;
    std::vector<std::string> verifierAfter;  // after the file (--assets DIR)
    std::string acceptedVersion;             // runs of another game version are refused
    int workers = 2;                         // verifier processes at once
    int queueLength = 32;                    // runs waiting for a worker, then 503
    int verifySeconds = 30;                  // wall clock per replay
    long long verifyMemoryMb = 1024;         // address space per replay; 0 for none
    // Token buckets: submissions per minute (with a burst) per install and
    // per address, board reads per minute per address; 0 turns one off.
    double installPerMinute = 6, installBurst = 10;
    double addressPerMinute = 30, addressBurst = 30;
    double readsPerMinute = 1200, readsBurst = 200;
    // Behind a proxy of ours, the caller's address is the last one it adds
    // to X-Forwarded-For; never trusted unless asked for.
    bool trustForwarded = false;
    // Pages on other origins allowed to call the API from a browser
    // ("https://game.example", exactly as the browser sends its Origin);
    // none by default, for a board served on the game page's own origin.
    std::vector<std::string> allowedOrigins;
    // The server's UTC clock (tests set it).
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};

}  // namespace server
