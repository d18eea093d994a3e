// Pins down what a second game started on a data folder another game holds
// does: it plays, says so on its error output, and writes nothing there
// (the bot's purchases included).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/io/data_folder_lock.h"
#include "support/temp_dir.h"

namespace {

struct Finished {
    int code = -1;
    std::string output;  // error output and standard output together
};

Finished RunGame(const std::string& arguments) {
    Finished run;
    FILE* p = popen((std::string(RUNNER_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    if (!p) return run;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) run.output += buf.data();
    run.code = WEXITSTATUS(pclose(p));
    return run;
}

TEST(SecondGame, PlaysButWritesNothingInTheFolderAnotherGameHolds) {
    testing_support::TempDir data;
    const std::string lock = data.File("runner.lock");
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // the first game

    const Finished second =
        RunGame("--headless --autoplay --seconds 20 --seed 5 --data-dir " + data.path());
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find(std::string("runner: ") + platform::DataFolderLock::k_OpenElsewhere + " (" +
                                 data.path() + "): this game saves nothing"),
              std::string::npos)
        << second.output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"runner.lock"});
    ::close(fd);

    // With the first game gone, the same game keeps what it plays.
    const Finished alone = RunGame("--headless --seconds 1 --data-dir " + data.path());
    EXPECT_EQ(alone.code, 0) << alone.output;
    EXPECT_EQ(alone.output.find(platform::DataFolderLock::k_OpenElsewhere), std::string::npos) << alone.output;
    EXPECT_TRUE(std::filesystem::exists(data.File("save.bin")));
}

}  // namespace
