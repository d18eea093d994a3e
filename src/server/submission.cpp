/*
 * Checks a request body step by step and copies it into a Submission only when everything fits.
 * Read tests the size before parsing, then the fields in turn for presence, type and content; the
 * first failure ends it with a Refusal. The content checks work on values still held by the parsed
 * document. Unknown fields are not refused, and those inside run stay in runText.
 */
#include "server/submission.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned they fail the second. UTF-8 letters beyond ASCII are therefore refused.
bool IsPrintableAscii(char c) { return c >= 0x20 && c <= 0x7e; }

// A whole number held in a JSON value, within [low, high]; false otherwise.
bool ReadBoundedInt(const nlohmann::json& value, long long low, long long high, long long& out) {
    if (!value.is_number_integer()) return false;
    // Compared as unsigned first, since 18446744073709551615 would become -1 as a long long; high
    // must not be negative.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(high))
        return false;
    const long long v = value.get<long long>();
    if (v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

bool SubmissionReader::IsLowerHex(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool SubmissionReader::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > k_MaxNameChars) return false;
    for (char c : name)
        if (!IsPrintableAscii(c)) return false;
    return true;
}

std::string SubmissionReader::Printable(std::string_view name) {
    std::string shown;
    // Dropped characters do not count towards the length limit.
    for (char c : name)
        if (IsPrintableAscii(c) && shown.size() < k_MaxNameChars) shown += c;
    return shown;
}

std::optional<Refusal> SubmissionReader::Read(std::string_view body, Submission& out) {
    if (body.size() > k_MaxBodyBytes) return Refusal{413, "body larger than 256 KB"};
    // With exceptions off, bad JSON comes back as a discarded value. Bytes that are not UTF-8
    // count as bad, so dump below does not throw on them.
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Refusal{422, "malformed: body is not a JSON object"};

    const auto field = [&doc](const char* name) -> const nlohmann::json* {
        const auto it = doc.find(name);
        return it == doc.end() ? nullptr : &*it;
    };
    // The type is tested before get_ref, which throws on another type; the order of the tests
    // matters the same way for the fields below.
    const auto* install = field("install");
    if (!install || !install->is_string() || !IsLowerHex(install->get_ref<const std::string&>(), 32))
        return Refusal{422, "malformed: install must be 32 lowercase hex digits"};
    const auto* secret = field("secret");
    if (!secret || !secret->is_string() || !IsLowerHex(secret->get_ref<const std::string&>(), 64))
        return Refusal{422, "malformed: secret must be 64 lowercase hex digits"};
    const auto* name = field("name");
    if (!name || !name->is_string() || !IsValidName(name->get_ref<const std::string&>()))
        return Refusal{422, "bad name: 1 to 16 printable characters"};
    const auto* run = field("run");
    if (!run || !run->is_object()) return Refusal{422, "malformed: run must be an object"};

    const auto runField = [run](const char* key) -> const nlohmann::json* {
        const auto it = run->find(key);
        return it == run->end() ? nullptr : &*it;
    };
    const auto* game = runField("game");
    if (!game || !game->is_string() || game->get_ref<const std::string&>() != "runner-weekly")
        return Refusal{422, "malformed: not a recorded weekly run"};
    long long year = 0, week = 0, score = 0;
    const auto* yearValue = runField("year");
    const auto* weekValue = runField("week");
    if (!yearValue || !ReadBoundedInt(*yearValue, 1970, 9999, year))
        return Refusal{422, "malformed: run year out of range"};
    if (!weekValue || !ReadBoundedInt(*weekValue, 0, 52, week))
        return Refusal{422, "malformed: run week out of range"};
    const auto* claimed = runField("claimed");
    if (!claimed || !claimed->is_object()) return Refusal{422, "malformed: run has no claimed result"};
    const auto scoreValue = claimed->find("score");
    if (scoreValue == claimed->end() || !ReadBoundedInt(*scoreValue, 0, 2'000'000'000, score))
        return Refusal{422, "malformed: claimed score out of range"};

    // Nothing is written to out before this point, so a refused body leaves it as it was.
    out.install = install->get<std::string>();
    out.secret = secret->get<std::string>();
    out.name = name->get<std::string>();
    // dump drops whitespace and sorts the keys, so runs differing only in those give the same
    // text.
    out.runText = run->dump();
    out.year = static_cast<int>(year);
    out.week = static_cast<int>(week);
    out.claimedScore = score;
    return std::nullopt;
}

}  // namespace server
