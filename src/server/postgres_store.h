// ScoreStore in PostgreSQL (`--db postgresql://...`): the same schema as
// SqliteStore, for boards shared by several server machines. Each store
// holds one connection with its statements prepared.
#pragma once

#include <memory>
#include <string>

#include "server/score_store.h"

namespace server {

class PostgresStore : public ScoreStore {
public:
    // Connects, creates the schema when missing (not `forReading`: a read
    // replica takes no writes) and prepares the statements; throws
    // std::runtime_error with the reason.
    explicit PostgresStore(const std::string& url, bool forReading = false);
    ~PostgresStore() override;

    InstallCheck CheckInstall(const std::string& install, const std::string& secretHash, long long now) override;
    std::optional<StoredRun> FindByDigest(int year, int week, const std::string& inputsDigest) override;
    bool Insert(const NewRun& run) override;
    std::vector<BoardEntry> Top(int year, int week, int n) override;
    std::vector<BoardEntry> Around(int year, int week, const std::string& install, int n,
                                   std::optional<BoardEntry>& you) override;

private:
    struct Connection;  // pqxx's, kept out of this header
    std::unique_ptr<Connection> m_Connection;
};

}  // namespace server
