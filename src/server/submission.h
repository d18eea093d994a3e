// A run submitted to the board, read from a request body. Everything a
// player's client sends is bounded and type-checked here, before anything is
// stored or replayed: the install id (32 lowercase hex digits), its secret
// (64), the name shown on the board (1 to 16 printable ASCII characters), and
// the recorded run's top-level fields the server itself reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct Submission {
    std::string install;
    std::string secret;
    std::string name;
    // The recorded run as one canonical JSON text (what the verifier reads
    // and what is stored).
    std::string runText;
    int year = 0;
    int week = 0;
    long long claimedScore = 0;
};

// What refused a body: the HTTP status and a one-line reason.
struct Refusal {
    int status = 422;
    std::string why;
};

class SubmissionReader {
public:
    // The largest body taken (bytes).
    static constexpr std::size_t k_MaxBodyBytes = 256 * 1024;
    static constexpr std::size_t k_MaxNameChars = 16;

    // Reads a body; fills `out` or returns why not (413 for size, 422 for
    // the rest). Never throws.
    static std::optional<Refusal> Read(std::string_view body, Submission& out);

    // True for exactly `length` lowercase hexadecimal digits.
    static bool IsLowerHex(std::string_view text, std::size_t length);
    // True for 1..16 characters, each printable ASCII (space to tilde).
    static bool IsValidName(std::string_view name);
    // A name as it may be shown to others: printable ASCII only, anything
    // else dropped (names stored by an older server or written by hand).
    static std::string Printable(std::string_view name);
};

}  // namespace server
