// fake_verifier: a stand-in for `runner --verify-run FILE` in the server's
// unit tests, speaking the same one-line JSON and exit statuses, so the
// server's rules can be tested without playing the game. Its "replay" reads
// the result straight from the run's "inputs" object ({"score", "distance",
// "coins"}), so a test edits the claim or the inputs to make them disagree.
// Extra fields drive the server's limits: "sleepSeconds" (a slow replay),
// "allocateMb" (a replay that needs that much memory), "startedFile" (made
// when the replay starts) and "gateFile" (the replay waits for it, 20 s at most).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

int Refuse(const char* why) {
    std::printf("%s\n", nlohmann::json{{"ok", false}, {"why", why}}.dump().c_str());
    return 2;
}

std::string Fnv1a64Hex(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], "--verify-run") != 0) return Refuse("usage: --verify-run FILE");
    std::ifstream file(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.size() > 256 * 1024) return Refuse("file larger than 256 KB");
    const auto run = nlohmann::json::parse(text, nullptr, false);
    if (!run.is_object()) return Refuse("malformed");
    if (run.value("checksum", std::string()) != "good") return Refuse("bad checksum");
    // The version is echoed, not judged: the server decides which it takes.
    if (run.contains("startedFile")) std::ofstream(run["startedFile"].get<std::string>()).put('1');
    if (run.contains("gateFile"))
        for (int i = 0; i < 4000 && !std::ifstream(run["gateFile"].get<std::string>()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (run.contains("sleepSeconds")) std::this_thread::sleep_for(std::chrono::seconds(run["sleepSeconds"].get<int>()));
    if (run.contains("allocateMb")) {
        const std::size_t bytes = run["allocateMb"].get<std::size_t>() * 1024 * 1024;
        auto* block = static_cast<char*>(std::malloc(bytes));
        if (!block) {
            std::fprintf(stderr, "out of memory\n");
            return 1;
        }
        std::memset(block, 1, bytes);
        std::free(block);
    }
    const auto& inputs = run["inputs"];
    const auto& claimed = run["claimed"];
    const nlohmann::json replayed = {
        {"score", inputs["score"]}, {"distance", inputs["distance"]}, {"coins", inputs["coins"]}};
    const bool match = replayed["score"] == claimed["score"] && replayed["distance"] == claimed["distance"] &&
                       replayed["coins"] == claimed["coins"];
    const nlohmann::json verdict = {
        {"ok", true},
        {"version", run["version"]},
        {"year", run["year"]},
        {"week", run["week"]},
        {"steps", run.value("steps", 0)},
        {"claimed", claimed},
        {"replayed", replayed},
        {"match", match},
        {"inputsDigest", Fnv1a64Hex(inputs.dump() + run["loadout"].dump() + run["year"].dump() + run["week"].dump())}};
    std::printf("%s\n", verdict.dump().c_str());
    return 0;
}
