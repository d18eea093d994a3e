// Probe of the recorded weekly run's reader (--verify-run): any bytes at all
// go through it without a throw, a crash or undefined behaviour; and a run it
// accepts round-trips: written again, it reads to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/recorded_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::RecordedRun first;
    std::string why;
    if (!game::RecordedRun::Read(std::string(reinterpret_cast<const char*>(data), size), first, why)) return 0;
    const std::string text = first.Write();
    game::RecordedRun second;
    if (!game::RecordedRun::Read(text, second, why)) {
        std::fprintf(stderr, "weekly run fuzzer: an accepted run, written back, no longer reads: %s\n", why.c_str());
        std::abort();
    }
    if (second.Write() != text) {
        std::fprintf(stderr, "weekly run fuzzer: an accepted run does not write back to the same text\n");
        std::abort();
    }
    return 0;
}
