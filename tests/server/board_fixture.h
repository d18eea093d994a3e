// Starts the board's API in the test process on 127.0.0.1 (a free port),
// with the fake verifier and a store in a temporary folder (or a given
// PostgreSQL address), and talks to it over HTTP. Also builds the runs the
// fake verifier understands.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/api_server.h"

namespace server_testing {

// 2027-01-01 05:00 UTC: somewhere it is still 31 December, so the weeks
// current are week 52 of 2026 and week 0 of 2027.
std::chrono::system_clock::time_point NewYearMorning();

class BoardFixture {
public:
    // `db` empty: a SQLite file in a fresh temporary folder.
    explicit BoardFixture(server::ServerConfig config, std::string db = {});
    ~BoardFixture();

    // The defaults the tests start from: the fake verifier, limits off, the clock at NewYearMorning.
    static server::ServerConfig Config();

    httplib::Result Post(const nlohmann::json& body);
    httplib::Result Get(const std::string& path);
    int port() const { return m_Port; }

private:
    std::string m_Folder;
    std::unique_ptr<server::ApiServer> m_Api;
    std::thread m_Serving;
    int m_Port = -1;
    std::unique_ptr<httplib::Client> m_Client;
};

// A run the fake verifier replays to the given result (claimed the same).
nlohmann::json FakeRun(long long score, long long distance, long long coins, int year = 2027, int week = 0);
// A body for POST /v1/runs; the install's secret is derived from its first digit.
nlohmann::json Body(const std::string& install, const std::string& name, const nlohmann::json& run);
// 32 hex digits made of one repeated digit ("1" -> "111...1").
std::string Install(char digit);
std::string SecretOf(const std::string& install);

}  // namespace server_testing
