// Pins down the profile's operations: the leaderboard's binary-search place
// and insertion, power-ups granted and used (saved by the moment that
// follows), prices paid only from balances that cover them, mission claims,
// new missions drawn from all five kinds, what NewSave resets and keeps, and
// when a save moment writes the file (only after a change, or when the file
// is gone; a failed write is tried again).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "profile_fixture.h"
#include "progress/mission_base.h"

using namespace game;
using namespace progress_tests;
using platform::LogCapture;
using platform::LogLevel;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using MT = MissionBase::MissionType;

namespace {
// Keeps the scores in the order given and does not sort, so callers must list them from high to
// low for the binary search to work. The name is built from the score ("p100"), which lets a test
// tell an old entry from an inserted one with the same score.
std::vector<HighscoreEntry> Board(std::initializer_list<std::int32_t> scores) {
    std::vector<HighscoreEntry> board;
    for (std::int32_t s : scores) board.push_back({"p" + std::to_string(s), s});
    return board;
}
std::vector<std::int32_t> Scores(const PlayerData& d) {
    std::vector<std::int32_t> out;
    for (const auto& e : d.highscores()) out.push_back(e.score);
    return out;
}
}  // namespace

// A negative result means "stands before", so sorting by it gives a descending board. Equal scores
// compare as 0 whatever the names, which leaves their order to the place the search finds.
TEST(HighscoreEntry, CompareToPutsHigherScoresFirst) {
    HighscoreEntry high{"b", 200}, low{"a", 100}, same{"z", 200};
    EXPECT_EQ(high.CompareTo(low), -1);
    EXPECT_EQ(low.CompareTo(high), 1);
    EXPECT_EQ(high.CompareTo(same), 0);  // names take no part
}

TEST_F(ProfileFixture, ScorePlaceFollowsTheBinarySearch) {
    struct Case {
        std::vector<HighscoreEntry> board;
        std::int32_t score;
        std::int32_t place;
    };
    // A score that is not on the board gets the index where it would be inserted: 250 falls
    // between 300 and 200, at 1. An equal score gets the index of the entry the search hits, not
    // the first or last of the equals: among three entries of 100 the middle one, 1, is probed
    // first. The result can equal the board's size, as 10 does in the last row, so it must not be
    // used as an index unchecked.
    const Case cases[] = {
        {{}, 50, 0},
        {Board({200, 100}), 100, 1},
        {Board({100, 100, 100}), 100, 1},
        {Board({300, 200, 200, 200, 100}), 200, 2},  // the equal entry the search meets first
        {Board({300, 200}), 400, 0},
        {Board({300, 200}), 250, 1},
        {Board({300, 200}), 10, 2},
        {Board({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), 0, 10},
    };
    PlayerData::Create();
    for (const auto& c : cases) {
        Edit(Data()).highscores = c.board;
        EXPECT_EQ(Data().GetScorePlace(c.score), c.place) << c.score << " into " << c.board.size();
    }
}

TEST_F(ProfileFixture, InsertScoreKeepsTheTenBest) {
    PlayerData::Create();
    Edit(Data()).highscores = Board({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    Data().InsertScore(85, "New");
    // 85 goes in at index 2, behind 90, and the eleventh entry, 10, falls off the end.
    EXPECT_EQ(Scores(Data()), (std::vector<std::int32_t>{100, 90, 85, 80, 70, 60, 50, 40, 30, 20}));
    EXPECT_EQ(Data().highscores()[2].name, "New");
    Data().InsertScore(5, "Low");  // goes to index 10 and is dropped at once
    EXPECT_EQ(Scores(Data()), (std::vector<std::int32_t>{100, 90, 85, 80, 70, 60, 50, 40, 30, 20}));

    // The search for 100 finds the old entry at index 1, and inserting there pushes that entry
    // down, so here the newcomer stands ahead of its equal.
    Edit(Data()).highscores = Board({200, 100});
    Data().InsertScore(100, "Second");
    EXPECT_EQ(Data().highscores()[1].name, "Second");
    EXPECT_EQ(Data().highscores()[2].name, "p100");
    // Inserting does not save.
    Data().InsertScore(1, "Unsaved");
    // Reads the file again, which still holds the empty board of the new profile; a caller that
    // wants the score kept must reach a save moment after inserting.
    PlayerData::Create();
    EXPECT_TRUE(Data().highscores().empty());
}

// Granting and using act on the profile in memory, and the SaveAt that follows writes it. Each
// Create then throws the memory away and reads the file, so the checks after it see what was
// stored.
TEST_F(ProfileFixture, GrantAndUseChangeOneKindAndTheirMomentsSaveThem) {
    PlayerData::Create();
    Data().GrantPowerup(ConsumableType::COIN_MAG);
    Data().GrantPowerup(ConsumableType::COIN_MAG);
    Data().GrantPowerup(ConsumableType::EXTRALIFE);
    ASSERT_TRUE(Data().SaveAt(SaveMoment::Purchase));
    PlayerData::Create();  // what was saved
    EXPECT_EQ(Data().consumables().at(ConsumableType::COIN_MAG), 2);
    EXPECT_EQ(Data().consumables().at(ConsumableType::EXTRALIFE), 1);

    Data().UsePowerup(ConsumableType::EXTRALIFE);
    // Using the last one removes the entry instead of leaving it at 0, so the map holds only kinds
    // that are owned and a lookup with at() must be preceded by a check.
    EXPECT_EQ(Data().consumables().count(ConsumableType::EXTRALIFE), 0u);
    ASSERT_TRUE(Data().SaveAt(SaveMoment::PowerupTaken));
    PlayerData::Create();
    EXPECT_EQ(Data().consumables().count(ConsumableType::EXTRALIFE), 0u);  // no entry in the file either
    EXPECT_EQ(Data().consumables().size(), 1u);
}

TEST_F(ProfileFixture, UsingAKindNotOwnedChangesAndSavesNothing) {
    PlayerData::Create();
    Bytes before = ReadBytes(SavePath());
    Edit(Data()).coins = 999;  // an unsaved change that a save would write
    // A plain map lookup with [] would insert the missing kind with a count of 0; the empty map
    // below rules that out.
    Data().UsePowerup(ConsumableType::INVINCIBILITY);
    EXPECT_TRUE(Data().consumables().empty());
    EXPECT_EQ(ReadBytes(SavePath()), before);
}

TEST_F(ProfileFixture, ClaimingAMissionPaysPremiumReplacesItAndSaves) {
    PlayerData::Create();
    PlayerData& d = Data();
    Edit(d).coins = 5;
    Edit(d).premium = 1;
    // Raw pointers into a list that owns its missions. The claim takes the first one out, so after
    // it only the other is used, and just to compare addresses.
    MissionBase* claimed = d.missions()[0].get();
    MissionBase* other = d.missions()[1].get();
    // With 1 premium already held, a reward of 3 must give 4: the reward is added to the balance,
    // not put in its place, and coins stay out of it.
    claimed->reward = 3;
    claimed->progress = claimed->max;
    d.ClaimMission(claimed);
    EXPECT_EQ(d.premium(), 4);
    EXPECT_EQ(d.coins(), 5);
    ASSERT_EQ(d.missions().size(), 2u);
    EXPECT_EQ(d.missions()[0].get(), other);  // the remaining one moves up, a new one follows
    // No SaveAt is called in this test, so the reloaded premium shows that ClaimMission itself
    // saves.
    PlayerData::Create();
    EXPECT_EQ(Data().premium(), 4);
    EXPECT_EQ(Data().missions().size(), 2u);
}

TEST_F(ProfileFixture, ClaimingAMissionThatIsNotActivePaysNothing) {
    PlayerData::Create();
    // Made outside the profile, so it is not in the active list even if a mission of the same kind
    // is. Its reward of 4 would show in the premium if the claim went through.
    auto stray = MissionBase::GetNewMissionFromType(MT::PICKUP);
    stray->reward = 4;
    LogCapture log;
    Data().ClaimMission(stray.get());
    EXPECT_EQ(Data().premium(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not active"), 1);
}

TEST_F(ProfileFixture, MissionsAreKeptAtTwoAndCompletionIsAsked) {
    PlayerData::Create();
    PlayerData& d = Data();
    EXPECT_FALSE(d.AnyMissionComplete());
    // One finished mission of the two is enough for the answer to turn true.
    d.missions()[1]->progress = d.missions()[1]->max;
    EXPECT_TRUE(d.AnyMissionComplete());
    // AddMission has no upper limit of its own; the count of two is kept by CheckMissionsCount,
    // which adds missions until there are two.
    d.AddMission();
    EXPECT_EQ(d.missions().size(), 3u);
    d.CheckMissionsCount();
    EXPECT_EQ(d.missions().size(), 3u);  // only fills up, never trims
    Edit(d).missions.clear();
    d.CheckMissionsCount();
    EXPECT_EQ(d.missions().size(), 2u);
}

TEST_F(ProfileFixture, NewMissionsAreDrawnFromAllFiveKinds) {
    PlayerData::Create();
    PlayerData& d = Data();
    std::set<MissionBase::MissionType> kinds;
    // With five equally likely kinds, 200 draws leave one out with a chance of about 2 in 10^19.
    // Kinds may repeat, as 202 missions of five kinds must.
    for (int i = 0; i < 200; ++i) d.AddMission();
    for (const auto& m : d.missions()) kinds.insert(m->GetMissionType());
    EXPECT_EQ(kinds.size(), 5u) << "single run, pickup, barrier jump, sliding and multiplier";
    // Checked separately, because a set of five could otherwise contain MAX in place of a real
    // kind.
    EXPECT_EQ(kinds.count(MissionBase::MissionType::MAX), 0u);
}

TEST_F(ProfileFixture, NewSaveResetsProgressionAndKeepsTheRest) {
    PlayerData::Create();
    PlayerData& d = Data();
    // A reference to the live fields, so the direct writes and the Grant calls below build up one
    // and the same profile.
    PlayerData::Fields& f = Edit(d);
    f.coins = 50;
    f.premium = 5;
    f.consumables[ConsumableType::COIN_MAG] = 2;
    d.GrantCharacter("Raccoon");
    d.GrantTheme("NightTime");
    d.GrantAccessory("Hat");
    // Indices into the owned lists: 1 is the character and the theme granted above, 0 the
    // accessory. The reset has to take them back together with the lists, since an index of 1
    // would point past a list of one entry.
    f.usedCharacter = 1;
    f.usedTheme = 1;
    f.usedAccessory = 0;
    f.ftueLevel = 2;
    f.rank = 4;
    f.highscores = Board({300});
    f.previousName = "Ann";
    f.licenceAccepted = true;
    f.tutorialDone = true;
    // Three different values, so that volumes stored or read in the wrong order would show.
    f.masterVolume = -3;
    f.musicVolume = -6;
    f.masterSFXVolume = -9;
    PlayerData::NewSave();

    EXPECT_EQ(d.coins(), 0);
    EXPECT_EQ(d.premium(), 0);
    EXPECT_TRUE(d.consumables().empty());
    EXPECT_EQ(d.characters(), std::vector<std::string>{"Zudaza"});
    EXPECT_EQ(d.themes(), std::vector<std::string>{"Day"});
    EXPECT_TRUE(d.characterAccessories().empty());
    EXPECT_EQ(d.usedCharacter(), 0);
    EXPECT_EQ(d.usedTheme(), 0);
    // With no accessories left, 0 would already be out of range; -1 stands for none worn.
    EXPECT_EQ(d.usedAccessory(), -1);
    EXPECT_EQ(d.ftueLevel(), 0);
    EXPECT_EQ(d.rank(), 0);
    EXPECT_EQ(d.missions().size(), 2u);

    PlayerData::Create();  // kept fields were saved too
    PlayerData& r = Data();
    EXPECT_EQ(Scores(r), std::vector<std::int32_t>{300});
    EXPECT_EQ(r.previousName(), "Ann");
    EXPECT_TRUE(r.licenceAccepted());
    EXPECT_TRUE(r.tutorialDone());
    EXPECT_EQ(r.masterVolume(), -3);
    EXPECT_EQ(r.musicVolume(), -6);
    EXPECT_EQ(r.masterSFXVolume(), -9);
    EXPECT_EQ(r.coins(), 0);
}

TEST_F(ProfileFixture, CreateReloadsTheSameProfileAndDropsUnsavedChanges) {
    PlayerData::Create();
    PlayerData* first = PlayerData::instance();
    first->EarnCoins(77);
    PlayerData::Create();
    // Create refills the existing object, so pointers to the profile stay valid across a reload
    // while the values behind them change.
    EXPECT_EQ(PlayerData::instance(), first);
    EXPECT_EQ(first->coins(), 0);
}

TEST_F(ProfileFixture, IsNullBeforeCreateAndEndsWithItsEngine) {
    EXPECT_EQ(PlayerData::instance(), nullptr);
    PlayerData::Create();
    ASSERT_NE(PlayerData::instance(), nullptr);
    Edit(Data()).coins = 5;
    // The 5 coins have to be in the file before the restart, because the profile object does not
    // outlive its engine; the Create at the end reads them back.
    ASSERT_TRUE(Data().SaveAt(SaveMoment::Quit));
    RestartEngine();
    EXPECT_EQ(PlayerData::instance(), nullptr) << "a new start begins without the last one's profile";
    PlayerData::Create();
    EXPECT_EQ(Data().coins(), 5);
}

TEST_F(ProfileFixture, SpendPaysAPriceTheBalancesCoverAndRefusesAShortOneWithoutAWrite) {
    struct Case {
        const char* what;
        std::int32_t coins, premium;  // the balances
        std::int32_t price, premiumPrice;
        bool paid;
        std::int32_t coinsLeft, premiumLeft;
    };
    // Payment is all or nothing. With 1500 coins and 4 premium against a price of 1500 and 5, the
    // coins would suffice, yet both balances stay as they are. A balance equal to the price is
    // enough.
    const Case cases[] = {
        {"coins equal to the price", 750, 0, 750, 0, true, 0, 0},
        {"one coin short", 749, 0, 750, 0, false, 749, 0},
        {"both balances equal to both prices", 1500, 5, 1500, 5, true, 0, 0},
        {"one premium short of a coin-covered price", 1500, 4, 1500, 5, false, 1500, 4},
        {"one coin short of a premium-covered price", 1499, 5, 1500, 5, false, 1499, 5},
        {"more than the price", 2000, 9, 1500, 5, true, 500, 4},
        {"premium equal to a second chance", 0, 3, 0, 3, true, 0, 0},
        {"one premium short of a second chance", 0, 2, 0, 3, false, 0, 2},
    };
    PlayerData::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(Data()).coins = c.coins;
        Edit(Data()).premium = c.premium;
        // Brings file and memory into step, so that changed() and the count of writes below
        // reflect the Spend alone and not the balances set above.
        ASSERT_TRUE(Data().SaveAt(SaveMoment::Quit));  // the file holds the balances
        const std::uint64_t writes = platform::Files::WritesOf(SavePath());
        EXPECT_EQ(Data().Spend(c.price, c.premiumPrice), c.paid);
        EXPECT_EQ(Data().coins(), c.coinsLeft);
        EXPECT_EQ(Data().premium(), c.premiumLeft);
        EXPECT_EQ(Data().changed(), c.paid);
        ASSERT_TRUE(Data().SaveAt(SaveMoment::Purchase));
        // A paid price leaves one change to write, a refused one none, so the same save moment
        // adds one write or zero.
        EXPECT_EQ(platform::Files::WritesOf(SavePath()), writes + (c.paid ? 1 : 0));
        PlayerData::Create();
        EXPECT_EQ(Data().coins(), c.coinsLeft) << "the file holds what is left";
        EXPECT_EQ(Data().premium(), c.premiumLeft);
    }
}

TEST_F(ProfileFixture, AMomentWritesOnlyWhenTheProfileChangedSinceTheFileHeldIt) {
    PlayerData::Create();  // a new profile, written
    // Asks for the count anew at each call, while the value in first stays the baseline. The test
    // then adds up its writes: one for the earned coins, one for the removed file, one for the
    // retry after a failure.
    auto writes = [&] { return platform::Files::WritesOf(SavePath()); };
    const std::uint64_t first = writes();
    ASSERT_EQ(first, 1u);
    EXPECT_FALSE(Data().changed());
    EXPECT_TRUE(Data().SaveAt(SaveMoment::SettingsClosed));
    EXPECT_EQ(writes(), first) << "nothing changed: nothing written";

    Data().EarnCoins(3);
    EXPECT_TRUE(Data().changed());
    EXPECT_TRUE(Data().SaveAt(SaveMoment::RunEnded));
    EXPECT_EQ(writes(), first + 1);
    EXPECT_EQ(Data().lastSavedAt(), SaveMoment::RunEnded);
    EXPECT_TRUE(Data().SaveAt(SaveMoment::ShopClosed));
    EXPECT_EQ(writes(), first + 1);
    EXPECT_EQ(Data().lastSavedAt(), SaveMoment::RunEnded) << "the moment that wrote nothing is not the last save";

    // A file gone from under the game is written again at the next moment.
    std::filesystem::remove(SavePath());
    // The profile has not changed since its last save, so the absence of the file alone has to
    // trigger this write.
    EXPECT_TRUE(Data().SaveAt(SaveMoment::Quit));
    EXPECT_EQ(writes(), first + 2);
    PlayerData::Create();
    EXPECT_EQ(Data().coins(), 3);

    // A write that fails keeps the change for the next moment.
    Data().EarnCoins(1);
    std::filesystem::remove(SavePath());
    std::filesystem::create_directory(SavePath());  // nothing can be renamed over a folder
    LogCapture log;
    // A failed save must leave the profile marked as changed; if the mark were cleared, the next
    // moment would see nothing to do and the coin would be lost.
    EXPECT_FALSE(Data().SaveAt(SaveMoment::Purchase));
    EXPECT_TRUE(Data().changed());
    std::filesystem::remove(SavePath());
    EXPECT_TRUE(Data().SaveAt(SaveMoment::ShopClosed));
    // Only the retry is added to the count, which shows that the failed attempt was not counted as
    // a write.
    EXPECT_EQ(writes(), first + 3);
    PlayerData::Create();
    EXPECT_EQ(Data().coins(), 4);
}

TEST_F(ProfileFixture, AFileReadAsItIsWrittenIsUnchangedAndAnOlderOneIsWrittenAtTheNextMoment) {
    SaveContent c;
    c.consumables = {{1, 2}, {4, 1}};  // in the writer's order, so version 12 reads back byte for byte
    // Version 10 ends before the tutorial flag, which files carry from version 12 on, so what the
    // game would write now differs from what it read.
    for (std::int32_t version : {12, 10}) {
        SCOPED_TRACE("version " + std::to_string(version));
        WriteBytes(SavePath(), BuildSave(version, c));
        PlayerData::Create();
        ASSERT_EQ(Data().loadOutcome(), PlayerData::LoadOutcome::Loaded);
        // Taken after the load, so only writes made by the save moment are measured.
        const std::uint64_t writes = platform::Files::WritesOf(SavePath());
        // Nothing has been edited at this point: loading the older layout is by itself enough to
        // count as a change.
        EXPECT_EQ(Data().changed(), version != 12);
        ASSERT_TRUE(Data().SaveAt(SaveMoment::SettingsClosed));
        EXPECT_EQ(platform::Files::WritesOf(SavePath()), writes + (version != 12 ? 1 : 0));
        EXPECT_EQ(FileVersion(ReadBytes(SavePath())), 12);
    }
}
