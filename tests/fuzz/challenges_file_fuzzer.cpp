// Probe of the challenge bests' reader: any bytes at all go through it without
// a throw, a crash or undefined behaviour; and a file it accepts round-trips:
// written back by the game, it reads again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "progress/challenge_bests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::ChallengeBests first;
    std::string why;
    if (!first.Parse(std::vector<std::uint8_t>(data, data + size), why)) return 0;
    const std::string text = first.ToText();
    game::ChallengeBests second;
    if (!second.Parse(std::vector<std::uint8_t>(text.begin(), text.end()), why)) {
        std::fprintf(stderr, "challenges fuzzer: accepted bests, written back, no longer read: %s\n", why.c_str());
        std::abort();
    }
    if (second.ToText() != text) {
        std::fprintf(stderr, "challenges fuzzer: accepted bests do not write back to the same text\n");
        std::abort();
    }
    return 0;
}
