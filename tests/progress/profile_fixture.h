// Helpers for the profile tests: an engine whose data folder is a fresh
// temporary folder, and a save-file builder that writes every byte itself
// (independent of the game's writer) so layout mistakes cannot cancel out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "character/character_input_controller.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "track/track_manager.h"

namespace progress_tests {

using Bytes = std::vector<std::uint8_t>;

class ProfileFixture : public testing_support::GameFixture {
protected:
    std::uint32_t Seed() const override { return 1234; }
    std::string SavePath() const { return data.File("save.bin"); }
    game::PlayerData& Data() { return *game::PlayerData::instance(); }
};

// ProfileFixture with a track manager and its character controller that the
// test drives by hand: the manager stays inactive, so nothing moves by itself.
class RunValuesFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        platform::SceneObject* trackObject = platform::CreateObject("Track");
        trackObject->SetActive(false);
        track = trackObject->AddComponent<game::TrackManager>();
        controller = platform::CreateObject("Rig")->AddComponent<game::CharacterInputController>();
        track->characterController = controller;
    }

    game::TrackManager* track = nullptr;
    game::CharacterInputController* controller = nullptr;
};

// Little-endian bytes written one by one.
struct ByteBuilder {
    Bytes bytes;
    void I32(std::int32_t v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
    }
    void F32(float f) {
        std::int32_t v;
        std::memcpy(&v, &f, 4);
        I32(v);
    }
    void Bool(bool b) { bytes.push_back(b ? 1 : 0); }
    void Str(const std::string& s) {
        std::size_t n = s.size();
        do {
            std::uint8_t group = n & 0x7F;
            n >>= 7;
            bytes.push_back(static_cast<std::uint8_t>(group | (n ? 0x80 : 0)));
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

struct MissionRecord {
    std::int32_t kind;
    float progress, max;
    std::int32_t reward;
};

// The content of a test save; every field holds a value no new profile has.
struct SaveContent {
    std::int32_t coins = 11;
    std::vector<std::pair<std::int32_t, std::int32_t>> consumables{{4, 1}, {1, 2}};  // any order is accepted
    std::vector<std::string> characters{"Zudaza", "Racoon"};
    std::int32_t usedCharacter = 1;
    std::vector<std::string> accessories{"Hat"};
    std::vector<std::string> themes{"Day", "NightTime"};
    std::int32_t usedTheme = 1;
    std::int32_t premium = 7;
    std::vector<std::pair<std::string, std::int32_t>> highscores{{"Ann", 300}, {"Bob", 200}};
    std::vector<MissionRecord> missions{{1, 10.5f, 2000, 2}, {4, 0, 5, 2}};
    std::string previousName = "Ann";
    bool licenceAccepted = true;
    float volumes[3] = {-5, -10, -15};
    std::int32_t ftueLevel = 2, rank = 3;
    bool tutorialDone = true;
    // Overrides that damage the file.
    std::optional<std::int32_t> consumableCount, characterCount, highscoreCount, missionCount;
};

// The save file of `version` holding the fields that version has, in file order.
inline Bytes BuildSave(std::int32_t version, const SaveContent& c = {}) {
    ByteBuilder b;
    b.I32(version);
    b.I32(c.coins);
    b.I32(c.consumableCount.value_or(static_cast<std::int32_t>(c.consumables.size())));
    for (auto [kind, number] : c.consumables) {
        b.I32(kind);
        b.I32(number);
    }
    b.I32(c.characterCount.value_or(static_cast<std::int32_t>(c.characters.size())));
    for (const auto& s : c.characters) b.Str(s);
    b.I32(c.usedCharacter);
    b.I32(static_cast<std::int32_t>(c.accessories.size()));
    for (const auto& s : c.accessories) b.Str(s);
    b.I32(static_cast<std::int32_t>(c.themes.size()));
    for (const auto& s : c.themes) b.Str(s);
    b.I32(c.usedTheme);
    if (version >= 2) b.I32(c.premium);
    if (version >= 3) {
        b.I32(c.highscoreCount.value_or(static_cast<std::int32_t>(c.highscores.size())));
        for (const auto& [name, score] : c.highscores) {
            b.Str(name);
            b.I32(score);
        }
    }
    if (version >= 4) {
        b.I32(c.missionCount.value_or(static_cast<std::int32_t>(c.missions.size())));
        for (const auto& m : c.missions) {
            b.I32(m.kind);
            b.F32(m.progress);
            b.F32(m.max);
            b.I32(m.reward);
        }
    }
    if (version >= 7) b.Str(c.previousName);
    if (version >= 8) b.Bool(c.licenceAccepted);
    if (version >= 9)
        for (float v : c.volumes) b.F32(v);
    if (version >= 10) {
        b.I32(c.ftueLevel);
        b.I32(c.rank);
    }
    if (version >= 12) b.Bool(c.tutorialDone);
    return b.bytes;
}

inline std::int32_t FileVersion(const Bytes& bytes) {
    if (bytes.size() < 4) return -1;
    return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24);
}

}  // namespace progress_tests
