// Pins down the save file "save.bin": the version-12 layout byte for byte,
// the reading of versions 6 to 12 (and above) with the rules for fields a
// version lacks, the replacement of files of versions 1 to 5, the "Racoon"
// rename, choices and volume levels brought back into range, unreadable files (a version of 0 or
// below included) kept aside while a working new profile takes over, and a
// save that cannot be written reported once instead of at every save.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "profile_fixture.h"

using namespace game;
using namespace progress_tests;
using platform::LogCapture;
using platform::LogLevel;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using MT = MissionBase::MissionType;

namespace {

void ExpectNewProfile(const PlayerData& d) {
    EXPECT_EQ(d.characters(), std::vector<std::string>{"Zudaza"});
    EXPECT_EQ(d.themes(), std::vector<std::string>{"Day"});
    EXPECT_EQ(d.coins(), 0);
    EXPECT_EQ(d.premium(), 0);
    EXPECT_TRUE(d.consumables().empty());
    EXPECT_TRUE(d.characterAccessories().empty());
    EXPECT_EQ(d.usedCharacter(), 0);
    EXPECT_EQ(d.usedTheme(), 0);
    EXPECT_EQ(d.missions().size(), 2u);
    EXPECT_EQ(d.ftueLevel(), 0);
    EXPECT_EQ(d.rank(), 0);
}

// Puts into memory values that no test file holds, to see which fields a read leaves alone.
void MarkUnstoredFields(PlayerData& d) {
    PlayerData::Fields& f = testing_support::ProfileEditor::Edit(d);
    f.previousName = "Memory";
    f.licenceAccepted = false;
    f.masterVolume = 1;
    f.musicVolume = 2;
    f.masterSFXVolume = 3;
    f.ftueLevel = 9;
    f.rank = 8;
    f.tutorialDone = false;
}

}  // namespace

TEST_F(ProfileFixture, FirstStartMakesAndSavesANewProfile) {
    PlayerData::Create();
    ExpectNewProfile(Data());
    EXPECT_EQ(Data().previousName(), "Zudaza");
    EXPECT_EQ(Data().masterVolume(), PlayerData::k_VolumeUnset);
    EXPECT_EQ(Data().usedAccessory(), -1);
    EXPECT_EQ(Data().saveFile(), SavePath());
    Bytes file = ReadBytes(SavePath());
    EXPECT_EQ(FileVersion(file), 12);
}

TEST_F(ProfileFixture, SaveWritesTheLayoutByteForByte) {
    PlayerData::Create();
    PlayerData& d = Data();
    PlayerData::Fields& f = Edit(d);
    SaveContent c;
    c.consumables = {{1, 2}, {4, 1}};  // the writer goes through kinds in ascending order
    c.characters = {"Zudaza", "Raccoon"};
    f.coins = c.coins;
    f.consumables = {{ConsumableType::COIN_MAG, 2}, {ConsumableType::EXTRALIFE, 1}};
    f.characters = c.characters;
    f.usedCharacter = c.usedCharacter;
    f.characterAccessories = c.accessories;
    f.themes = c.themes;
    f.usedTheme = c.usedTheme;
    f.premium = c.premium;
    f.highscores = {{"Ann", 300}, {"Bob", 200}};
    f.missions.clear();
    for (const auto& m : c.missions) {
        auto mission = MissionBase::GetNewMissionFromType(static_cast<MT>(m.kind));
        mission->progress = m.progress;
        mission->max = m.max;
        mission->reward = m.reward;
        f.missions.push_back(std::move(mission));
    }
    f.previousName = c.previousName;
    f.licenceAccepted = c.licenceAccepted;
    f.masterVolume = c.volumes[0];
    f.musicVolume = c.volumes[1];
    f.masterSFXVolume = c.volumes[2];
    f.ftueLevel = c.ftueLevel;
    f.rank = c.rank;
    f.tutorialDone = c.tutorialDone;
    f.usedAccessory = 3;  // never stored
    ASSERT_TRUE(d.SaveAt(SaveMoment::Quit));
    EXPECT_EQ(ReadBytes(SavePath()), BuildSave(12, c));
}

TEST_F(ProfileFixture, EveryFieldSurvivesASaveAndALoad) {
    PlayerData::Create();
    PlayerData& d = Data();
    PlayerData::Fields& f = Edit(d);
    f.coins = -4;
    f.premium = 123456;
    f.consumables = {{ConsumableType::SCORE_MULTIPLAYER, 3}, {ConsumableType::INVINCIBILITY, 1}};
    f.characters = {"Zudaza", "Raccoon", "Trash Cat \xE2\x98\x85"};
    f.usedCharacter = 2;
    f.characterAccessories = {"Party Hat", ""};
    f.themes = {"Day", "NightTime"};
    f.usedTheme = 1;
    f.highscores = {{"A", 900}, {"", 5}};
    f.missions.clear();
    for (int kind = 0; kind < 5; ++kind) {
        auto m = MissionBase::GetNewMissionFromType(static_cast<MT>(kind));
        m->progress = kind * 1.25f;
        m->max = 100.0f + kind;
        m->reward = kind + 1;
        f.missions.push_back(std::move(m));
    }
    f.previousName = std::string(200, 'n');  // a length that needs two bytes
    f.licenceAccepted = true;
    f.masterVolume = -80;
    f.musicVolume = -0.5f;
    f.masterSFXVolume = 0;
    f.ftueLevel = 2;
    f.rank = 17;
    f.tutorialDone = true;
    ASSERT_TRUE(d.SaveAt(SaveMoment::Quit));

    RestartEngine();  // a later start reads the file into a profile of its own
    PlayerData::Create();
    PlayerData& r = Data();
    EXPECT_EQ(r.coins(), -4);
    EXPECT_EQ(r.premium(), 123456);
    EXPECT_EQ(r.consumables().at(ConsumableType::SCORE_MULTIPLAYER), 3);
    EXPECT_EQ(r.consumables().at(ConsumableType::INVINCIBILITY), 1);
    EXPECT_EQ(r.consumables().size(), 2u);
    EXPECT_EQ(r.characters(), (std::vector<std::string>{"Zudaza", "Raccoon", "Trash Cat \xE2\x98\x85"}));
    EXPECT_EQ(r.usedCharacter(), 2);
    EXPECT_EQ(r.characterAccessories(), (std::vector<std::string>{"Party Hat", ""}));
    EXPECT_EQ(r.themes(), (std::vector<std::string>{"Day", "NightTime"}));
    EXPECT_EQ(r.usedTheme(), 1);
    ASSERT_EQ(r.highscores().size(), 2u);
    EXPECT_EQ(r.highscores()[0].name, "A");
    EXPECT_EQ(r.highscores()[1].score, 5);
    ASSERT_EQ(r.missions().size(), 5u);
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(static_cast<int>(r.missions()[kind]->GetMissionType()), kind);
        EXPECT_EQ(r.missions()[kind]->progress, kind * 1.25f);
        EXPECT_EQ(r.missions()[kind]->max, 100.0f + kind);
        EXPECT_EQ(r.missions()[kind]->reward, kind + 1);
    }
    EXPECT_EQ(r.previousName(), std::string(200, 'n'));
    EXPECT_TRUE(r.licenceAccepted());
    EXPECT_EQ(r.masterVolume(), -80);
    EXPECT_EQ(r.musicVolume(), -0.5f);
    EXPECT_EQ(r.masterSFXVolume(), 0);
    EXPECT_EQ(r.ftueLevel(), 2);
    EXPECT_EQ(r.rank(), 17);
    EXPECT_TRUE(r.tutorialDone());
    EXPECT_EQ(r.usedAccessory(), -1);
}

TEST_F(ProfileFixture, EachVersionFrom6To13ReadsItsFieldsAndKeepsTheOthers) {
    for (std::int32_t version = 6; version <= 13; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        PlayerData::Create();
        MarkUnstoredFields(Data());
        Bytes file = BuildSave(version);
        if (version == 13) file.insert(file.end(), {0xDE, 0xAD, 0xBE});  // a newer version's extra fields
        WriteBytes(SavePath(), file);
        LogCapture log;
        PlayerData::Create();
        PlayerData& d = Data();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);

        SaveContent c;
        EXPECT_EQ(d.coins(), c.coins);
        EXPECT_EQ(d.consumables().at(ConsumableType::COIN_MAG), 2);
        EXPECT_EQ(d.consumables().at(ConsumableType::EXTRALIFE), 1);
        EXPECT_EQ(d.characters()[1], version <= 10 ? "Raccoon" : "Racoon");
        EXPECT_EQ(d.usedCharacter(), 1);
        EXPECT_EQ(d.characterAccessories(), c.accessories);
        EXPECT_EQ(d.themes(), c.themes);
        EXPECT_EQ(d.usedTheme(), 1);
        EXPECT_EQ(d.premium(), 7);
        ASSERT_EQ(d.highscores().size(), 2u);
        EXPECT_EQ(d.highscores()[0].name, "Ann");
        EXPECT_EQ(d.highscores()[0].score, 300);
        ASSERT_EQ(d.missions().size(), 2u);
        EXPECT_EQ(d.missions()[0]->GetMissionType(), MT::PICKUP);
        EXPECT_EQ(d.missions()[0]->progress, 10.5f);
        EXPECT_EQ(d.missions()[0]->max, 2000);  // stored target kept: Created is not run again
        EXPECT_EQ(d.missions()[1]->GetMissionType(), MT::MULTIPLIER);

        EXPECT_EQ(d.previousName(), version >= 7 ? "Ann" : "Memory");
        EXPECT_EQ(d.licenceAccepted(), version >= 8);
        EXPECT_EQ(d.masterVolume(), version >= 9 ? -5.0f : 1.0f);
        EXPECT_EQ(d.musicVolume(), version >= 9 ? -10.0f : 2.0f);
        EXPECT_EQ(d.masterSFXVolume(), version >= 9 ? -15.0f : 3.0f);
        EXPECT_EQ(d.ftueLevel(), version >= 10 ? 2 : 9);
        EXPECT_EQ(d.rank(), version >= 10 ? 3 : 8);
        EXPECT_EQ(d.tutorialDone(), version >= 12);
        EXPECT_EQ(FileVersion(ReadBytes(SavePath())), version);  // reading never writes

        ASSERT_TRUE(d.SaveAt(SaveMoment::Quit));
        EXPECT_EQ(FileVersion(ReadBytes(SavePath())), 12);
    }
}

// Volumes that are no level (NaN, infinities, far out of the mixer's range)
// are read as levels the game can use, and the file is written again with
// them at the next moment that saves, still at version 12.
TEST_F(ProfileFixture, VolumesOutOfRangeAreClampedOnReading) {
    constexpr float k_Inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        float stored, read;
    } rows[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), PlayerData::k_VolumeUnset},
        {"+inf", k_Inf, 20.0f},
        {"-inf", -k_Inf, -80.0f},
        {"below silence", -1000.0f, -80.0f},
        {"above the loudest", 35.0f, 20.0f},
        {"the quietest", -80.0f, -80.0f},
        {"the loudest", 20.0f, 20.0f},
        {"an ordinary level", -12.5f, -12.5f},
        {"unset", PlayerData::k_VolumeUnset, PlayerData::k_VolumeUnset},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SaveContent c;
        c.consumables = {{1, 2}, {4, 1}};  // in the writer's order: only a changed volume makes it differ
        c.volumes[0] = c.volumes[1] = c.volumes[2] = row.stored;
        WriteBytes(SavePath(), BuildSave(12, c));
        PlayerData::Create();
        ASSERT_EQ(Data().loadOutcome(), PlayerData::LoadOutcome::Loaded);
        EXPECT_EQ(Data().masterVolume(), row.read);
        EXPECT_EQ(Data().musicVolume(), row.read);
        EXPECT_EQ(Data().masterSFXVolume(), row.read);
        const bool repaired = !(row.read == row.stored);
        EXPECT_EQ(Data().changed(), repaired);
        ASSERT_TRUE(Data().SaveAt(SaveMoment::SettingsClosed));
        SaveContent written = c;
        written.volumes[0] = written.volumes[1] = written.volumes[2] = row.read;
        EXPECT_EQ(ReadBytes(SavePath()), BuildSave(12, written));
    }
}

TEST_F(ProfileFixture, FilesOfVersion5OrLowerAreReplacedByANewProfile) {
    for (std::int32_t version : {5, 4, 1}) {
        SCOPED_TRACE("version " + std::to_string(version));
        // These files are complete for their version, so it is the number alone that has them
        // replaced.
        WriteBytes(SavePath(), BuildSave(version));
        PlayerData::Create();
        ExpectNewProfile(Data());
        Bytes file = ReadBytes(SavePath());
        EXPECT_EQ(FileVersion(file), 12);
        // Unlike a damaged file, an old one is not kept aside.
        EXPECT_FALSE(platform::Files::Exists(SavePath() + ".unreadable"));
        // The replacement is a working save.
        LogCapture log;
        PlayerData::Create();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(ReadBytes(SavePath()), file);
    }
}

TEST_F(ProfileFixture, RacoonIsRenamedOnlyInFilesOfVersion10OrLower) {
    struct Case {
        std::int32_t version;
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {10, "Racoon", "Raccoon"},
        {6, "RacoonRacoon Ninja", "RaccoonRaccoon Ninja"},
        {10, "Raccoon", "Raccoon"},
        {11, "Racoon", "Racoon"},
        {12, "Racoon", "Racoon"},
    };
    for (const auto& c : cases) {
        SaveContent content;
        content.characters = {"Zudaza", c.stored};
        content.accessories = {"Racoon"};  // only character names change
        WriteBytes(SavePath(), BuildSave(c.version, content));
        PlayerData::Create();
        EXPECT_EQ(Data().characters()[1], c.loaded) << c.version << " " << c.stored;
        EXPECT_EQ(Data().characterAccessories()[0], "Racoon");
    }
}

TEST_F(ProfileFixture, ChoicesOutsideTheirListsComeBackToTheFirstEntry) {
    struct Case {
        std::int32_t usedCharacter, usedTheme, expectedCharacter, expectedTheme;
    };
    const Case cases[] = {{5, -1, 0, 0}, {2, 2, 0, 0}, {1, 1, 1, 1}, {-7, 0, 0, 0}};
    for (const auto& c : cases) {
        SaveContent content;
        content.usedCharacter = c.usedCharacter;
        content.usedTheme = c.usedTheme;
        WriteBytes(SavePath(), BuildSave(12, content));
        LogCapture log;
        PlayerData::Create();
        EXPECT_EQ(Data().usedCharacter(), c.expectedCharacter) << c.usedCharacter;
        EXPECT_EQ(Data().usedTheme(), c.expectedTheme) << c.usedTheme;
        int fixes = (c.usedCharacter != c.expectedCharacter) + (c.usedTheme != c.expectedTheme);
        EXPECT_EQ(log.Count(LogLevel::Warning, "is outside the"), fixes);
        EXPECT_EQ(Data().characters().size(), 2u);  // the rest of the file is still loaded
    }
}

TEST_F(ProfileFixture, UnreadableFilesAreKeptAsideAndANewProfileStarts) {
    struct Case {
        std::string what;
        Bytes file;
    };
    std::vector<Case> cases;
    auto with = [](auto change) {
        SaveContent c;
        change(c);
        return BuildSave(12, c);
    };
    cases.push_back({"mission kind 5", with([](SaveContent& c) { c.missions[1].kind = 5; })});
    cases.push_back({"mission kind -1", with([](SaveContent& c) { c.missions[0].kind = -1; })});
    cases.push_back({"negative consumable count", with([](SaveContent& c) { c.consumableCount = -1; })});
    cases.push_back({"huge character count", with([](SaveContent& c) { c.characterCount = 0x7FFFFFFF; })});
    cases.push_back({"highscore count past the end", with([](SaveContent& c) { c.highscoreCount = 40; })});
    cases.push_back({"negative mission count", with([](SaveContent& c) { c.missionCount = -2; })});
    cases.push_back({"a consumable kind twice", with([](SaveContent& c) { c.consumables = {{1, 1}, {1, 2}}; })});
    cases.push_back({"empty file", {}});
    // Versions count from 1: a version of 0 or below is one damaged word (or
    // a file of zeros), and replacing it would wipe the player's coins and scores.
    for (std::int32_t version : {0, -3, INT32_MIN}) {
        Bytes file = BuildSave(12);
        ByteBuilder v;
        v.I32(version);
        std::copy(v.bytes.begin(), v.bytes.end(), file.begin());
        cases.push_back({"version " + std::to_string(version), file});
    }
    cases.push_back({"a file of zeros", Bytes(512, 0)});
    cases.push_back({"a string running past the end", [] {
                         ByteBuilder b;
                         b.I32(12);
                         b.I32(0);
                         b.I32(0);
                         b.I32(1);
                         b.bytes.push_back(0x7F);  // 127 bytes promised, 2 given
                         b.bytes.push_back('Z');
                         b.bytes.push_back('u');
                         return b.bytes;
                     }()});
    // Every file that ends before the last field of its version.
    Bytes full = BuildSave(12);
    for (std::size_t cut = 1; cut < full.size(); cut += 3)
        cases.push_back({"cut", Bytes(full.begin(), full.begin() + cut)});
    Bytes v9 = BuildSave(9);
    cases.push_back({"version 9 without its last volume", Bytes(v9.begin(), v9.end() - 1)});
    // A sound save with a tail past the bound is refused before it is read
    // (the tail of a newer version is otherwise ignored).
    Bytes large = BuildSave(12);
    large.resize(PlayerData::k_MaxFileBytes + 1, 0);
    cases.push_back({"a file past the bound", large});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what + " (" + std::to_string(c.file.size()) + " bytes)");
        std::filesystem::remove(SavePath() + ".unreadable");
        RestartEngine();
        WriteBytes(SavePath(), c.file);
        LogCapture log;
        PlayerData::Create();
        EXPECT_EQ(log.Count(LogLevel::Warning, "Unable to load the save"), 1);
        EXPECT_EQ(ReadBytes(SavePath() + ".unreadable"), c.file);  // the player's bytes are kept
        ExpectNewProfile(Data());
        EXPECT_EQ(FileVersion(ReadBytes(SavePath())), 12);
        // The new save loads cleanly.
        log.Clear();
        PlayerData::Create();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        ExpectNewProfile(Data());
    }
    // A file of exactly the bound still reads.
    std::filesystem::remove(SavePath() + ".unreadable");
    large.pop_back();
    RestartEngine();
    WriteBytes(SavePath(), large);
    LogCapture log;
    PlayerData::Create();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(platform::Files::Exists(SavePath() + ".unreadable"));
}

TEST_F(ProfileFixture, AnUnreadableFileKeepsWhatWasInMemoryBeforeIt) {
    PlayerData::Create();
    Edit(Data()).highscores = {{"Kept", 42}};
    Edit(Data()).previousName = "Kept";
    SaveContent c;
    c.missions[0].kind = 9;
    WriteBytes(SavePath(), BuildSave(12, c));
    LogCapture log;
    PlayerData::Create();
    // Nothing half-read from the damaged file reaches the profile.
    ASSERT_EQ(Data().highscores().size(), 1u);
    EXPECT_EQ(Data().highscores()[0].name, "Kept");
    EXPECT_EQ(Data().previousName(), "Kept");
    EXPECT_EQ(Data().coins(), 0);
}

TEST_F(ProfileFixture, SecondUnreadableFileDoesNotReplaceTheFirstKeptOne) {
    // Three bytes are too few for a version; the second file has version 12 and then one byte
    // where the coins need four.
    Bytes first = {1, 2, 3};
    Bytes second = {12, 0, 0, 0, 9};
    LogCapture log;
    WriteBytes(SavePath(), first);
    PlayerData::Create();
    WriteBytes(SavePath(), second);
    PlayerData::Create();
    EXPECT_EQ(ReadBytes(SavePath() + ".unreadable"), first);
    EXPECT_EQ(ReadBytes(SavePath() + ".unreadable.2"), second);
}

TEST_F(ProfileFixture, AShorterSaveLeavesNoStaleTail) {
    SaveContent c;
    for (int i = 0; i < 10; ++i) c.highscores.push_back({"Player" + std::to_string(i), 100 - i});
    WriteBytes(SavePath(), BuildSave(12, c));
    PlayerData::Create();
    Edit(Data()).highscores.clear();
    ASSERT_TRUE(Data().SaveAt(SaveMoment::Quit));
    SaveContent shorter = c;
    shorter.highscores.clear();
    shorter.consumables = {{1, 2}, {4, 1}};
    shorter.characters = {"Zudaza", "Racoon"};
    EXPECT_EQ(ReadBytes(SavePath()), BuildSave(12, shorter));
    PlayerData::Create();
    EXPECT_TRUE(Data().highscores().empty());
}

// A data folder that cannot be written is said once (not at every save) and
// stays visible as saveProblem() until a save works again; a damaged save that
// cannot be moved aside is never written over.
TEST_F(ProfileFixture, SavesThatCannotBeWrittenAreReportedOnce) {
    PlayerData::Create();
    ASSERT_TRUE(Data().saveProblem().empty());
    std::filesystem::remove(SavePath());
    std::filesystem::create_directory(SavePath());  // save.bin is a folder: nothing can rename over it
    LogCapture log;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Data().SaveAt(SaveMoment::Quit));
    EXPECT_FALSE(Data().saveProblem().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    std::filesystem::remove(SavePath());
    EXPECT_TRUE(Data().SaveAt(SaveMoment::Quit));
    EXPECT_TRUE(Data().saveProblem().empty());

    // The damaged save cannot go to "save.bin.unreadable" (a folder holds its place).
    Bytes damaged = {12, 0, 0, 0, 7};
    WriteBytes(SavePath(), damaged);
    std::filesystem::create_directory(SavePath() + ".unreadable");
    PlayerData::Create();
    EXPECT_EQ(Data().loadOutcome(), PlayerData::LoadOutcome::UnreadableNotKept);
    ExpectNewProfile(Data());
    EXPECT_FALSE(Data().SaveAt(SaveMoment::Quit));
    EXPECT_FALSE(Data().saveProblem().empty());
    EXPECT_EQ(ReadBytes(SavePath()), damaged);
}
