/*
 * Turns the verifier's text output into a VerifierVerdict. Parse picks one line, parses it without
 * exceptions, then takes one of two paths: a refusal needs only a false "ok", while a replayed run
 * needs each field below to be present and of the right type. The helpers report a missing or
 * mistyped field by returning false, and one such failure leaves readable false.
 */
#include "server/verifier_verdict.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

bool ReadVerdictInt(const nlohmann::json& object, const char* key, long long& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return false;
    // Non-negative integers are parsed as unsigned, so this cap also keeps the conversion to long
    // long from overflowing. A value such as 12.0 has already been turned away as not an integer.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > 4'000'000'000'000ULL) return false;
    out = it->get<long long>();
    return true;
}

bool ReadVerdictResult(const nlohmann::json& object, const char* key, RunResult& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return false;
    return ReadVerdictInt(*it, "score", out.score) && ReadVerdictInt(*it, "distance", out.distance) &&
           ReadVerdictInt(*it, "coins", out.coins);
}

bool IsDigest(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

VerifierVerdict VerifierVerdict::Parse(std::string_view output) {
    VerifierVerdict verdict;
    std::string_view line;
    while (!output.empty()) {
        const auto end = output.find('\n');
        const auto candidate = output.substr(0, end);
        // A later line without a brace does not displace the one kept, so trailing log text does
        // no harm; a later line with a brace does replace it.
        if (candidate.find('{') != std::string_view::npos) line = candidate;
        if (end == std::string_view::npos) break;
        output.remove_prefix(end + 1);
    }
    // With exceptions off, malformed text, or an empty line when no brace was found, gives a
    // discarded value.
    const auto doc = nlohmann::json::parse(line, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return verdict;
    const auto ok = doc.find("ok");
    if (ok == doc.end() || !ok->is_boolean()) return verdict;
    if (!ok->get<bool>()) {
        const auto why = doc.find("why");
        verdict.readable = true;
        verdict.why = why != doc.end() && why->is_string() ? why->get<std::string>() : "refused";
        return verdict;
    }
    const auto version = doc.find("version");
    const auto match = doc.find("match");
    const auto digest = doc.find("inputsDigest");
    long long year = 0, week = 0;
    // The type tests must come before the reads they guard. Steps and the results are written
    // straight into the verdict, so after a failure some may be filled: readable has to be checked
    // first.
    if (version == doc.end() || !version->is_string() || match == doc.end() || !match->is_boolean() ||
        digest == doc.end() || !digest->is_string() || !IsDigest(digest->get_ref<const std::string&>()) ||
        !ReadVerdictInt(doc, "year", year) || !ReadVerdictInt(doc, "week", week) ||
        !ReadVerdictInt(doc, "steps", verdict.steps) || !ReadVerdictResult(doc, "claimed", verdict.claimed) ||
        !ReadVerdictResult(doc, "replayed", verdict.replayed))
        return verdict;
    verdict.readable = true;
    verdict.ok = true;
    verdict.version = version->get<std::string>();
    verdict.year = static_cast<int>(year);
    verdict.week = static_cast<int>(week);
    verdict.match = match->get<bool>();
    verdict.inputsDigest = digest->get<std::string>();
    return verdict;
}

}  // namespace server
