#include "platform/io/prefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"

namespace platform {

namespace {

// The running engine's preferences; loaded at first use.
class PrefsStore final : public EngineSystem {
public:
    PrefsStore() {
        m_Path = Files::PersistentDataPath() + "/prefs.json";
        Load();
    }

    void OnShutdown() override {
        if (m_Dirty) Save();
    }

    bool Save() {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [key, value] : m_Values) j[key] = value;
        std::string text = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        if (!Files::WriteFileAtomic(m_Path, bytes)) {
            Log::Warning("[prefs] Unable to save the preferences to " + m_Path + ".");
            return false;
        }
        m_Dirty = false;
        return true;
    }

    std::map<std::string, int, std::less<>> m_Values;
    bool m_Dirty = false;

private:
    void Load() {
        if (!Files::Exists(m_Path)) return;
        std::vector<std::uint8_t> bytes;
        if (!Files::ReadAllBytes(m_Path, bytes)) return;
        nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // The player's file is kept as it was before the next save writes
            // over it, and every entry that still reads whole is taken from it
            // (one number too large for any type makes the whole text invalid).
            const std::string kept = Files::KeepAside(m_Path);
            Log::Warning("[prefs] Unable to read the preferences in " + m_Path +
                         (kept.empty() ? std::string() : "; it is kept as " + kept) +
                         "; keeping the entries that still read.");
            Salvage(std::string(bytes.begin(), bytes.end()));
            m_Dirty = true;
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) Take(it.key(), it.value());
    }

    // Stores one entry read from the file; values that are not a 32-bit integer are skipped with a warning.
    void Take(const std::string& key, const nlohmann::json& value) {
        if (value.is_number_integer()) {
            bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                   : value.get<std::int64_t>() >= INT32_MIN &&
                                                         value.get<std::int64_t>() <= INT32_MAX;
            if (fits) {
                m_Values[key] = static_cast<int>(value.get<long long>());
                return;
            }
        }
        Log::Warning("[prefs] Ignoring the preference " + key + " in " + m_Path + ": not a 32-bit integer.");
    }

    // Reads the `"key": value` entries of a damaged file one by one; an entry
    // counts only when its value is followed by ',', '}' or a line end, so a
    // file cut in the middle of a number never yields a shorter number.
    void Salvage(const std::string& text) {
        static const std::regex entry(R"re("((?:[^"\\]|\\.)*)"\s*:\s*(-?[0-9][0-9.eE+-]*)\s*(?=[,}\n]))re");
        for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
            std::string quoted(1, '"');
            quoted.append((*it)[1].first, (*it)[1].second);
            quoted.push_back('"');
            nlohmann::json key = nlohmann::json::parse(quoted, nullptr, false);
            nlohmann::json value = nlohmann::json::parse((*it)[2].str(), nullptr, false);
            if (!key.is_string()) continue;
            if (value.is_discarded()) {
                Log::Warning("[prefs] Ignoring the preference " + key.get<std::string>() + " in " + m_Path +
                             ": not a 32-bit integer.");
                continue;
            }
            Take(key.get<std::string>(), value);
        }
    }

    std::string m_Path;
};

PrefsStore& Store() { return Engine::Get().System<PrefsStore>(); }

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto& values = Store().m_Values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    auto& s = Store();
    s.m_Values[std::string(key)] = value;
    s.m_Dirty = true;
}

bool Prefs::HasKey(std::string_view key) {
    auto& values = Store().m_Values;
    return values.find(key) != values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& s = Store();
    auto it = s.m_Values.find(key);
    if (it == s.m_Values.end()) return;
    s.m_Values.erase(it);
    s.m_Dirty = true;
}

void Prefs::DeleteAll() {
    auto& s = Store();
    s.m_Values.clear();
    s.m_Dirty = true;
}

bool Prefs::Save() { return Store().Save(); }

}  // namespace platform
