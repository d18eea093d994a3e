// BoardClient: the game's side of the online weekly board. It queues every
// recorded weekly run (RunEvents::weeklyRunRecorded) in BoardQueue, sends the
// queue to the board server when one is set, and reads the week's top
// entries and the player's rank for the challenge card.
//
// The server's address is a setting, "BoardServer" in "board.json" in the
// persistent data folder, or --board-server for one session; none ships, and
// without one nothing is ever sent (runs still wait in the queue).
//
// Rules for users:
// - One per running engine (Get()); the challenge card makes it when it
//   starts, which also sends what waits. Open() when the card opens: it reads
//   the board again and retries the queue at once.
// - Nothing here waits on the network: answers arrive in later frames, and
//   `changed` is raised whenever what the card shows may have changed.
// - A run the board refuses for good (422, 403, 400, 413) is dropped with its
//   reason; one it cannot take now (429, 5xx, no network) stays and is sent
//   again after a pause that doubles up to k_MaxRetrySeconds.
// - The install's secret goes only into the submissions' bodies; neither it
//   nor the id is ever logged or shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/runtime/engine_system.h"
#include "progress/board_queue.h"
#include "progress/install_identity.h"

namespace game {

class BoardClient final : public platform::EngineSystem {
public:
    static constexpr const char* k_SettingsFile = "board.json";
    static constexpr const char* k_ServerKey = "BoardServer";
    static constexpr int k_TopCount = 5;
    static constexpr double k_FirstRetrySeconds = 15;
    static constexpr double k_MaxRetrySeconds = 600;
    static constexpr const char* k_OfflineLine = "Board offline \u2014 your run will be sent later";
    static constexpr const char* k_UnreachableLine = "Board offline";

    struct Entry {
        int rank = 0;
        std::string name;  // printable only, whatever the server sent
        std::int64_t score = 0;
        std::int64_t distance = 0;
    };

    // The running engine's client (made on first use: reads the setting, the
    // identity and the queue, and sends what waits).
    static BoardClient& Get();
    BoardClient();

    // --- the server ----------------------------------------------------------
    // Uses `url` ("http://host:port", a trailing '/' dropped) for this session
    // instead of the setting; an empty one turns the board off. False (and no
    // board) when it is not an http(s) address.
    bool SetServer(const std::string& url);
    // The address in use, empty when there is none.
    const std::string& server() const { return m_Server; }
    bool enabled() const { return !m_Server.empty(); }

    // --- what the card does --------------------------------------------------
    // The card opened on week `week` of `year`: reads its top entries and the
    // player's rank again and retries the queue now.
    void Open(int year, int week);
    // Sends the oldest waiting run unless one is on its way; `now` skips the
    // pause after a failure.
    void Flush(bool now);

    // --- what the card shows -------------------------------------------------
    // The week the entries below belong to (-1 before any answer).
    int boardYear() const { return m_BoardYear; }
    int boardWeek() const { return m_BoardWeek; }
    const std::vector<Entry>& top() const { return m_Top; }
    // The player's place on that week's board, 0 when not on it (or unknown).
    int rank() const { return m_Rank; }
    // One short line for the card: the board offline, the last run refused; empty when all is well.
    const std::string& statusLine() const { return m_Status; }
    const BoardQueue& queue() const { return m_Queue; }
    // What the card shows may have changed.
    platform::Event<> changed;

    void OnStage(platform::FrameStage stage) override;

    // The settings' address in the persistent data folder, empty when none is set.
    static std::string ReadSetting();
    // `text` kept to printable ASCII and at most `maxLength` characters (names
    // and reasons from the server, the player's name sent to it).
    static std::string Printable(const std::string& text, std::size_t maxLength);

private:
    void Queue(const std::string& runText);
    void ReadBoard();
    void SetStatus(const std::string& line);

    std::string m_Server;
    InstallIdentity m_Identity;
    BoardQueue m_Queue;
    platform::Subscription m_RunRecorded;

    bool m_Sending = false;
    double m_RetryAt = 0;  // unscaled engine time of the next automatic try
    double m_RetryPause = k_FirstRetrySeconds;
    std::uint64_t m_Generation = 0;  // bumped when the server changes: older answers are ignored

    int m_BoardYear = -1, m_BoardWeek = -1;
    int m_WantYear = -1, m_WantWeek = -1;
    std::vector<Entry> m_Top;
    int m_Rank = 0;
    std::string m_Status;
};

}  // namespace game
