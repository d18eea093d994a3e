// Probe of the save-file reader: any bytes at all go through it without a
// crash, an out-of-bounds read, undefined behaviour or an allocation the
// file's size does not justify; and a file it accepts round-trips: written
// back by the game, it reads again and is written to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/binary_reader.h"
#include "progress/player_data.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save file fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_Quiet = [] {
        platform::Log::SetQuiet(true);
        return true;
    }();
    (void)s_Quiet;

    platform::BinaryReader reader(data, size);
    std::int32_t version = 0;
    // Versions 5 and lower are never read (old ones are replaced, 0 and below kept aside).
    if (!reader.ReadInt32(version) || version <= 5) return 0;
    game::PlayerData first;
    std::string why;
    if (!game::PlayerData::ReadFields(reader, version, first, why)) return 0;

    const std::vector<std::uint8_t> written = first.ToBytes();
    platform::BinaryReader again(written);
    std::int32_t writtenVersion = 0;
    game::PlayerData second;
    if (!again.ReadInt32(writtenVersion) || writtenVersion != game::PlayerData::s_Version)
        Fail("the game wrote a save without its version", {});
    if (!game::PlayerData::ReadFields(again, writtenVersion, second, why))
        Fail("an accepted save, written back, no longer reads", why);
    if (again.remaining() != 0) Fail("a written save holds bytes past its last field", {});
    if (second.ToBytes() != written) Fail("an accepted save does not write back to the same bytes", {});
    return 0;
}
