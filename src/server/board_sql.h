// The statements both stores run, written once. Parameters are $1, $2, ...
// (PostgreSQL's form; SQLite binds "$N" by order of first appearance, and
// each statement here names its parameters in that order).
#pragma once

#include <string>
#include <string_view>

namespace server::board_sql {

// The tables and the board's index, the same in both stores but for the
// run's id column: its type and how it counts up ("INTEGER PRIMARY KEY" in
// SQLite, "BIGSERIAL PRIMARY KEY" in PostgreSQL).
inline std::string Schema(std::string_view runId) {
    return std::string(
        "CREATE TABLE IF NOT EXISTS installs (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    secret_hash TEXT NOT NULL,\n"
        "    first_seen BIGINT NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS runs (\n"
        "    id " + std::string(runId) + ",\n"
        "    install TEXT NOT NULL REFERENCES installs (id),\n"
        "    name TEXT NOT NULL,\n"
        "    year INTEGER NOT NULL,\n"
        "    week INTEGER NOT NULL,\n"
        "    score BIGINT NOT NULL,\n"
        "    distance BIGINT NOT NULL,\n"
        "    coins BIGINT NOT NULL,\n"
        "    inputs_digest TEXT NOT NULL,\n"
        "    run_text TEXT NOT NULL,\n"
        "    accepted_at BIGINT NOT NULL,\n"
        "    UNIQUE (year, week, inputs_digest));\n"
        "CREATE TABLE IF NOT EXISTS best (\n"
        "    install TEXT NOT NULL REFERENCES installs (id),\n"
        "    year INTEGER NOT NULL,\n"
        "    week INTEGER NOT NULL,\n"
        "    run_id BIGINT NOT NULL REFERENCES runs (id),\n"
        "    name TEXT NOT NULL,\n"
        "    score BIGINT NOT NULL,\n"
        "    distance BIGINT NOT NULL,\n"
        "    accepted_at BIGINT NOT NULL,\n"
        "    PRIMARY KEY (install, year, week));\n"
        "CREATE INDEX IF NOT EXISTS best_board ON best (year, week, score DESC, distance DESC, accepted_at, run_id);\n");
}

inline constexpr const char* k_FindInstall = "SELECT secret_hash FROM installs WHERE id = $1";
inline constexpr const char* k_AddInstall =
    "INSERT INTO installs (id, secret_hash, first_seen) VALUES ($1, $2, $3) ON CONFLICT (id) DO NOTHING";
inline constexpr const char* k_FindByDigest =
    "SELECT install, run_text, score FROM runs WHERE year = $1 AND week = $2 AND inputs_digest = $3";
inline constexpr const char* k_AddRun =
    "INSERT INTO runs (install, name, year, week, score, distance, coins, inputs_digest, run_text, accepted_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT (year, week, inputs_digest) DO NOTHING "
    "RETURNING id";
// Raises the week's best of the install only when the new run ranks above it.
inline constexpr const char* k_RaiseBest =
    "INSERT INTO best (install, year, week, run_id, name, score, distance, accepted_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (install, year, week) DO UPDATE SET "
    "run_id = excluded.run_id, name = excluded.name, score = excluded.score, distance = excluded.distance, "
    "accepted_at = excluded.accepted_at "
    "WHERE excluded.score > best.score OR (excluded.score = best.score AND excluded.distance > best.distance)";
inline constexpr const char* k_Top =
    "SELECT install, name, score, distance FROM best WHERE year = $1 AND week = $2 "
    "ORDER BY score DESC, distance DESC, accepted_at ASC, run_id ASC LIMIT $3";
inline constexpr const char* k_Slice =
    "SELECT install, name, score, distance FROM best WHERE year = $1 AND week = $2 "
    "ORDER BY score DESC, distance DESC, accepted_at ASC, run_id ASC LIMIT $3 OFFSET $4";
// How many entries of the week rank above the install's; no row when it has
// none. Counted in three ranges of the board's index (a higher score; the
// same score, farther; the same both, accepted earlier), each a covering
// index scan, rather than one scan testing every entry (5x the time at 100,000 entries).
inline constexpr const char* k_Above =
    "SELECT me.score, me.distance, me.name, "
    "(SELECT COUNT(*) FROM best b WHERE b.year = me.year AND b.week = me.week AND b.score > me.score) + "
    "(SELECT COUNT(*) FROM best b WHERE b.year = me.year AND b.week = me.week AND b.score = me.score "
    "AND b.distance > me.distance) + "
    "(SELECT COUNT(*) FROM best b WHERE b.year = me.year AND b.week = me.week AND b.score = me.score "
    "AND b.distance = me.distance AND (b.accepted_at < me.accepted_at OR "
    "(b.accepted_at = me.accepted_at AND b.run_id < me.run_id))) "
    "FROM best me WHERE me.year = $1 AND me.week = $2 AND me.install = $3";

}  // namespace server::board_sql
