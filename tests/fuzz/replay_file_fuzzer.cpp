// Probe of the recorded session's reader (--replay): any bytes at all go
// through it without a throw, a crash or undefined behaviour; and a session it
// accepts round-trips: written as --record writes it, it reads again to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::Session first;
    std::string why;
    if (!app::ParseSession(std::vector<std::uint8_t>(data, data + size), first, why)) return 0;
    const std::string text = app::SessionText(first);
    app::Session second;
    if (!app::ParseSession(std::vector<std::uint8_t>(text.begin(), text.end()), second, why)) {
        std::fprintf(stderr, "replay fuzzer: an accepted session, written back, no longer reads: %s\n", why.c_str());
        std::abort();
    }
    if (app::SessionText(second) != text) {
        std::fprintf(stderr, "replay fuzzer: an accepted session does not write back to the same text\n");
        std::abort();
    }
    return 0;
}
