// Probe of the preference file's reader: any text at all, whole or damaged,
// goes through it (and through the salvage of a damaged one) without a throw,
// a crash, a stack overflow or undefined behaviour; and the entries it keeps,
// written back by the game, read again as a sound file of the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/io/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::PrefsFile;
    const PrefsFile::Contents first = PrefsFile::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = PrefsFile::Write(first.values);
    const PrefsFile::Contents second = PrefsFile::Read(text);
    if (second.damaged || !second.skipped.empty() || second.values != first.values) {
        std::fprintf(stderr, "prefs fuzzer: the entries kept, written back, do not read back the same\n");
        std::abort();
    }
    return 0;
}
