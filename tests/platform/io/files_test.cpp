// Pins down the files service: where the persistent data folder is, atomic
// whole-file writes that leave no stale tail and are counted per path, and
// the little-endian binary reader/writer whose reads are bounds-checked and
// fail instead of reading garbage.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/binary_reader.h"
#include "platform/io/binary_writer.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "support/temp_dir.h"

using namespace platform;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

TEST(BinaryWriter, WritesLittleEndianValuesInTheSaveEncodings) {
    BinaryWriter w;
    w.WriteInt32(0x01020304);
    w.WriteInt32(-2);
    w.WriteFloat(1.0f);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteString("Day");
    EXPECT_EQ(w.bytes(), (Bytes{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 1, 0, 3,
                                'D', 'a', 'y'}));
}

TEST(BinaryWriter, StringLengthsUseSevenBitGroupsLowFirst) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        BinaryWriter w;
        w.WriteString(std::string(c.length, 'x'));
        ASSERT_EQ(w.bytes().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(w.bytes().begin(), w.bytes().begin() + c.prefix.size()), c.prefix) << c.length;
        BinaryReader r(w.bytes());
        std::string back;
        EXPECT_TRUE(r.ReadString(back));
        EXPECT_EQ(back.size(), c.length);
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(BinaryReader, ReadsBackWhatTheWriterWrote) {
    BinaryWriter w;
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
        EXPECT_EQ(r.remaining(), 0u) << c.what;
    }
}

TEST(BinaryReader, AFailedReaderRefusesLaterReadsThatWouldFit) {
    Bytes bytes{0x09, 'x', 1, 0, 0, 0};  // a string claiming 9 bytes, then an int32
    BinaryReader r(bytes);
    std::string s;
    std::int32_t i = 5;
    EXPECT_FALSE(r.ReadString(s));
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
    const Case cases[] = {
        {0, 0, 16, true},  {2, 32, 16, true},      {3, 32, 16, false},
        {-1, 64, 1, false}, {0x7FFFFFFF, 8, 1, false}, {5, 5, 1, true},
    };
    for (const auto& c : cases) {
        BinaryWriter w;
        w.WriteInt32(c.count);
        w.bytes().resize(w.bytes().size() + c.following);
        BinaryReader r(w.bytes());
        std::int32_t count = -99;
        EXPECT_EQ(r.ReadCount(count, c.elementBytes), c.ok) << c.count;
        EXPECT_EQ(count, c.ok ? c.count : 0) << c.count;
        EXPECT_EQ(r.failed(), !c.ok);
    }
}

TEST(Files, PersistentDataPathIsTheConfiguredFolderCreatedWhenMissing) {
    TempDir dir;
    std::string wanted = dir.File("a/b/data");
    EngineConfig config;
    config.dataDir = wanted + "/";
    Engine engine(config);
    EXPECT_EQ(Files::PersistentDataPath(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST(Files, WithoutAConfiguredFolderThePerUserFolderIsUsed) {
    TempDir dir;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    {
        Engine engine;
        EXPECT_EQ(Files::PersistentDataPath(), dir.File("runner"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("runner")));
    }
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
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
    EXPECT_TRUE(Files::Exists(path));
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
    std::filesystem::create_directory(path + ".tmp");
    LogCapture log;
    EXPECT_FALSE(Files::WriteFileAtomic(path, Bytes{4}));
    EXPECT_EQ(Files::WritesOf(path), 2u);
}

TEST(Files, AFailedAtomicWriteLeavesTheOldFileAndReportsIt) {
    TempDir dir;
    std::string path = dir.File("save.bin");
    WriteBytes(path, Bytes{9, 9});
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(path + ".tmp");
    LogCapture log;
    EXPECT_FALSE(Files::WriteFileAtomic(path, Bytes{1, 2, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[files] Unable to write " + path));
    EXPECT_EQ(ReadBytes(path), (Bytes{9, 9}));
}

TEST(Files, ReadAllBytesReportsMissingAndOversizedFiles) {
    TempDir dir;
    Bytes out{1};
    LogCapture log;
    EXPECT_FALSE(Files::ReadAllBytes(dir.File("none.bin"), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "none.bin"), 1);

    WriteBytes(dir.File("big.bin"), Bytes(64, 1));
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
