/*
 * Picks the backend by the start of the URL alone; a string without either PostgreSQL prefix goes
 * to SqliteStore unchanged.
 */
#include "server/score_store.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace server {

std::unique_ptr<ScoreStore> OpenStore(const std::string& url, bool forReading) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(url, forReading);
    return std::make_unique<SqliteStore>(url, forReading);
}

}  // namespace server
