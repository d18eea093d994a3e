// Pins down the files service: where the persistent data folder is, atomic
// whole-file writes that leave no stale tail, are counted per path, cannot be
// turned aside by a link or file planted at a temporary name and make a
// deleted data folder again; one game at a time writing a data folder; and
// the little-endian binary reader/writer whose reads are bounds-checked and
// fail instead of reading garbage.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/binary_reader.h"
#include "platform/io/binary_writer.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "support/temp_dir.h"

using namespace platform;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

#ifndef __EMSCRIPTEN__
namespace {

// Files may grow to `bytes` at most while this lives, as on a disk that is
// full: a longer write fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_OldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Old{};
    void (*m_OldSignal)(int) = nullptr;
};

// Another game holding a data folder, as the game claims one: an exclusive
// flock on its lock file, for as long as this lives.
class OtherGame {
public:
    explicit OtherGame(const std::string& folder) {
        std::filesystem::create_directories(folder);
        m_Fd = ::open((folder + "/runner.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        held = m_Fd >= 0 && ::flock(m_Fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherGame() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;
    bool held = false;

private:
    int m_Fd = -1;
};

}  // namespace
#endif  // the browser's memory files have no size limit and no flock

// Compares writer output with literal byte lists, feeds such bytes to the reader, and checks the
// results of file calls on disk inside a TempDir. BinaryReader moves forward through one buffer,
// so values must be read in the order they were written, and one failed read makes the later ones
// fail too. PersistentDataPath takes its folder from the live Engine's configuration, or from the
// environment when none is configured, so those tests build an Engine before asking for it.
TEST(BinaryWriter, WritesLittleEndianValuesInTheSaveEncodings) {
    BinaryWriter w;
    w.WriteInt32(0x01020304);
    w.WriteInt32(-2);
    w.WriteFloat(1.0f);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteString("Day");
    // Low bytes come first: -2 is 0xFFFFFFFE and 1.0f is 0x3F800000, so their zero or smallest
    // bytes lead. A bool takes one byte, and the text follows its length of 3 with no terminator.
    EXPECT_EQ(w.bytes(), (Bytes{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 1, 0, 3,
                                'D', 'a', 'y'}));
}

TEST(BinaryWriter, StringLengthsUseSevenBitGroupsLowFirst) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Each byte carries seven bits, and its top bit says that another follows. 300 is 2 * 128 +
    // 44, so 44 (0x2C) with the top bit set gives 0xAC, then 2. 128 and 16384 are the first
    // lengths to need two and three bytes.
    const Case cases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        BinaryWriter w;
        w.WriteString(std::string(c.length, 'x'));
        // Must stop the test on a mismatch: the next line copies prefix.size() bytes and would run
        // past the end of a shorter buffer.
        ASSERT_EQ(w.bytes().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(w.bytes().begin(), w.bytes().begin() + c.prefix.size()), c.prefix) << c.length;
        BinaryReader r(w.bytes());
        std::string back;
        EXPECT_TRUE(r.ReadString(back));
        EXPECT_EQ(back.size(), c.length);
        // Nothing left over means the reader took the same number of prefix bytes as the writer
        // produced.
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(BinaryReader, ReadsBackWhatTheWriterWrote) {
    BinaryWriter w;
    // The smallest int32 and the lowest finite float sit at the edge of their ranges. Both are
    // compared exactly below, because the four bytes must come back bit for bit.
    w.WriteInt32(std::numeric_limits<std::int32_t>::min());
    w.WriteFloat(-3.40282347e+38f);
    w.WriteString("Rac\xC3\xA7oon");  // UTF-8 bytes are kept as they are
    w.WriteBool(true);
    BinaryReader r(w.bytes());
    std::int32_t i = 0;
    float f = 0;
    std::string s;
    bool b = false;
    EXPECT_TRUE(r.ReadInt32(i));
    EXPECT_TRUE(r.ReadFloat(f));
    EXPECT_TRUE(r.ReadString(s));
    EXPECT_TRUE(r.ReadBool(b));
    EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(f, -3.40282347e+38f);
    EXPECT_EQ(s, "Rac\xC3\xA7oon");
    EXPECT_TRUE(b);
    EXPECT_FALSE(r.failed());
}

TEST(BinaryReader, AnyNonZeroByteReadsAsTrue) {
    Bytes bytes{0x00, 0x01, 0x02, 0xFF};
    BinaryReader r(bytes);
    bool values[4];
    // The array starts uninitialised, so a failed read has to end the test before the checks look
    // at elements that were not filled.
    for (bool& v : values) ASSERT_TRUE(r.ReadBool(v));
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1] && values[2] && values[3]);
}

TEST(BinaryReader, ReadsThatRunPastTheEndFailAndStayFailed) {
    struct Case {
        const char* what;
        Bytes bytes;
        int kind;  // 0 int32, 1 float, 2 bool, 3 string
    };
    // The fifth length byte supplies bits 28 and up. 0x0F there fills bits 28 to 31, giving
    // 0xFFFFFFFF, which is -1 as a signed number; 0x1F also sets bit 32, and 0x08 alone gives
    // 2^31. A set top bit in the fifth byte asks for a sixth, which is refused whatever it holds.
    const Case cases[] = {
        {"int32 from 3 bytes", {1, 2, 3}, 0},
        {"float from nothing", {}, 1},
        {"bool from nothing", {}, 2},
        {"string length past the end", {0x05, 'a', 'b'}, 3},
        {"string length cut in the middle", {0x80}, 3},
        {"string length with a sixth byte", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 3},
        {"string length over 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, 3},
        {"negative string length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 3},
        {"string length of 2^31 with few bytes", {0x80, 0x80, 0x80, 0x80, 0x08, 'a'}, 3},
    };
    for (const auto& c : cases) {
        BinaryReader r(c.bytes);
        // The starting values differ from the cleared ones, so the checks below can tell a cleared
        // output from one that was left alone.
        std::int32_t i = 7;
        float f = 7;
        bool b = true;
        std::string s = "old";
        bool ok = c.kind == 0 ? r.ReadInt32(i) : c.kind == 1 ? r.ReadFloat(f) : c.kind == 2 ? r.ReadBool(b) : r.ReadString(s);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(r.failed()) << c.what;
        // The value that failed to read is cleared, never left half-read.
        if (c.kind == 0) { EXPECT_EQ(i, 0) << c.what; }
        if (c.kind == 1) { EXPECT_EQ(f, 0.0f) << c.what; }
        if (c.kind == 2) { EXPECT_FALSE(b) << c.what; }
        if (c.kind == 3) { EXPECT_EQ(s, "") << c.what; }
        // A failure gives up the rest of the buffer: even the int32 case, whose three bytes were
        // too few to use, reports none remaining.
        EXPECT_EQ(r.remaining(), 0u) << c.what;
    }
}

TEST(BinaryReader, AFailedReaderRefusesLaterReadsThatWouldFit) {
    Bytes bytes{0x09, 'x', 1, 0, 0, 0};  // a string claiming 9 bytes, then an int32
    BinaryReader r(bytes);
    std::string s;
    std::int32_t i = 5;
    EXPECT_FALSE(r.ReadString(s));
    // The last four bytes would decode to 1 if reading went on after the 'x'. The reader stays
    // failed instead, and i goes from 5 to 0.
    EXPECT_FALSE(r.ReadInt32(i));
    EXPECT_EQ(i, 0);
}

TEST(BinaryReader, CountsMustBeNonNegativeAndFitTheRestOfTheBuffer) {
    struct Case {
        std::int32_t count;
        std::size_t following;  // bytes after the count
        std::size_t elementBytes;
        bool ok;
    };
    // The count times the element size must fit in what follows: 2 * 16 fits exactly in 32 bytes,
    // while 3 * 16 = 48 does not. A count of zero needs no bytes at all.
    const Case cases[] = {
        {0, 0, 16, true},  {2, 32, 16, true},      {3, 32, 16, false},
        {-1, 64, 1, false}, {0x7FFFFFFF, 8, 1, false}, {5, 5, 1, true},
    };
    for (const auto& c : cases) {
        BinaryWriter w;
        w.WriteInt32(c.count);
        // Zero bytes take the place of the elements, since ReadCount looks at how many bytes
        // remain and not at their content.
        w.bytes().resize(w.bytes().size() + c.following);
        BinaryReader r(w.bytes());
        std::int32_t count = -99;
        EXPECT_EQ(r.ReadCount(count, c.elementBytes), c.ok) << c.count;
        // A refused count comes back as 0, so a loop over it would run no times.
        EXPECT_EQ(count, c.ok ? c.count : 0) << c.count;
        EXPECT_EQ(r.failed(), !c.ok);
    }
}

TEST(Files, PersistentDataPathIsTheConfiguredFolderCreatedWhenMissing) {
    TempDir dir;
    std::string wanted = dir.File("a/b/data");
    EngineConfig config;
    // The trailing slash must be gone from the reported path, which is compared with the plain
    // folder name.
    config.dataDir = wanted + "/";
    Engine engine(config);
    EXPECT_EQ(Files::PersistentDataPath(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST(Files, WithoutAConfiguredFolderThePerUserFolderIsUsed) {
    TempDir dir;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copies the value before setenv, which may invalidate the pointer from getenv. After that the
    // old pointer serves only to tell whether the variable was set.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    {
        Engine engine;
        // With a default configuration the data goes into a "runner" folder under XDG_DATA_HOME,
        // created if it is missing.
        EXPECT_EQ(Files::PersistentDataPath(), dir.File("runner"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("runner")));
    }
    // The environment belongs to the whole process, so later tests would otherwise see a deleted
    // temporary folder. A variable that was unset is removed again, not left as an empty string.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    std::string path = dir.File("save.bin");
    WriteBytes(path, Bytes(100, 0xAA));
    Bytes fresh{1, 2, 3};
    ASSERT_TRUE(Files::WriteFileAtomic(path, fresh));
    EXPECT_EQ(ReadBytes(path), fresh);  // no stale tail of the longer old file
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary is left";
}

TEST(Files, WritesOfCountsTheCompletedAtomicWritesOfEachPath) {
    TempDir dir;
    const std::string path = dir.File("save.bin");
    const std::string other = dir.File("other.bin");
    ASSERT_EQ(Files::WritesOf(path), 0u);
    ASSERT_TRUE(Files::WriteFileAtomic(path, Bytes{1}));
    ASSERT_TRUE(Files::WriteFileAtomic(path, Bytes{2}));
    ASSERT_TRUE(Files::WriteFileAtomic(other, Bytes{3}));
    EXPECT_EQ(Files::WritesOf(path), 2u);
    EXPECT_EQ(Files::WritesOf(other), 1u);
    // A write that fails put nothing on the disk, so it is not counted.
    const std::string folder = dir.File("folder.bin");
    std::filesystem::create_directory(folder);  // nothing can be renamed over a folder
    LogCapture log;
    EXPECT_FALSE(Files::WriteFileAtomic(folder, Bytes{4}));
    EXPECT_EQ(Files::WritesOf(folder), 0u);
    EXPECT_EQ(Files::WritesOf(path), 2u);
}

#ifndef __EMSCRIPTEN__
TEST(Files, AFailedAtomicWriteLeavesTheOldFileAndReportsIt) {
    TempDir dir;
    std::string path = dir.File("save.bin");
    WriteBytes(path, Bytes{9, 9});
    LogCapture log;
    {
        FileSizeLimit full(2);  // the new file does not fit
        EXPECT_FALSE(Files::WriteFileAtomic(path, Bytes{1, 2, 3}));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[files] Unable to write " + path));
    EXPECT_EQ(ReadBytes(path), (Bytes{9, 9}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary is left";
}

// Whatever stands at a temporary name the write could choose (the old fixed
// "save.bin.tmp", or a name of this process) is neither followed nor reused:
// the link's target and the planted file keep their bytes.
TEST(Files, AtomicWriteFollowsNoPlantedLinkAndReusesNoFile) {
    TempDir dir;
    const std::string path = dir.File("save.bin");
    const std::string victim = dir.File("victim");
    WriteBytes(victim, Bytes{7, 7});
    std::filesystem::create_symlink(victim, path + ".tmp");
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n < 10; ++n) {
        std::filesystem::create_symlink(victim, path + ".tmp-" + pid + "-" + std::to_string(2 * n));
        WriteBytes(path + ".tmp-" + pid + "-" + std::to_string(2 * n + 1), Bytes{5});
    }
    for (Bytes fresh : {Bytes{1, 2, 3}, Bytes{4, 5}}) {
        ASSERT_TRUE(Files::WriteFileAtomic(path, fresh));
        EXPECT_EQ(ReadBytes(path), fresh);
    }
    EXPECT_EQ(ReadBytes(victim), (Bytes{7, 7}));
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp"));
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(ReadBytes(path + ".tmp-" + pid + "-" + std::to_string(2 * n + 1)), Bytes{5});
}

// A second game on a data folder reads it but changes nothing there, and
// says why; what it writes elsewhere (a recorded session) is written.
TEST(Files, ASecondGameOnADataFolderWritesNothingThere) {
    TempDir dir;
    const std::string folder = dir.File("data");
    OtherGame other(folder);
    ASSERT_TRUE(other.held);
    WriteBytes(folder + "/save.bin", Bytes{9});
    EngineConfig config;
    config.dataDir = folder;
    Engine engine(config);
    LogCapture log;
    ASSERT_EQ(Files::PersistentDataPath(), folder);
    EXPECT_EQ(DataFolderLock::state(), DataFolderLock::State::HeldElsewhere);
    EXPECT_FALSE(DataFolderLock::writable());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, DataFolderLock::k_OpenElsewhere));

    std::string why;
    EXPECT_FALSE(Files::WriteFileAtomic(folder + "/save.bin", Bytes{1}, &why));
    EXPECT_EQ(why, DataFolderLock::k_OpenElsewhere);
    EXPECT_FALSE(Files::WriteFileAtomic(folder + "/prefs.json", Bytes{1}));
    EXPECT_FALSE(Files::Move(folder + "/save.bin", folder + "/moved.bin"));
    EXPECT_EQ(Files::KeepAside(folder + "/save.bin"), "");
    EXPECT_FALSE(Files::Remove(folder + "/save.bin"));
    EXPECT_EQ(ReadBytes(folder + "/save.bin"), Bytes{9});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "save.bin and runner.lock only";

    EXPECT_TRUE(Files::WriteFileAtomic(dir.File("session.json"), Bytes{2}));
}

// The first game holds the folder for as long as its engine runs; the next
// engine on it (the game started again) holds it in turn.
TEST(Files, TheFirstGameHoldsTheFolderUntilItEnds) {
    TempDir dir;
    EngineConfig config;
    config.dataDir = dir.File("data");
    {
        Engine engine(config);
        Files::PersistentDataPath();
        EXPECT_EQ(DataFolderLock::state(), DataFolderLock::State::Held);
        EXPECT_FALSE(OtherGame(config.dataDir).held);
        EXPECT_TRUE(Files::WriteFileAtomic(config.dataDir + "/save.bin", Bytes{1}));
    }
    EXPECT_TRUE(OtherGame(config.dataDir).held);
    Engine again(config);
    Files::PersistentDataPath();
    EXPECT_EQ(DataFolderLock::state(), DataFolderLock::State::Held);
}

// A data folder deleted while the game runs is made again by the next save,
// and claimed again: a game started meanwhile on the new folder keeps it.
TEST(Files, ADeletedDataFolderIsMadeAgainWhenSaving) {
    TempDir dir;
    EngineConfig config;
    config.dataDir = dir.File("data");
    Engine engine(config);
    const std::string save = Files::PersistentDataPath() + "/save.bin";
    ASSERT_TRUE(Files::WriteFileAtomic(save, Bytes{1}));
    std::filesystem::remove_all(config.dataDir);
    ASSERT_TRUE(Files::WriteFileAtomic(save, Bytes{2}));
    EXPECT_EQ(ReadBytes(save), Bytes{2});
    EXPECT_FALSE(OtherGame(config.dataDir).held) << "the new folder is this game's";

    std::filesystem::remove_all(config.dataDir);
    OtherGame other(config.dataDir);
    ASSERT_TRUE(other.held);
    LogCapture log;
    std::string why;
    EXPECT_FALSE(Files::WriteFileAtomic(save, Bytes{3}, &why));
    EXPECT_EQ(why, DataFolderLock::k_OpenElsewhere);
    EXPECT_FALSE(Files::Exists(save));
}
#endif

TEST(Files, ReadAllBytesReportsMissingAndOversizedFiles) {
    TempDir dir;
    // Starts with one byte so that the check for an empty result proves the failed read cleared
    // it.
    Bytes out{1};
    LogCapture log;
    EXPECT_FALSE(Files::ReadAllBytes(dir.File("none.bin"), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "none.bin"), 1);

    WriteBytes(dir.File("big.bin"), Bytes(64, 1));
    // The limit is inclusive: 64 bytes are refused at 63 and accepted at 64.
    EXPECT_FALSE(Files::ReadAllBytes(dir.File("big.bin"), out, 63));
    EXPECT_TRUE(Files::ReadAllBytes(dir.File("big.bin"), out, 64));
    EXPECT_EQ(out.size(), 64u);
    EXPECT_FALSE(Files::Exists(dir.path()));  // a folder is not a file
}

// What is not a regular file is refused at once, never waited on (a FIFO
// without a writer would hold a blocking open forever), with one warning or,
// when the caller asks, with the reason handed back instead.
TEST(Files, ReadAllBytesRefusesWhatIsNotARegularFileWithoutWaiting) {
    TempDir dir;
    std::vector<std::string> paths = {dir.File("folder"), "/dev/zero"};
    std::filesystem::create_directory(dir.File("folder"));
#ifndef __EMSCRIPTEN__
    // The browser's file system has no FIFOs (its mkfifo makes a plain file).
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    paths.push_back(dir.File("fifo"));
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Bytes out{1};
        LogCapture log;
        EXPECT_FALSE(Files::ReadAllBytes(path, out));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(log.Count(LogLevel::Warning, "[files] Unable to read " + path + ": it is not a regular file."), 1);
        std::string why;
        EXPECT_FALSE(Files::ReadAllBytes(path, out, Files::k_DefaultMaxRead, &why));
        EXPECT_EQ(why, "it is not a regular file");
        EXPECT_EQ(log.Count(LogLevel::Warning, path), 1) << "the reason handed back is not logged too";
    }
}
