/*
 * Sends recorded weekly runs to a board server and reads back the week's top entries and the
 * player's rank. Runs wait in m_Queue and leave it one at a time from the front: Flush sends one,
 * and its answer drops it and sends the next, or sets a pause after which OnStage tries again.
 * Open chooses the week that ReadBoard asks for. Answers come back through callbacks, which
 * compare m_Generation to ignore those meant for an earlier server. The changed event tells
 * listeners that the entries, rank or status line may differ.
 */
#include "progress/board_client.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "character/run_events.h"
#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/net/http.h"
#include "platform/runtime/engine.h"
#include "progress/player_data.h"
#include "progress/side_file.h"

namespace game {

using nlohmann::json;
using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::Log;

namespace {

// Answers are small: the week's top, one rank, one reason.
constexpr std::size_t k_BoardAnswerBytes = 64u << 10;
constexpr float k_BoardTimeoutSeconds = 10;
// The board takes names of 1 to 16 printable characters.
constexpr std::size_t k_MaxNameLength = 16;
constexpr std::size_t k_MaxReasonLength = 60;

json ParseAnswer(const HttpResponse& response) {
    // Parsing without exceptions: malformed text gives a discarded value, which is not an object,
    // so callers get an empty object and their lookups fall back to defaults.
    json j = json::parse(response.body, nullptr, false);
    return j.is_object() ? j : json::object();
}

std::int64_t WholeAt(const json& j, const char* key, std::int64_t otherwise = 0) {
    std::int64_t v = 0;
    return SideFile::WholeNumberAt(j, key, v) ? v : otherwise;
}

std::string TextAt(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The server's reason for a refusal, or one of ours when it gave none.
std::string ReasonOf(const HttpResponse& response) {
    std::string why = BoardClient::Printable(TextAt(ParseAnswer(response), "error"), k_MaxReasonLength);
    return why.empty() ? "refused (" + std::to_string(response.status) + ")" : why;
}

}  // namespace

BoardClient& BoardClient::Get() { return platform::Engine::Get().System<BoardClient>(); }

BoardClient::BoardClient() {
    m_Queue.Load();
    m_Identity.LoadOrMake();
    // With no setting, or a settings file that cannot be read, SetServer is not called here.
    const std::string setting = ReadSetting();
    if (!setting.empty()) SetServer(setting);
    m_RunRecorded = RunEvents::Get().weeklyRunRecorded.Listen([this](const std::string& text) { Queue(text); });
}

std::string BoardClient::ReadSetting() {
    SideFile file(k_SettingsFile, "the board's settings");
    json j;
    if (!file.Read({}, j)) return {};
    return TextAt(j, k_ServerKey);
}

// Keeps printable ASCII only and trims spaces at both ends. The limit applies before trimming, so
// two spaces and "Ann" with a limit of 4 are cut to two spaces and "An", and give "An". Text with
// nothing left gives an empty string.
std::string BoardClient::Printable(const std::string& text, std::size_t maxLength) {
    std::string out;
    for (char c : text) {
        if (out.size() == maxLength) break;
        if (c >= 0x20 && c < 0x7f) out += c;
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool BoardClient::SetServer(const std::string& url) {
    // Trailing slashes go because the request paths are appended starting with one.
    std::string address = url;
    while (!address.empty() && address.back() == '/') address.pop_back();
    // Answers still on their way carry the old number and return before touching any state. They
    // will not clear m_Sending either, so it is cleared here.
    ++m_Generation;
    m_Sending = false;
    m_RetryAt = 0;
    m_RetryPause = k_FirstRetrySeconds;
    m_Top.clear();
    m_Rank = 0;
    m_BoardYear = m_BoardWeek = -1;
    m_Status.clear();
    // An empty address is accepted and returns true: it is how the board is switched off.
    if (!address.empty() && !Http::IsWebAddress(address)) {
        Log::Warning("[board] The board's address is not an http or https address; the board stays off.");
        m_Server.clear();
        changed.Raise();
        return false;
    }
    m_Server = address;
    changed.Raise();
    return true;
}

void BoardClient::Open(int year, int week) {
    if (year != m_BoardYear || week != m_BoardWeek) {
        m_Top.clear();
        m_Rank = 0;
    }
    // Kept even while the board is off, since ReadBoard works from these and not from arguments.
    m_WantYear = year;
    m_WantWeek = week;
    if (!enabled()) return;
    // The board is read at once and not after the sending, so it shows even when a waiting run
    // cannot be delivered. A run that is accepted triggers another read.
    ReadBoard();
    Flush(true);
}

void BoardClient::Queue(const std::string& runText) {
    std::string why;
    if (!m_Queue.Add(runText, &why)) {
        Log::Warning("[board] A weekly run cannot be kept for the board: " + why + ".");
        return;
    }
    Flush(true);
}

void BoardClient::SetStatus(const std::string& line) {
    // Listeners hear only real changes, so repeated failures with the same line raise nothing.
    if (line == m_Status) return;
    m_Status = line;
    changed.Raise();
}

void BoardClient::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::Update || !enabled() || m_Sending || m_Queue.empty()) return;
    if (platform::Engine::Get().unscaledTime() >= m_RetryAt) Flush(false);
}

// With now set, the retry pause is skipped, but the other conditions still hold: a server, a valid
// identity, a waiting run and no other run on its way.
void BoardClient::Flush(bool now) {
    if (!enabled() || m_Sending || m_Queue.empty() || !m_Identity.valid()) return;
    const double time = platform::Engine::Get().unscaledTime();
    if (!now && time < m_RetryAt) return;

    const PlayerData* profile = PlayerData::instance();
    std::string name = profile ? Printable(profile->previousName(), k_MaxNameLength) : std::string();
    if (name.empty()) name = "Runner";
    const json body = {{"install", m_Identity.id()},
                       {"secret", m_Identity.secret()},
                       {"name", name},
                       {"run", m_Queue.runs().front()}};
    HttpRequest request;
    request.method = "POST";
    request.url = m_Server + "/v1/runs";
    request.body = body.dump();
    request.timeoutSeconds = 20;  // the server replays the run before it answers
    request.maxResponseBytes = k_BoardAnswerBytes;
    // Set before Send, so OnStage or a new run cannot send the same front run twice.
    m_Sending = true;
    const std::uint64_t generation = m_Generation;
    // The queue may change before the answer comes (newer runs push the oldest out): the answer is this run's.
    Http::Send(std::move(request), [this, generation, run = m_Queue.runs().front()](const HttpResponse& response) {
        if (generation != m_Generation) return;  // sent to an earlier server
        m_Sending = false;
        const int status = response.status;
        // These answers drop the run instead of retrying it, so one refused run does not hold up
        // those behind it.
        const bool refused = status == 400 || status == 403 || status == 413 || status == 422;
        if (response.ok()) {
            const json answer = ParseAnswer(response);
            // A run from another week must not overwrite the rank shown for this one. An answer
            // without a rank keeps the old value.
            if (WholeAt(run, "year", -1) == m_BoardYear && WholeAt(run, "week", -1) == m_BoardWeek)
                m_Rank = static_cast<int>(WholeAt(answer, "rank", m_Rank));
            // Dropped before the Flush below, which would otherwise send the same run again.
            m_Queue.Drop(run);
            m_RetryPause = k_FirstRetrySeconds;
            m_RetryAt = 0;
            SetStatus({});
            changed.Raise();
            ReadBoard();
            Flush(true);
        } else if (refused) {
            const std::string why = ReasonOf(response);
            Log::Warning("[board] The board refused a weekly run: " + why + ".");
            m_Queue.Drop(run);
            SetStatus("Run not counted: " + why);
            Flush(true);
        } else {
            // Not now (no network, too many tries, the server busy): it waits and goes again later.
            m_RetryAt = platform::Engine::Get().unscaledTime() + m_RetryPause;
            // Doubled after use: a first pause of p is followed by 2p, then 4p, up to the maximum.
            // A run that is accepted resets it.
            m_RetryPause = std::min(m_RetryPause * 2, k_MaxRetrySeconds);
            SetStatus(k_OfflineLine);
        }
    });
}

void BoardClient::ReadBoard() {
    // A negative year means no week has been asked for.
    if (!enabled() || m_WantYear < 0) return;
    const std::string week = m_Server + "/v1/board/" + std::to_string(m_WantYear) + "/" + std::to_string(m_WantWeek);
    const std::uint64_t generation = m_Generation;
    const int year = m_WantYear, wanted = m_WantWeek;
    // The player may open another week before the answer comes, so an answer counts only if the
    // server and the week are both still the wanted ones.
    auto current = [this, generation, year, wanted] {
        return generation == m_Generation && year == m_WantYear && wanted == m_WantWeek;
    };
    auto offline = [this] { SetStatus(m_Queue.empty() ? k_UnreachableLine : k_OfflineLine); };

    HttpRequest top;
    top.url = week + "/top?n=" + std::to_string(k_TopCount);
    top.timeoutSeconds = k_BoardTimeoutSeconds;
    top.maxResponseBytes = k_BoardAnswerBytes;
    Http::Send(std::move(top), [this, current, offline, year, wanted](const HttpResponse& response) {
        if (!current()) return;
        if (!response.ok()) {
            offline();
            return;
        }
        const json answer = ParseAnswer(response);
        // Built aside and moved in at the end, so a failed request leaves the earlier list
        // showing.
        std::vector<Entry> entries;
        const auto list = answer.find("entries");
        if (list != answer.end() && list->is_array())
            for (const json& e : *list) {
                // Caps the list at k_TopCount even if the server sends more.
                if (!e.is_object() || entries.size() == static_cast<std::size_t>(k_TopCount)) continue;
                Entry entry;
                // Clamped so the value fits an int: 5000000000 becomes 1000000000, and -5 becomes
                // 0, which the check below leaves out, as it does an entry with no rank.
                entry.rank = static_cast<int>(std::clamp<std::int64_t>(WholeAt(e, "rank"), 0, 1000000000));
                entry.name = Printable(TextAt(e, "name"), k_MaxNameLength);
                entry.score = WholeAt(e, "score");
                entry.distance = WholeAt(e, "distance");
                if (entry.rank > 0) entries.push_back(std::move(entry));
            }
        m_BoardYear = year;
        m_BoardWeek = wanted;
        m_Top = std::move(entries);
        // The board answers again; a run still waiting keeps its line until it is sent.
        if (m_Status == k_UnreachableLine || (m_Status == k_OfflineLine && m_Queue.empty())) m_Status.clear();
        changed.Raise();
    });

    // The top list needs no identity, but the player's own place is looked up by id.
    if (!m_Identity.valid()) return;
    HttpRequest around;
    around.url = week + "/around/" + m_Identity.id() + "?n=1";
    around.timeoutSeconds = k_BoardTimeoutSeconds;
    around.maxResponseBytes = k_BoardAnswerBytes;
    Http::Send(std::move(around), [this, current](const HttpResponse& response) {
        if (!current() || !response.ok()) return;  // the top's answer says when the board is offline
        const json answer = ParseAnswer(response);
        const auto you = answer.find("you");
        // An answer without the player sets the rank to 0, while a failed request above leaves the
        // last known rank.
        m_Rank = you != answer.end() && you->is_object()
                     ? static_cast<int>(std::clamp<std::int64_t>(WholeAt(*you, "rank"), 0, 1000000000))
                     : 0;
        changed.Raise();
    });
}

}  // namespace game
