// Pins down `runner profile --data-dir DIR`: it loads the profile as the
// game's start-up does and prints it as one JSON object with the profile's
// field names, a volume never taken as the level the game then uses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/profile_command.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/engine.h"
#include "progress/player_data.h"
#include "support/profile_editor.h"
#include "support/temp_dir.h"

namespace {

// Runs the profile command in-process on temporary data folders and checks its exit code, its JSON
// and its messages. RunProfile is the single way in: it turns a list of strings into an argument
// vector, catches both output streams and packs the outcome into a ProfileRun. The cases differ in
// what they put into the folder first: nothing, a save written through the game's own PlayerData,
// or something that blocks loading or saving. That preparation has to be finished before
// RunProfile is called.
struct ProfileRun {
    int code;
    nlohmann::json json;
    std::string err;  // what the command told its user on stderr
};

ProfileRun RunProfile(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, which is this function's own copy, so they
    // stay valid until the command has returned. Nothing may be added to args after this loop.
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    int code = app::RunProfileCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    // Output is parsed only on success, because parse throws on text that is not JSON. After a
    // failure json stays null, even if the command printed a profile, and the tests look at code
    // and err instead.
    return {code, code == 0 ? nlohmann::json::parse(out.str()) : nlohmann::json(), err.str()};
}

}  // namespace

TEST(ProfileCommand, AnEmptyFolderGetsANewProfileAndAVersion12Save) {
    testing_support::TempDir dir;
    ProfileRun run = RunProfile({"runner", "profile", "--data-dir", dir.path()});
    ASSERT_EQ(run.code, 0);
    const auto& j = run.json;
    EXPECT_EQ(j["characters"], nlohmann::json::array({"Zudaza"}));
    EXPECT_EQ(j["themes"], nlohmann::json::array({"Day"}));
    EXPECT_EQ(j["missions"].size(), 2u);
    for (const auto& m : j["missions"]) {
        EXPECT_GE(m["type"].get<int>(), 0);
        EXPECT_LE(m["type"].get<int>(), 4);
        EXPECT_EQ(m["progress"], 0.0);
        EXPECT_GE(m["reward"].get<int>(), 1);
        EXPECT_TRUE(m.contains("max"));
    }
    EXPECT_EQ(j["coins"], 0);
    EXPECT_EQ(j["premium"], 0);
    EXPECT_EQ(j["consumables"], nlohmann::json::object());
    EXPECT_EQ(j["previousName"], "Zudaza");
    // A new profile has taken no volume yet: the game plays the mixer's own levels.
    EXPECT_EQ(j["masterVolume"], 0.0);
    EXPECT_EQ(j["musicVolume"], 0.0);
    EXPECT_EQ(j["masterSFXVolume"], -3.0);
    for (const char* key : {"usedCharacter", "characterAccessories", "usedTheme", "highscores", "licenceAccepted",
                            "masterVolume", "musicVolume", "masterSFXVolume", "ftueLevel", "rank", "tutorialDone"})
        EXPECT_TRUE(j.contains(key)) << key;
    auto file = testing_support::ReadBytes(dir.File("save.bin"));
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[0], 12);
    EXPECT_EQ(file[1] | file[2] | file[3], 0);
}

TEST(ProfileCommand, PrintsWhatTheSaveHolds) {
    testing_support::TempDir dir;
    {
        platform::EngineConfig config;
        config.dataDir = dir.path();
        platform::Engine engine(config);
        game::PlayerData::Create();
        auto& d = *game::PlayerData::instance();
        game::PlayerData::Fields& f = testing_support::ProfileEditor::Edit(d);
        f.coins = 12;
        f.consumables[game::ConsumableType::EXTRALIFE] = 3;
        f.highscores = {{"Ann", 300}};
        f.tutorialDone = true;
        d.SaveAt(game::SaveMoment::Quit);
    }
    ProfileRun run = RunProfile({"runner", "--data-dir=" + dir.path()});
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.json["coins"], 12);
    EXPECT_EQ(run.json["consumables"], (nlohmann::json{{"4", 3}}));
    EXPECT_EQ(run.json["highscores"], (nlohmann::json::array({{{"name", "Ann"}, {"score", 300}}})));
    EXPECT_EQ(run.json["tutorialDone"], true);
}

TEST(ProfileCommand, RefusesUnknownArguments) {
    testing_support::TempDir dir;
    const ProfileRun bogus = RunProfile({"runner", "profile", "--data-dir", dir.path(), "--bogus"});
    EXPECT_EQ(bogus.code, 2);
    EXPECT_EQ(bogus.err, "runner profile: unexpected argument '--bogus'\nusage: runner profile [--data-dir DIR]\n");
    // With no value after it, the option itself is reported as the unexpected argument. An empty
    // value is a different case with its own message, checked in the last test.
    const ProfileRun noFolder = RunProfile({"runner", "profile", "--data-dir"});
    EXPECT_EQ(noFolder.code, 2);
    EXPECT_EQ(noFolder.err, "runner profile: unexpected argument '--data-dir'\nusage: runner profile [--data-dir DIR]\n");
}

// A profile that is not the player's, or that cannot be saved, is never
// reported as a success: the fresh profile printed in its place comes with a
// non-zero exit.
TEST(ProfileCommand, FailsWhenTheSaveCannotBeReadOrWritten) {
    using platform::LogLevel;
    struct Row {
        const char* what;
        // The rows' lambdas capture nothing, so they convert to a plain function pointer; the
        // folder comes in as an argument because each row gets a new one.
        void (*prepare)(const testing_support::TempDir&);
        LogLevel level;      // how the game tells the player's log why
        const char* reason;  // a fragment of that line
        const char* told;    // a fragment of what the command tells its user
    };
    const Row rows[] = {
        {"save.bin is a folder", [](const testing_support::TempDir& d) { std::filesystem::create_directory(d.File("save.bin")); },
         LogLevel::Warning, "Unable to save the profile to", "the profile cannot be saved: the data folder cannot be written"},
        {"a damaged save that cannot be kept aside",
         [](const testing_support::TempDir& d) {
             // The same four leading bytes as a good save, then a single byte where the contents
             // should follow.
             testing_support::WriteBytes(d.File("save.bin"), {12, 0, 0, 0, 1});
             // A folder already occupies the name under which the damaged save would be kept.
             std::filesystem::create_directory(d.File("save.bin.unreadable"));
         },
         LogLevel::Error, "unable to keep it aside; a new profile starts without saving",
         "the profile cannot be saved: the damaged save"},
        {"a damaged save kept aside", [](const testing_support::TempDir& d) { testing_support::WriteBytes(d.File("save.bin"), {0, 0, 0, 0}); },
         LogLevel::Warning, "save.bin.unreadable and a new profile starts", "could not be read; it is kept as"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing_support::TempDir dir;
        r.prepare(dir);
        // Created before the command starts, so that the lines logged while it runs are captured.
        platform::LogCapture log;
        const ProfileRun run = RunProfile({"runner", "profile", "--data-dir", dir.path()});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(log.Contains(r.level, r.reason));
        EXPECT_NE(run.err.find(r.told), std::string::npos) << run.err;
    }
    const ProfileRun empty = RunProfile({"runner", "profile", "--data-dir", ""});
    EXPECT_EQ(empty.code, 2);
    EXPECT_NE(empty.err.find("--data-dir needs a folder"), std::string::npos) << empty.err;
}
