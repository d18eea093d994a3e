// A damaged player file planted for a test, and the check that the game kept
// it aside untouched ("NAME.unreadable") and said so in one warning.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "support/temp_dir.h"

namespace testing_support {

// Writes `text` at `path`, with no copy kept aside by an earlier case beside it.
inline void PlantDamagedFile(const std::string& path, const std::string& text) {
    platform::Files::Remove(path + ".unreadable");
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The warning named the kept copy, and the copy holds `text` as it was.
inline void ExpectKeptAside(const platform::LogCapture& log, const std::string& path, const std::string& text) {
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "kept as " + path + ".unreadable"));
    const std::vector<std::uint8_t> kept = ReadBytes(path + ".unreadable");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text) << "the damaged file is kept as it was";
}

}  // namespace testing_support
