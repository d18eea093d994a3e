// The verifier's one JSON line, read strictly: every value type-checked, any
// other shape taken as an internal failure (never as an accepted run).
#pragma once

#include <string>
#include <string_view>

namespace server {

struct RunResult {
    long long score = 0;
    long long distance = 0;
    long long coins = 0;
};

struct VerifierVerdict {
    bool readable = false;  // false: the line was missing or of another shape
    bool ok = false;        // the verifier replayed the file
    std::string why;        // its reason when !ok
    std::string version;
    int year = 0;
    int week = 0;
    long long steps = 0;
    RunResult claimed;
    RunResult replayed;
    bool match = false;
    std::string inputsDigest;  // 16 lowercase hex digits

    // Reads the last line of the verifier's output that holds a JSON object.
    static VerifierVerdict Parse(std::string_view output);
};

}  // namespace server
