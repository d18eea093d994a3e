// A game whose data folder cannot be written tells the player once, on
// screen, that progress cannot be saved and why, and plays on; after OK the
// notice stays away however many saves fail. So does a game started on a
// folder another game holds, from the start. A game that saves fine never
// shows it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "autopilot/scene_paths.h"
#include "menus/save_problem_notice.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/data_folder_lock.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class SaveNoticePlay : public PlayFixture {};


TEST_F(SaveNoticePlay, AnUnwritableSaveIsToldOnceOnScreenAndThePlayGoesOn) {
    // "save.bin" is a folder: no save can take its place.
    std::filesystem::create_directory(data.File("save.bin"));
    LogCapture log;
    LoadMainToLoadout();
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::save_notice::k_Panel); }, 10));
    EXPECT_EQ(TextAt(paths::save_notice::k_Title), game::SaveProblemNotice::k_Title);
    const std::string reason = TextAt(paths::save_notice::k_Reason);
    EXPECT_NE(reason.find("cannot be written"), std::string::npos) << reason;
    EXPECT_NE(reason.find("Is a directory"), std::string::npos) << reason;

    ASSERT_TRUE(player->Tap(paths::save_notice::k_Ok));
    EXPECT_FALSE(IsShown(paths::save_notice::k_Panel));
    // A first launch: the licence under the notice is accepted (for this session, as nothing saves).
    ASSERT_TRUE(player->Tap(paths::licence::k_Accept));
    // More failed saves (a run and its end) bring no second notice, and the game plays on.
    StartRunFromLoadout();
    game::PlayerData::instance()->SaveAt(game::SaveMoment::Quit);
    player->Step(30);
    EXPECT_FALSE(IsShown(paths::save_notice::k_Panel));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unable to save the profile"), 1);
}

TEST_F(SaveNoticePlay, AFolderHeldByAnotherGameIsToldBeforeAnythingIsEarned) {
    WriteProfile([](game::PlayerData::Fields& p) { p.coins = 50; });
    const int other = ::open(data.File("runner.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    LogCapture log;
    LoadMainToLoadout();
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::save_notice::k_Panel); }, 10));
    EXPECT_NE(TextAt(paths::save_notice::k_Reason).find(DataFolderLock::k_OpenElsewhere), std::string::npos)
        << TextAt(paths::save_notice::k_Reason);
    EXPECT_EQ(game::PlayerData::instance()->coins(), 50) << "what the folder holds is read";
    game::PlayerData::instance()->EarnCoins(5);
    EXPECT_FALSE(game::PlayerData::instance()->SaveAt(game::SaveMoment::Quit));
    EXPECT_EQ(SavedProfile().coins(), 50);
    ::close(other);
}

TEST_F(SaveNoticePlay, ASaveThatWorksShowsNoNotice) {
    LoadMainToLoadout();
    player->Step(30);
    EXPECT_FALSE(IsShown(paths::save_notice::k_Panel));
    EXPECT_TRUE(game::PlayerData::instance()->saveProblem().empty());
}

}  // namespace
