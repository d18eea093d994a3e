// Probe of the reader of the runs waiting for the online board: any bytes at
// all go through it without a throw, a crash or undefined behaviour, keep at
// most its bound of runs, and a queue it accepts round-trips: written back by
// the game, it reads again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "progress/board_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::SetQuiet(true);
    game::BoardQueue first;
    std::string why;
    if (!first.Parse(std::vector<std::uint8_t>(data, data + size), why)) return 0;
    if (first.runs().size() > game::BoardQueue::k_MaxRuns) {
        std::fprintf(stderr, "board queue fuzzer: more runs kept than the bound\n");
        std::abort();
    }
    const std::string text = first.ToText();
    game::BoardQueue second;
    if (!second.Parse(std::vector<std::uint8_t>(text.begin(), text.end()), why) || second.ToText() != text) {
        std::fprintf(stderr, "board queue fuzzer: an accepted queue does not read back the same\n");
        std::abort();
    }
    return 0;
}
