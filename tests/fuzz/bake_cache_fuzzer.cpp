// Probe of the build cache's entry reader: any bytes at all, as an entry file
// read at start, are refused or give a payload without a crash, an
// out-of-bounds read or undefined behaviour; and any bytes kept as a payload
// read back whole, while the same entry one byte shorter or longer is refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/assets/bake_cache.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "cache fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::BakeCache;
    // The key the entry is looked up under: the one its header names, when it is long enough to name one.
    std::uint64_t key = 0x5eed;
    if (size >= 16) {
        key = 0;
        for (int i = 0; i < 8; ++i) key |= static_cast<std::uint64_t>(data[8 + i]) << (8 * i);
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    if (BakeCache::DecodeEntry(key, bytes) &&
        BakeCache::EncodeEntry(key, bytes) != std::vector<std::uint8_t>(data, data + size))
        Fail("an accepted entry is not what its payload encodes to");

    const std::vector<std::uint8_t> payload(data, data + size);
    std::vector<std::uint8_t> entry = BakeCache::EncodeEntry(key, payload);
    std::vector<std::uint8_t> longer = entry;
    longer.push_back(0);
    if (BakeCache::DecodeEntry(key, longer)) Fail("an entry a byte longer than it says is accepted");
    std::vector<std::uint8_t> shorter(entry.begin(), entry.end() - 1);
    if (BakeCache::DecodeEntry(key, shorter)) Fail("an entry a byte shorter than it says is accepted");
    if (!BakeCache::DecodeEntry(key, entry) || entry != payload) Fail("a kept payload does not read back whole");
    return 0;
}
