// Where the board keeps its installs and runs: one interface, two backends
// with the same schema (SqliteStore, the embedded default, and
// PostgresStore, for several machines). Every statement is parameterised;
// no SQL is ever built from a player's text.
//
// Schema:
//   installs (id, secret_hash, first_seen)
//   runs     (id, install, name, year, week, score, distance, coins,
//             inputs_digest, run_text, accepted_at), the digest unique per (year, week)
//   best     (install, year, week) -> the install's best run of that week
// Board order: score descending, distance descending, earlier acceptance.
// Times are microseconds since the Unix epoch (UTC).
//
// A store is used by one thread at a time; the server opens one per thread
// that needs one (OpenStore).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

enum class InstallCheck { REGISTERED, KNOWN, WRONG_SECRET };

struct StoredRun {
    std::string install;
    std::string runText;
    long long score = 0;
};

struct NewRun {
    std::string install;
    std::string name;
    int year = 0;
    int week = 0;
    long long score = 0;
    long long distance = 0;
    long long coins = 0;
    std::string inputsDigest;
    std::string runText;
    long long acceptedAt = 0;
};

struct BoardEntry {
    long long rank = 0;
    std::string install;
    std::string name;
    long long score = 0;
    long long distance = 0;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // The first call for an install stores its secret's hash (trust on first
    // use); later calls compare against it.
    virtual InstallCheck CheckInstall(const std::string& install, const std::string& secretHash, long long now) = 0;
    // The run stored for a week under these inputs, if any.
    virtual std::optional<StoredRun> FindByDigest(int year, int week, const std::string& inputsDigest) = 0;
    // Stores an accepted run and raises the install's best when it beats it;
    // false when the week already holds these inputs (nothing stored).
    virtual bool Insert(const NewRun& run) = 0;
    // The week's first `n` entries, in board order.
    virtual std::vector<BoardEntry> Top(int year, int week, int n) = 0;
    // The install's entry (if it has one) and the entries up to `n` ranks
    // above and below it, in board order.
    virtual std::vector<BoardEntry> Around(int year, int week, const std::string& install, int n,
                                           std::optional<BoardEntry>& you) = 0;
};

// Opens "postgresql://..." / "postgres://..." with PostgresStore, anything
// else as a SQLite file; creates the schema when missing, except `forReading`
// (a read replica, or a copy: only Top, Around and FindByDigest are called,
// and the schema must be there). Throws std::runtime_error with the reason
// when the database cannot be opened.
std::unique_ptr<ScoreStore> OpenStore(const std::string& url, bool forReading = false);

}  // namespace server
