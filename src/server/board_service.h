// What each route of the board's HTTP API does, apart from HTTP itself
// (ApiServer wires it to cpp-httplib): a submission is bounded, rate
// limited, checked against its install's secret, replayed by the verifier
// pool and stored only when the replay reproduces what it claims; the board
// is read in its order (score, then distance, then earlier acceptance).
// Every answer is a status and a JSON body; errors are {"error": "..."}.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/rate_limiter.h"
#include "server/server_config.h"
#include "server/store_pool.h"
#include "server/submission.h"
#include "server/verifier_pool.h"

namespace server {

struct Reply {
    int status = 200;
    nlohmann::json body;
};

class BoardService {
public:
    // Opens the store (throws std::runtime_error when it cannot) and starts the verifiers.
    explicit BoardService(const ServerConfig& config);

    // POST /v1/runs from `address`.
    Reply Submit(const std::string& body, const std::string& address);
    // GET /v1/board/{year}/{week}/top?n=  (`n` as sent, "" when absent).
    Reply Top(const std::string& year, const std::string& week, const std::string& n, const std::string& address);
    // GET /v1/board/{year}/{week}/around/{install}?n=
    Reply Around(const std::string& year, const std::string& week, const std::string& install, const std::string& n,
                 const std::string& address);
    // GET /v1/health
    Reply Health() const;

    static Reply Error(int status, const std::string& why);

private:
    Reply Verified(const Submission& submission);
    Reply AcceptedAnswer(ScoreStore& store, const Submission& submission, long long score);
    bool ReadAllowed(const std::string& address);

    ServerConfig m_Config;
    StorePool m_Stores;
    std::unique_ptr<StorePool> m_ReadStores;  // a read replica's, or null: reads go to m_Stores
    StorePool& ReadStores() { return m_ReadStores ? *m_ReadStores : m_Stores; }
    VerifierPool m_Verifiers;
    RateLimiter m_PerInstall;
    RateLimiter m_PerAddress;
    RateLimiter m_Reads;
};

}  // namespace server
