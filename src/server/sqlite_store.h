// ScoreStore in a SQLite file: the embedded default (`--db scores.sqlite`).
// Write-ahead logging lets board reads go on while a run is stored; writers
// wait for each other up to k_BusyMilliseconds.
#pragma once

#include <string>

#include "server/score_store.h"

struct sqlite3;

namespace server {

class SqliteStore : public ScoreStore {
public:
    static constexpr int k_BusyMilliseconds = 5000;

    // Opens (creating) the file and its schema, or only opens it for reading;
    // throws std::runtime_error.
    explicit SqliteStore(const std::string& path, bool forReading = false);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    InstallCheck CheckInstall(const std::string& install, const std::string& secretHash, long long now) override;
    std::optional<StoredRun> FindByDigest(int year, int week, const std::string& inputsDigest) override;
    bool Insert(const NewRun& run) override;
    std::vector<BoardEntry> Top(int year, int week, int n) override;
    std::vector<BoardEntry> Around(int year, int week, const std::string& install, int n,
                                   std::optional<BoardEntry>& you) override;

private:
    sqlite3* m_Db = nullptr;
};

}  // namespace server
