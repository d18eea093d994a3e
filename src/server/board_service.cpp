/*
 * Turns the raw strings of a request into a status and a JSON body. A submission goes through
 * Submit, whose cheaper checks come first, and then Verified, which waits for the replay, compares
 * it with the claim and stores the run. A refusal returns at once, so each later step may rely on
 * the earlier ones having passed. Top and Around share one rate limiter and use the read pool when
 * one is configured. Storage exceptions are logged to stderr where they are caught and answered
 * with a plain 500.
 */
#include "server/board_service.h"

#include <charconv>
#include <cstdio>

#include "server/secret_hash.h"
#include "server/verifier_verdict.h"
#include "server/week_window.h"

namespace server {

namespace {

// A whole decimal number in [low, high] made of digits only; false otherwise.
bool ParseBounded(const std::string& text, long long low, long long high, long long& out) {
    // Nine digits at most keep the value under 1,000,000,000, so from_chars cannot overflow and
    // its result needs no check. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return false;
    // from_chars alone would take a leading minus and would stop quietly at the first other
    // character, reading "12abc" as 12.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// Leaves out the install id that the entry carries, so board readers see only the name. All the
// routes that list entries share this shape.
nlohmann::json EntryJson(const BoardEntry& entry) {
    return {{"rank", entry.rank},
            {"name", SubmissionReader::Printable(entry.name)},
            {"score", entry.score},
            {"distance", entry.distance}};
}

long long MicrosecondsSinceEpoch(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

}  // namespace

// Members are built in the order the header declares them, so a store that cannot be opened throws
// before any verifier is started. The memory limit goes from megabytes to bytes: 512 becomes
// 536,870,912.
BoardService::BoardService(const ServerConfig& config)
    : m_Config(config),
      m_Stores(config.db),
      m_ReadStores(config.readDb.empty() ? nullptr : std::make_unique<StorePool>(config.readDb, true)),
      m_Verifiers(config.verifier, config.verifierAfter,
                  VerifierLimits{config.verifySeconds, config.verifyMemoryMb * 1024 * 1024}, config.workers,
                  config.queueLength),
      m_PerInstall(config.installPerMinute, config.installBurst),
      m_PerAddress(config.addressPerMinute, config.addressBurst),
      m_Reads(config.readsPerMinute, config.readsBurst) {}

Reply BoardService::Error(int status, const std::string& why) { return {status, {{"error", why}}}; }

Reply BoardService::Health() const { return {200, {{"ok", true}, {"version", m_Config.acceptedVersion}}}; }

Reply BoardService::Submit(const std::string& body, const std::string& address) {
    if (body.size() > SubmissionReader::k_MaxBodyBytes) return Error(413, "body larger than 256 KB");
    // Taken before the body is parsed, so malformed submissions use up the address's allowance
    // too.
    if (!m_PerAddress.Take(address)) return Error(429, "too many submissions from this address; try again later");
    Submission submission;
    if (const auto refusal = SubmissionReader::Read(body, submission)) return Error(refusal->status, refusal->why);
    if (!m_PerInstall.Take(submission.install))
        return Error(429, "too many submissions from this install; try again later");

    // One reading of the clock serves both the install's first_seen and the week check below.
    const auto now = m_Config.now();
    try {
        // The store is local to this block, so it is let go before Verified waits on a replay and
        // takes one of its own.
        auto store = m_Stores.Take();
        const auto check =
            store->CheckInstall(submission.install, SecretHash::Of(submission.secret), MicrosecondsSinceEpoch(now));
        if (check == InstallCheck::WRONG_SECRET) return Error(403, "wrong secret for this install");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Error(500, "storage unavailable");
    }
    // Refuses a closed week before a replay is spent on it. The install has been registered by
    // now, even if its run is turned away here.
    if (!WeekWindow::IsCurrent({submission.year, submission.week}, now))
        return Error(422, "week not current: runs of week " + std::to_string(submission.week) + " of " +
                              std::to_string(submission.year) + " are closed or not open yet");
    return Verified(submission);
}

// Blocks the request's thread until the replay is done. Failures of the verifier itself answer 500
// or 503, and faults of the run answer 422.
Reply BoardService::Verified(const Submission& submission) {
    auto queued = m_Verifiers.Submit(submission.runText);
    if (!queued) return Error(503, "verifier queue full; try again later");
    const VerifierOutcome outcome = queued->get();
    if (!outcome.started) return Error(500, "verifier unavailable");
    if (outcome.timedOut)
        return Error(422, "replay took longer than " + std::to_string(m_Config.verifySeconds) + " s");
    const VerifierVerdict verdict = VerifierVerdict::Parse(outcome.output);
    if (!verdict.readable) return Error(500, "verifier failed");
    if (!verdict.ok) return Error(422, verdict.why);
    if (verdict.version != m_Config.acceptedVersion)
        return Error(422, "other version: " + verdict.version + ", the board takes " + m_Config.acceptedVersion);
    // The verifier is given only runText, so this ties its verdict to the year, week and score
    // that were read from the submission.
    if (verdict.year != submission.year || verdict.week != submission.week ||
        verdict.claimed.score != submission.claimedScore)
        return Error(422, "malformed: the verifier read another run than was sent");
    if (!verdict.match || verdict.replayed.score != verdict.claimed.score ||
        verdict.replayed.distance != verdict.claimed.distance || verdict.replayed.coins != verdict.claimed.coins)
        return Error(422, "replay does not match the claim: score " + std::to_string(verdict.claimed.score) +
                              " claimed, " + std::to_string(verdict.replayed.score) + " replayed");
    // The clock is read again because waiting in the queue and replaying may have run past the end
    // of the week.
    if (!WeekWindow::IsCurrent({verdict.year, verdict.week}, m_Config.now()))
        return Error(422, "week not current");

    NewRun run;
    run.install = submission.install;
    run.name = submission.name;
    run.year = verdict.year;
    run.week = verdict.week;
    run.score = verdict.replayed.score;
    run.distance = verdict.replayed.distance;
    run.coins = verdict.replayed.coins;
    run.inputsDigest = verdict.inputsDigest;
    run.runText = submission.runText;
    // Acceptance is timed after the replay, so a tie on score and distance goes to the run that
    // finished verification first.
    run.acceptedAt = MicrosecondsSinceEpoch(m_Config.now());
    try {
        auto store = m_Stores.Take();
        // Twice at most: a run stored by another request between the
        // look-up and the insert is found by the second look-up.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Say two requests carry the same inputs and both find nothing here. One inserts, the
            // other's Insert returns false, and its second pass finds the stored run and decides
            // by whose install it is.
            if (const auto stored = store->FindByDigest(run.year, run.week, run.inputsDigest)) {
                if (stored->install != run.install)
                    return Error(422, "inputs already submitted by another install");
                // The same inputs again from their own install: the answer it had.
                return AcceptedAnswer(*store, submission, stored->score);
            }
            if (store->Insert(run)) return AcceptedAnswer(*store, submission, run.score);
        }
        // Reached only when both passes found no run under the digest and both inserts were still
        // refused.
        return Error(500, "storage conflict");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Error(500, "storage unavailable");
    }
}

// The rank is that of the install's best run of the week, while the score is that of the run just
// sent. With a best of 9000, a new run of 7000 is answered with 7000 and the rank the 9000 holds.
// Asking for 0 neighbours is enough, as only `you` is used. Exceptions are left to Verified's
// handler.
Reply BoardService::AcceptedAnswer(ScoreStore& store, const Submission& submission, long long score) {
    std::optional<BoardEntry> you;
    store.Around(submission.year, submission.week, submission.install, 0, you);
    return {200,
            {{"accepted", true},
             {"rank", you ? you->rank : 0},
             {"score", score},
             {"year", submission.year},
             {"week", submission.week}}};
}

bool BoardService::ReadAllowed(const std::string& address) { return m_Reads.Take(address); }

Reply BoardService::Top(const std::string& year, const std::string& week, const std::string& n,
                        const std::string& address) {
    if (!ReadAllowed(address)) return Error(429, "too many board reads from this address; try again later");
    long long y = 0, w = 0, count = 10;
    // These bounds also make the casts to int below lossless.
    if (!ParseBounded(year, 1970, 9999, y) || !ParseBounded(week, 0, 52, w)) return Error(400, "no such week");
    // An absent n skips the parse and keeps the default of 10.
    if (!n.empty() && !ParseBounded(n, 1, 100, count)) return Error(400, "n must be 1 to 100");
    try {
        auto store = ReadStores().Take();
        // Made an array explicitly, since a default json would be sent as null for a week without
        // entries.
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& entry : store->Top(static_cast<int>(y), static_cast<int>(w), static_cast<int>(count)))
            entries.push_back(EntryJson(entry));
        return {200, {{"year", y}, {"week", w}, {"entries", std::move(entries)}}};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Error(500, "storage unavailable");
    }
}

Reply BoardService::Around(const std::string& year, const std::string& week, const std::string& install,
                           const std::string& n, const std::string& address) {
    if (!ReadAllowed(address)) return Error(429, "too many board reads from this address; try again later");
    long long y = 0, w = 0, count = 5;
    if (!ParseBounded(year, 1970, 9999, y) || !ParseBounded(week, 0, 52, w)) return Error(400, "no such week");
    // Checked before a store is taken, so a malformed id costs no query.
    if (!SubmissionReader::IsLowerHex(install, 32)) return Error(400, "install must be 32 lowercase hex digits");
    if (!n.empty() && !ParseBounded(n, 1, 50, count)) return Error(400, "n must be 1 to 50");
    try {
        auto store = ReadStores().Take();
        std::optional<BoardEntry> you;
        nlohmann::json entries = nlohmann::json::array();
        // The call fills `you` before the loop starts. It stays empty for an install with no run
        // that week and is then sent as null.
        for (const auto& entry :
             store->Around(static_cast<int>(y), static_cast<int>(w), install, static_cast<int>(count), you))
            entries.push_back(EntryJson(entry));
        return {200,
                {{"year", y},
                 {"week", w},
                 {"you", you ? EntryJson(*you) : nlohmann::json(nullptr)},
                 {"entries", std::move(entries)}}};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Error(500, "storage unavailable");
    }
}

}  // namespace server
