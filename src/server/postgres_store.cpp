/*
 * Runs the shared board statements over one libpqxx connection, preparing them by name in the
 * constructor and calling them by those names afterwards. Each method opens its own transaction,
 * and libpqxx allows one at a time on a connection, so calls on a store must not overlap. The
 * writing methods have to commit, because a pqxx::work destroyed without it rolls back. Query
 * errors pass to the caller as exceptions.
 */
#include "server/postgres_store.h"

#include <pqxx/pqxx>

#include <stdexcept>

#include "server/board_sql.h"

namespace server {

// A derived struct rather than an alias, because the header already declares Connection as a
// nested struct.
struct PostgresStore::Connection : pqxx::connection {
    explicit Connection(const std::string& url) : pqxx::connection(url) {}
};

namespace {

// Expects the columns in the order install, name, score, distance. Ranks are not in the rows but
// counted from firstRank, so the query must return board order without gaps: from 4, the rows get
// 4, 5, 6.
std::vector<BoardEntry> ReadPostgresEntries(const pqxx::result& rows, long long firstRank) {
    std::vector<BoardEntry> entries;
    for (const auto& row : rows)
        entries.push_back({firstRank + static_cast<long long>(entries.size()), row[0].as<std::string>(),
                           row[1].as<std::string>(), row[2].as<long long>(), row[3].as<long long>()});
    return entries;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& url, bool forReading) {
    try {
        m_Connection = std::make_unique<Connection>(url);
        if (!forReading) {
            // Two servers starting at once may both create the schema; the
            // advisory lock makes the second wait for the first.
            pqxx::work schema(*m_Connection);
            // Held until the commit below. It works only while every server uses the same number.
            schema.exec("SELECT pg_advisory_xact_lock(2827)");
            // IF NOT EXISTS leaves existing tables as they are, so a column added to the schema
            // does not reach a database already in use.
            schema.exec(board_sql::Schema("BIGSERIAL PRIMARY KEY"));
            schema.commit();
        }
        // Comes after the schema, since PostgreSQL looks up the tables when it prepares a
        // statement.
        const std::pair<const char*, const char*> statements[] = {
            {"find_install", board_sql::k_FindInstall}, {"add_install", board_sql::k_AddInstall},
            {"find_digest", board_sql::k_FindByDigest}, {"add_run", board_sql::k_AddRun},
            {"raise_best", board_sql::k_RaiseBest},     {"top", board_sql::k_Top},
            {"slice", board_sql::k_Slice},              {"above", board_sql::k_Above}};
        for (const auto& [name, sql] : statements) m_Connection->prepare(name, sql);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("[server] postgresql: ") + e.what());
    }
}

// Defined here, where Connection is complete, as unique_ptr needs in order to delete it.
PostgresStore::~PostgresStore() = default;

InstallCheck PostgresStore::CheckInstall(const std::string& install, const std::string& secretHash, long long now) {
    pqxx::work work(*m_Connection);
    // Inserting first and reading afterwards settles two first calls at once: one adds the row,
    // the other's insert does nothing, and both compare with the hash that was kept.
    const auto added = work.exec_prepared("add_install", install, secretHash, now);
    const auto found = work.exec_prepared("find_install", install);
    work.commit();
    if (found.empty()) throw std::runtime_error("[server] postgresql: install vanished");
    if (found[0][0].as<std::string>() != secretHash) return InstallCheck::WRONG_SECRET;
    return added.affected_rows() > 0 ? InstallCheck::REGISTERED : InstallCheck::KNOWN;
}

std::optional<StoredRun> PostgresStore::FindByDigest(int year, int week, const std::string& inputsDigest) {
    pqxx::read_transaction work(*m_Connection);
    const auto rows = work.exec_prepared("find_digest", year, week, inputsDigest);
    if (rows.empty()) return std::nullopt;
    return StoredRun{rows[0][0].as<std::string>(), rows[0][1].as<std::string>(), rows[0][2].as<long long>()};
}

bool PostgresStore::Insert(const NewRun& run) {
    pqxx::work work(*m_Connection);
    const auto added = work.exec_prepared("add_run", run.install, run.name, run.year, run.week, run.score,
                                          run.distance, run.coins, run.inputsDigest, run.runText, run.acceptedAt);
    if (added.empty()) return false;  // the transaction is rolled back as it goes
    const long long id = added[0][0].as<long long>();
    // In the same transaction as the run, so neither is stored without the other. A best of 900
    // points at distance 120 gives way to 900 at 130, but not to another 900 at 120.
    work.exec_prepared("raise_best", run.install, run.year, run.week, id, run.name, run.score, run.distance,
                       run.acceptedAt);
    work.commit();
    return true;
}

std::vector<BoardEntry> PostgresStore::Top(int year, int week, int n) {
    pqxx::read_transaction work(*m_Connection);
    return ReadPostgresEntries(work.exec_prepared("top", year, week, n), 1);
}

std::vector<BoardEntry> PostgresStore::Around(int year, int week, const std::string& install, int n,
                                              std::optional<BoardEntry>& you) {
    you.reset();
    pqxx::read_transaction work(*m_Connection);
    const auto above = work.exec_prepared("above", year, week, install);
    // An install without an entry gets the first n of the week, and `you` stays empty.
    if (above.empty()) return ReadPostgresEntries(work.exec_prepared("top", year, week, n), 1);
    const long long rank = above[0][3].as<long long>() + 1;
    you = BoardEntry{rank, install, above[0][2].as<std::string>(), above[0][0].as<long long>(),
                     above[0][1].as<long long>()};
    // Cut off at the top of the board: rank 3 with n = 5 starts at 1 and reads 8 rows from offset
    // 0, while rank 20 starts at 15 and reads 11 from offset 14.
    const long long first = rank - n < 1 ? 1 : rank - n;
    return ReadPostgresEntries(work.exec_prepared("slice", year, week, rank + n - first + 1, first - 1), first);
}

}  // namespace server
