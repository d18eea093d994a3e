/*
 * Runs a real ApiServer inside the test process and talks to it over HTTP. The constructor picks
 * the store, binds, then hands the serving loop to a thread of its own, while requests go out from
 * the test's thread to the bound port. The destructor undoes this in order. The free functions
 * build request bodies that the fake verifier accepts as they are.
 */
#include "board_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace server_testing {

std::chrono::system_clock::time_point NewYearMorning() {
    using namespace std::chrono;
    return sys_days{year{2027} / January / 1} + hours{5};
}

server::ServerConfig BoardFixture::Config() {
    server::ServerConfig config;
    config.port = 0;
    config.verifier = {FAKE_VERIFIER, "--verify-run"};
    config.acceptedVersion = "1.0.0";
    config.workers = 2;
    config.queueLength = 8;
    config.verifySeconds = 10;
    config.installPerMinute = 0;
    config.addressPerMinute = 0;
    config.readsPerMinute = 0;
    config.now = [] { return NewYearMorning(); };
    return config;
}

BoardFixture::BoardFixture(server::ServerConfig config, std::string db) {
    if (db.empty()) {
        char pattern[] = "/tmp/runner-board-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        // Set only for a folder made here; the destructor takes a non-empty value as leave to
        // delete it, so a caller's `db` is left alone.
        m_Folder = pattern;
        db = m_Folder + "/scores.sqlite";
    }
    config.db = db;
    m_Api = std::make_unique<server::ApiServer>(config);
    m_Port = m_Api->Bind();
    if (m_Port <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    // Binding comes first, so the port is known before the client is built.
    m_Serving = std::thread([this] { m_Api->Serve(); });
    m_Client = std::make_unique<httplib::Client>("127.0.0.1", m_Port);
    m_Client->set_read_timeout(60, 0);
}

BoardFixture::~BoardFixture() {
    // Serve has to return before join can, hence Stop first; the server is then destroyed before
    // its database folder is deleted.
    m_Api->Stop();
    m_Serving.join();
    m_Api.reset();
    if (!m_Folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
}

httplib::Result BoardFixture::Post(const nlohmann::json& body) {
    return m_Client->Post("/v1/runs", body.dump(), "application/json");
}

httplib::Result BoardFixture::Get(const std::string& path) { return m_Client->Get(path.c_str()); }

nlohmann::json FakeRun(long long score, long long distance, long long coins, int year, int week) {
    // One object serves as both inputs and claim, so the replay matches until a test changes
    // either.
    const nlohmann::json result = {{"score", score}, {"distance", distance}, {"coins", coins}};
    return {{"game", "runner-weekly"}, {"version", "1.0.0"}, {"year", year},        {"week", week},
            {"rate", 60},              {"steps", 3600},      {"loadout", nlohmann::json::object()},
            {"inputs", result},        {"claimed", result},  {"checksum", "good"}};
}

std::string Install(char digit) { return std::string(32, digit); }

std::string SecretOf(const std::string& install) { return std::string(64, install.empty() ? '0' : install[0]); }

nlohmann::json Body(const std::string& install, const std::string& name, const nlohmann::json& run) {
    return {{"install", install}, {"secret", SecretOf(install)}, {"name", name}, {"run", run}};
}

}  // namespace server_testing
