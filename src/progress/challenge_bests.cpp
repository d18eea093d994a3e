/*
 * Keeps three records in memory and mirrors them to one small JSON document. Load clears the
 * records and passes the bytes to Parse, which fills local copies and takes them over only once
 * the checks have passed. Each offer compares a result with its record and, when it is better,
 * replaces it and saves all three. A negative value, or a negative week, stands for no record.
 */
#include "progress/challenge_bests.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace game {

using platform::Files;
using platform::Log;

namespace {

// A stored number: finite and not negative; `out` is untouched when the key is absent.
bool ReadBest(const nlohmann::json& j, const char* key, float& out) {
    const auto it = j.find(key);
    // An absent key is no error: the caller's default stays, which is 0 for the weekly distance
    // and -1 for the other two.
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    const double d = it->get<double>();
    // Checked before the cast, because converting a double beyond the float range is undefined:
    // 1e39 is refused here.
    if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// A whole number that fits an int.
bool ReadChallengeInt(const nlohmann::json& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Unsigned values are compared as such first. Read as int64, 18446744073709551615 would turn
    // into -1 and pass the range test.
    if (it->is_number_unsigned() ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                 : it->get<std::int64_t>() < INT_MIN || it->get<std::int64_t>() > INT_MAX)
        return false;
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

}  // namespace

std::string ChallengeBests::DefaultPath() { return Files::PersistentDataPath() + "/" + k_FileName; }

bool ChallengeBests::Load(const std::string& path) {
    m_Path = path.empty() ? DefaultPath() : path;
    // Cleared before the file is looked at, because Parse leaves the old records in place when it
    // fails and a missing file never reaches it.
    m_Weekly = Weekly{};
    m_SprintSeconds = -1;
    m_OneLifeDistance = -1;
    if (!Files::Exists(m_Path)) return true;

    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!Files::ReadAllBytes(m_Path, bytes, k_MaxFileBytes, &why) || !Parse(bytes, why)) {
        KeepAside(why);
        return false;
    }
    return true;
}

bool ChallengeBests::Parse(const std::vector<std::uint8_t>& bytes, std::string& why) {
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "it is not a JSON object";
        return false;
    }
    Weekly weekly;
    float sprint = -1, oneLife = -1;
    int version = 0;
    bool ok = ReadChallengeInt(j, "version", version) && version >= 1;
    // Each section is optional, but indexing a const object with a missing key is undefined, so
    // contains() comes first. A weekly section needs both its year and week.
    if (ok && j.contains("weekly")) {
        const nlohmann::json& w = j["weekly"];
        ok = w.is_object() && ReadChallengeInt(w, "year", weekly.year) && ReadChallengeInt(w, "week", weekly.week) &&
             ReadBest(w, "distance", weekly.distance);
    }
    if (ok && j.contains("sprint")) ok = j["sprint"].is_object() && ReadBest(j["sprint"], "seconds", sprint);
    if (ok && j.contains("oneLife")) ok = j["oneLife"].is_object() && ReadBest(j["oneLife"], "distance", oneLife);
    if (!ok) {
        why = "it holds a damaged or unknown value";
        return false;
    }
    // Nothing above touches the members, so damage in the last section cannot leave half of a file
    // loaded.
    m_Weekly = weekly;
    m_SprintSeconds = sprint;
    m_OneLifeDistance = oneLife;
    return true;
}

void ChallengeBests::KeepAside(const std::string& why) {
    const std::string kept = Files::KeepAside(m_Path);
    if (!kept.empty()) {
        Log::Warning("[progress] Unable to load the challenge bests " + m_Path + ": " + why + ". It is kept as " +
                     kept + " and the bests start over.");
        return;
    }
    // Not moved aside: saving would write over the player's file, so this run keeps its bests in memory only.
    Log::Error("[progress] Unable to load the challenge bests " + m_Path + ": " + why +
               ", and unable to keep it aside; the bests start over without saving.");
    m_Path.clear();
}

std::string ChallengeBests::ToText() const {
    nlohmann::json j;
    j["version"] = k_Version;
    // Unset records are left out, not written as -1: ReadBest refuses negative numbers, and one
    // such value would make Parse reject the whole file.
    if (m_Weekly.week >= 0)
        j["weekly"] = {{"year", m_Weekly.year}, {"week", m_Weekly.week}, {"distance", m_Weekly.distance}};
    if (m_SprintSeconds >= 0) j["sprint"] = {{"seconds", m_SprintSeconds}};
    if (m_OneLifeDistance >= 0) j["oneLife"] = {{"distance", m_OneLifeDistance}};
    return j.dump(1) + "\n";
}

bool ChallengeBests::Save() const {
    // The path is empty before Load and after a damaged file could not be moved aside.
    if (m_Path.empty()) return false;
    const std::string text = ToText();
    if (!Files::WriteFileAtomic(m_Path, std::vector<std::uint8_t>(text.begin(), text.end()))) {
        Log::Warning("[progress] Unable to save the challenge bests to " + m_Path + ".");
        return false;
    }
    return true;
}

float ChallengeBests::WeeklyBest(int year, int week) const {
    // The week test comes first because an unset Weekly has distance 0, which would otherwise pass
    // for a real best if asked for year 0, week -1.
    return m_Weekly.week >= 0 && m_Weekly.year == year && m_Weekly.week == week ? m_Weekly.distance : -1.0f;
}

bool ChallengeBests::OfferWeekly(int year, int week, float distance) {
    // Written as a negated comparison so that NaN is refused too. For a week other than the stored
    // one WeeklyBest gives -1, so even a distance of 0 replaces the old record; an equal distance
    // in the same week does not.
    if (!(distance >= 0) || distance <= WeeklyBest(year, week)) return false;
    m_Weekly = Weekly{year, week, distance};
    Save();
    return true;
}

bool ChallengeBests::OfferSprint(float seconds) {
    // Less is better here, so the -1 of an unset record needs its own test, or no first time could
    // ever beat it. With 62.5 stored, 61 is taken and 62.5 is not.
    if (!(seconds > 0) || (m_SprintSeconds >= 0 && seconds >= m_SprintSeconds)) return false;
    m_SprintSeconds = seconds;
    Save();
    return true;
}

bool ChallengeBests::OfferOneLife(float distance) {
    if (!(distance >= 0) || distance <= m_OneLifeDistance) return false;
    m_OneLifeDistance = distance;
    Save();
    return true;
}

}  // namespace game
