#include "platform/io/prefs.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/io/prefs_file.h"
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
        const std::string text = PrefsFile::Write(m_Values);
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        if (!Files::WriteFileAtomic(m_Path, bytes)) {
            Log::Warning("[prefs] Unable to save the preferences to " + m_Path + ".");
            return false;
        }
        m_Dirty = false;
        return true;
    }

    PrefsFile::Values m_Values;
    bool m_Dirty = false;

private:
    void Load() {
        if (!Files::Exists(m_Path)) return;
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!Files::ReadAllBytes(m_Path, bytes, PrefsFile::k_MaxFileBytes, &why)) {
            // Too large or gone unreadable: kept as it is, and the store starts empty.
            KeepAside("Unable to read the preferences in " + m_Path + " (" + why + ")", "starting without them");
            return;
        }
        PrefsFile::Contents contents =
            PrefsFile::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The player's file is kept as it was before the next save writes over
        // it, and every entry that still reads whole is taken from it (one
        // number too large for any type makes the whole text invalid).
        if (contents.damaged)
            KeepAside("Unable to read the preferences in " + m_Path, "keeping the entries that still read");
        for (const std::string& key : contents.skipped)
            Log::Warning("[prefs] Ignoring the preference " + key + " in " + m_Path + ": not a 32-bit integer.");
        m_Values = std::move(contents.values);
    }

    void KeepAside(const std::string& problem, const std::string& outcome) {
        const std::string kept = Files::KeepAside(m_Path);
        Log::Warning("[prefs] " + problem + (kept.empty() ? std::string() : "; it is kept as " + kept) + "; " +
                     outcome + ".");
        m_Dirty = true;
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
