/*
 * Runs the board_sql statements on one SQLite connection per store. The methods prepare their
 * statements afresh as SqliteStatement objects, which bind parameters in order, step through rows
 * and finalise themselves; a failed prepare, bind or step becomes a std::runtime_error. Insert
 * wraps its two writes in one transaction, so both take effect or neither. The connection is
 * opened without SQLite's own mutex, so a store must be used by one thread at a time.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/board_sql.h"

namespace server {

namespace {

// One prepared statement, finalised when it goes; binds in order.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql) : m_Db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_Statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("[server] sqlite: ") + sqlite3_errmsg(db));
    }
    ~SqliteStatement() { sqlite3_finalize(m_Statement); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, hence the increment before use; the order of the Bind calls
    // has to match the statement's parameters.
    SqliteStatement& Bind(long long value) {
        Check(sqlite3_bind_int64(m_Statement, ++m_Next, value));
        return *this;
    }
    SqliteStatement& Bind(const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so value may go before the statement is
        // stepped.
        Check(sqlite3_bind_text(m_Statement, ++m_Next, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is there; throws on an error.
    bool Step() {
        const int rc = sqlite3_step(m_Statement);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("[server] sqlite: ") + sqlite3_errmsg(m_Db));
    }
    long long Int(int column) const { return sqlite3_column_int64(m_Statement, column); }
    std::string Text(int column) const {
        // sqlite3_column_text comes before sqlite3_column_bytes, since it may convert the value
        // and so change its length; a NULL column gives an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column))) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("[server] sqlite: ") + sqlite3_errmsg(m_Db));
    }
    sqlite3* m_Db;
    sqlite3_stmt* m_Statement = nullptr;
    int m_Next = 0;
};

void ExecuteSqlite(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("[server] sqlite: " + why);
    }
}

// Rows must hold two texts and then two integers. The rank comes from the position: with firstRank
// 8, three rows get 8, 9 and 10.
std::vector<BoardEntry> ReadSqliteEntries(SqliteStatement& statement, long long firstRank) {
    std::vector<BoardEntry> entries;
    while (statement.Step())
        entries.push_back({firstRank + static_cast<long long>(entries.size()), statement.Text(0), statement.Text(1),
                           statement.Int(2), statement.Int(3)});
    return entries;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, bool forReading) {
    const int mode = forReading ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &m_Db, mode | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string why = m_Db ? sqlite3_errmsg(m_Db) : "out of memory";
        // A failed open can still leave a handle, which has to be closed once its message is read.
        sqlite3_close(m_Db);
        throw std::runtime_error("[server] cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(m_Db, k_BusyMilliseconds);
    try {
        if (!forReading) {
            ExecuteSqlite(m_Db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
            ExecuteSqlite(m_Db, board_sql::Schema("INTEGER PRIMARY KEY").c_str());
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        sqlite3_close(m_Db);
        throw;
    }
}

SqliteStore::~SqliteStore() { sqlite3_close(m_Db); }

InstallCheck SqliteStore::CheckInstall(const std::string& install, const std::string& secretHash, long long now) {
    SqliteStatement add(m_Db, board_sql::k_AddInstall);
    add.Bind(install).Bind(secretHash).Bind(now).Step();
    const bool registered = sqlite3_changes(m_Db) > 0;
    // Reads back the row that stands, since another connection may have registered this install
    // first, with another secret.
    SqliteStatement find(m_Db, board_sql::k_FindInstall);
    find.Bind(install);
    if (!find.Step()) throw std::runtime_error("[server] sqlite: install vanished");
    if (find.Text(0) != secretHash) return InstallCheck::WRONG_SECRET;
    return registered ? InstallCheck::REGISTERED : InstallCheck::KNOWN;
}

std::optional<StoredRun> SqliteStore::FindByDigest(int year, int week, const std::string& inputsDigest) {
    SqliteStatement find(m_Db, board_sql::k_FindByDigest);
    find.Bind(year).Bind(week).Bind(inputsDigest);
    if (!find.Step()) return std::nullopt;
    return StoredRun{find.Text(0), find.Text(1), find.Int(2)};
}

bool SqliteStore::Insert(const NewRun& run) {
    // Takes the write lock now, so another writer is waited for before anything is written. It
    // stays outside the try, as a failed BEGIN leaves nothing to roll back.
    ExecuteSqlite(m_Db, "BEGIN IMMEDIATE");
    try {
        SqliteStatement add(m_Db, board_sql::k_AddRun);
        add.Bind(run.install).Bind(run.name).Bind(run.year).Bind(run.week).Bind(run.score).Bind(run.distance);
        add.Bind(run.coins).Bind(run.inputsDigest).Bind(run.runText).Bind(run.acceptedAt);
        if (!add.Step()) {
            ExecuteSqlite(m_Db, "ROLLBACK");
            return false;
        }
        const long long id = add.Int(0);
        // Runs the insert to its end; a write statement still in progress would make COMMIT fail.
        while (add.Step()) {
        }
        SqliteStatement raise(m_Db, board_sql::k_RaiseBest);
        raise.Bind(run.install).Bind(run.year).Bind(run.week).Bind(id).Bind(run.name).Bind(run.score);
        raise.Bind(run.distance).Bind(run.acceptedAt).Step();
        ExecuteSqlite(m_Db, "COMMIT");
        return true;
    } catch (...) {
        // Called directly rather than through ExecuteSqlite, so a failing rollback cannot replace
        // the first error.
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<BoardEntry> SqliteStore::Top(int year, int week, int n) {
    SqliteStatement top(m_Db, board_sql::k_Top);
    top.Bind(year).Bind(week).Bind(n);
    return ReadSqliteEntries(top, 1);
}

std::vector<BoardEntry> SqliteStore::Around(int year, int week, const std::string& install, int n,
                                            std::optional<BoardEntry>& you) {
    you.reset();
    SqliteStatement above(m_Db, board_sql::k_Above);
    above.Bind(year).Bind(week).Bind(install);
    if (!above.Step()) return Top(year, week, n);
    const long long rank = above.Int(3) + 1;
    you = BoardEntry{rank, install, above.Text(2), above.Int(0), above.Int(1)};
    // Up to n places either side, cut at rank 1: rank 10 with n 2 skips 7 rows and asks for 5
    // (ranks 8 to 12); rank 2 with n 5 skips none and asks for 7.
    const long long first = rank - n < 1 ? 1 : rank - n;
    // above has not been stepped to its end, so its read transaction is still open and slice sees
    // the same state of the board.
    SqliteStatement slice(m_Db, board_sql::k_Slice);
    slice.Bind(year).Bind(week).Bind(rank + n - first + 1).Bind(first - 1);
    return ReadSqliteEntries(slice, first);
}

}  // namespace server
