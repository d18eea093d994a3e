/*
 * Holds the waiting runs in memory as parsed JSON objects, oldest at the front, and rewrites the
 * whole list when a run is added or dropped. Load comes first, since it sets the path the later
 * saves use. It hands the file's bytes to Parse, while Add takes the text of a single run; both
 * make room by erasing from the front.
 */
#include "progress/board_queue.h"

#include <cstdint>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace game {

using platform::Files;
using platform::Log;

std::string BoardQueue::DefaultPath() { return Files::PersistentDataPath() + "/" + k_FileName; }

bool BoardQueue::Load(const std::string& path) {
    m_Path = path.empty() ? DefaultPath() : path;
    m_Runs.clear();
    if (!Files::Exists(m_Path)) return true;
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The next test takes a non-empty reason as the sign of failure, so a failed read that gave
    // none needs one here.
    if (!Files::ReadAllBytes(m_Path, bytes, k_MaxFileBytes, &why) && why.empty()) why = "it cannot be read";
    if (!why.empty() || !Parse(bytes, why)) {
        const std::string kept = Files::KeepAside(m_Path);
        Log::Warning("[progress] Unable to load the runs waiting for the board " + m_Path + ": " + why +
                     (kept.empty() ? std::string(".") : ". It is kept as " + kept + ".") + " The queue starts empty.");
        // Not moved aside: nothing is written over the player's file in this process.
        if (kept.empty()) m_Path.clear();
        return false;
    }
    return true;
}

bool BoardQueue::Parse(const std::vector<std::uint8_t>& bytes, std::string& why) {
    m_Runs.clear();
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const auto runs = j.is_object() ? j.find("runs") : j.end();
    if (!j.is_object() || runs == j.end() || !runs->is_array()) {
        why = j.is_discarded() ? "it is not JSON" : "it holds no list of runs";
        return false;
    }
    for (nlohmann::json& run : *runs) {
        if (!run.is_object()) {
            Log::Warning("[progress] Skipping a run waiting for the board in " + m_Path + ": not an object.");
            continue;
        }
        // A file may list more runs than the limit: of 10 objects, the 9th pushes out the 1st and
        // the 10th the 2nd. Skipped entries take no place.
        if (m_Runs.size() == k_MaxRuns) m_Runs.erase(m_Runs.begin());
        m_Runs.push_back(std::move(run));
    }
    return true;
}

bool BoardQueue::Add(const std::string& runText, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (runText.size() > k_MaxRunBytes) return refuse("the run is larger than the board takes");
    nlohmann::json run = nlohmann::json::parse(runText, nullptr, false);
    if (run.is_discarded() || !run.is_object()) return refuse("the run is not a JSON object");
    // With 8 waiting this erases 8 - 8 + 1 = 1 run, which leaves room for the new one. The size
    // test also keeps the unsigned subtraction from wrapping.
    if (m_Runs.size() >= k_MaxRuns) m_Runs.erase(m_Runs.begin(), m_Runs.begin() + (m_Runs.size() - k_MaxRuns + 1));
    m_Runs.push_back(std::move(run));
    // A failed write does not undo the add: the run still waits in memory, and the next save
    // writes the full list again.
    Save();
    return true;
}

void BoardQueue::Drop(const nlohmann::json& run) {
    // Matched by value, because Add may have shifted the positions since the run was picked.
    for (auto it = m_Runs.begin(); it != m_Runs.end(); ++it)
        if (*it == run) {
            m_Runs.erase(it);
            Save();
            return;
        }
}

void BoardQueue::DropFirst() {
    if (m_Runs.empty()) return;
    m_Runs.erase(m_Runs.begin());
    Save();
}

std::string BoardQueue::ToText() const {
    // The explicit array keeps an empty queue a list in the file; Parse refuses anything else
    // under "runs".
    nlohmann::json j = {{"version", k_Version}, {"runs", nlohmann::json::array()}};
    for (const nlohmann::json& run : m_Runs) j["runs"].push_back(run);
    return j.dump() + "\n";
}

bool BoardQueue::Save() const {
    if (m_Path.empty()) return false;
    const std::string text = ToText();
    if (!Files::WriteFileAtomic(m_Path, std::vector<std::uint8_t>(text.begin(), text.end()))) {
        Log::Warning("[progress] Unable to save the runs waiting for the board to " + m_Path + ".");
        return false;
    }
    return true;
}

}  // namespace game
