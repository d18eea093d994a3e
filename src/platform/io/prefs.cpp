#include "platform/io/prefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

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
            Log::Warning("[prefs] Unable to read the preferences in " + m_Path + "; starting without any.");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& value = it.value();
            if (value.is_number_integer()) {
                bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                       : value.get<std::int64_t>() >= INT32_MIN &&
                                                             value.get<std::int64_t>() <= INT32_MAX;
                if (fits) {
                    long long v = value.get<long long>();
                    m_Values[it.key()] = static_cast<int>(v);
                    continue;
                }
            }
            Log::Warning("[prefs] Ignoring the preference " + it.key() + " in " + m_Path + ": not an integer.");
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
