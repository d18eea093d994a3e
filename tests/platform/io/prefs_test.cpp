// Pins down the preference store: integer values under string keys, kept in
// a file of the data folder across engines, loaded at first use, saved on
// request and at shutdown, and tolerant of a damaged file.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/prefs_file.h"
#include "platform/runtime/engine.h"
#include "support/temp_dir.h"

using namespace platform;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {
EngineConfig InFolder(const TempDir& dir) {
    EngineConfig config;
    config.dataDir = dir.path();
    return config;
}
}  // namespace

TEST(Prefs, StoresReadsAndDeletesValues) {
    TempDir dir;
    Engine engine(InFolder(dir));
    EXPECT_FALSE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(Prefs::GetInt("GDPR", 5), 5);
    Prefs::SetInt("GDPR", 1);
    EXPECT_TRUE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(Prefs::GetInt("GDPR", 5), 1);
    EXPECT_FALSE(Prefs::HasKey("gdpr"));  // keys are case-sensitive
    Prefs::DeleteKey("GDPR");
    Prefs::DeleteKey("never-set");
    EXPECT_FALSE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(Prefs::GetInt("GDPR"), 0);
}

TEST(Prefs, SavedValuesComeBackInTheNextEngine) {
    TempDir dir;
    {
        Engine engine(InFolder(dir));
        Prefs::SetInt("GDPR", 1);
        Prefs::SetInt("negative", -2147483647 - 1);
        EXPECT_TRUE(Prefs::Save());
        EXPECT_TRUE(Files::Exists(dir.File("prefs.json")));
    }
    Engine engine(InFolder(dir));
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
    EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
}

TEST(Prefs, UnsavedChangesAreWrittenWhenTheEngineShutsDown) {
    TempDir dir;
    {
        Engine engine(InFolder(dir));
        Prefs::SetInt("volume", 3);
    }
    {
        Engine engine(InFolder(dir));
        EXPECT_EQ(Prefs::GetInt("volume"), 3);
        Prefs::DeleteAll();
    }
    Engine engine(InFolder(dir));
    EXPECT_FALSE(Prefs::HasKey("volume"));
}

TEST(Prefs, ADamagedFileIsLoggedAndReadAsEmpty) {
    TempDir dir;
    const char* damaged[] = {"{\"GDPR\": 1", "[1, 2]", ""};
    for (const char* text : damaged) {
        std::string s(text);
        WriteBytes(dir.File("prefs.json"), std::vector<std::uint8_t>(s.begin(), s.end()));
        LogCapture log;
        Engine engine(InFolder(dir));
        EXPECT_FALSE(Prefs::HasKey("GDPR")) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "[prefs] Unable to read")) << text;
    }
}

TEST(Prefs, ValuesThatAreNotInt32AreSkipped) {
    TempDir dir;
    std::string s = "{\"ok\": 4, \"text\": \"1\", \"big\": 4294967296, \"real\": 1.5}";
    WriteBytes(dir.File("prefs.json"), std::vector<std::uint8_t>(s.begin(), s.end()));
    LogCapture log;
    Engine engine(InFolder(dir));
    EXPECT_EQ(Prefs::GetInt("ok"), 4);
    EXPECT_FALSE(Prefs::HasKey("text"));
    EXPECT_FALSE(Prefs::HasKey("big"));
    EXPECT_FALSE(Prefs::HasKey("real"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "[prefs] Ignoring"), 3);
}

// A damaged file is the player's: it is kept aside before the next save
// writes over it, and one value no number type can hold (1e999, 400 digits)
// loses that entry only, not the consent and settings beside it.
TEST(Prefs, ADamagedFileIsKeptAsideAndItsGoodEntriesKept) {
    TempDir dir;
    const std::string text = "{\n\t\"GDPR\": 1,\n\t\"huge\": 1e999,\n\t\"long\": " + std::string(400, '9') +
                             ",\n\t\"volume\": -3,\n\t\"wide\": 4294967296\n}\n";
    WriteBytes(dir.File("prefs.json"), std::vector<std::uint8_t>(text.begin(), text.end()));
    {
        LogCapture log;
        Engine engine(InFolder(dir));
        EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
        EXPECT_EQ(Prefs::GetInt("volume"), -3);
        EXPECT_FALSE(Prefs::HasKey("huge"));
        EXPECT_FALSE(Prefs::HasKey("long"));
        EXPECT_FALSE(Prefs::HasKey("wide"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.unreadable"));
        EXPECT_EQ(testing_support::ReadBytes(dir.File("prefs.json.unreadable")),
                  std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // The rewritten file reads cleanly, and the kept one stays.
    LogCapture log;
    Engine engine(InFolder(dir));
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
    EXPECT_EQ(Prefs::GetInt("volume"), -3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(Files::Exists(dir.File("prefs.json.unreadable")));
}

// The entries of a damaged file are found by one pass over its text: a key of
// 20,000 characters once overflowed the stack of a recursive pattern match.
TEST(PrefsFile, ADamagedTextGivesUpTheEntriesThatReadWhole) {
    const std::string longKey(20000, 'k');
    const struct {
        const char* name;
        std::string text;
        PrefsFile::Values values;
        std::vector<std::string> skipped;
    } cases[] = {
        {"a very long key, then a cut entry",
         "{\"GDPR\": 1,\n\"" + longKey + "\": 2,\n\"cut\": 12",
         {{"GDPR", 1}, {longKey, 2}},
         {}},
        {"a key never closed", "{\"GDPR\": 7, \"" + longKey, {{"GDPR", 7}}, {}},
        {"an escaped quote in a key", R"({"a\"b": 3, "huge": 1e999})", {{"a\"b", 3}}, {"huge"}},
        {"values that are text",
         R"({"name": "x", "GDPR": 1, "t": "y", "volume": -3, "x": 1e999})",
         {{"GDPR", 1}, {"volume", -3}},
         {"x"}},
        {"an entry at a line end", "{\"a\": 5 \n \"b\": 6", {{"a", 5}}, {}},
        {"a wide number", "{\"wide\": 4294967296, \"big\": 1e999}", {}, {"wide", "big"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrefsFile::Contents read = PrefsFile::Read(c.text);
        EXPECT_TRUE(read.damaged);
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(read.skipped, c.skipped);
    }
}

// A file larger than a store of settings can be is kept aside unread.
TEST(Prefs, AFileLargerThanItsBoundIsKeptAsideUnread) {
    TempDir dir;
    std::string text = "{\"GDPR\": 1}";
    text.resize(PrefsFile::k_MaxFileBytes + 1, ' ');
    WriteBytes(dir.File("prefs.json"), std::vector<std::uint8_t>(text.begin(), text.end()));
    {
        LogCapture log;
        Engine engine(InFolder(dir));
        EXPECT_FALSE(Prefs::HasKey("GDPR"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.unreadable"));
    }
    EXPECT_EQ(testing_support::ReadBytes(dir.File("prefs.json.unreadable")).size(), text.size());
    text.resize(PrefsFile::k_MaxFileBytes);
    WriteBytes(dir.File("prefs.json"), std::vector<std::uint8_t>(text.begin(), text.end()));
    Engine engine(InFolder(dir));
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1) << "a file of exactly the bound reads";
}
