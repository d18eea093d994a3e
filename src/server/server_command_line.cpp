/*
 * Turns the argument list into a ServerConfig in one pass, starting from the struct's defaults and
 * overwriting a field for each flag given. A flag is followed by its value as a separate argument,
 * except --trust-forwarded, which stands alone. Numbers go through ReadWhole and browser origins
 * through IsOrigin; the first value refused ends the pass with an error and no configuration.
 * Paths and database addresses are taken as they come and not checked here.
 */
#include "server/server_command_line.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace server {

namespace {

// The whole text must be a number from low to high; otherwise out is left untouched. from_chars
// skips no spaces and takes no plus sign. It stops at the first character that does not fit, so
// "80x" is caught by end, and an empty text or an overflow by ec.
bool ReadWhole(std::string_view text, long long low, long long high, long long& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// "http://host" or "https://host:port": a scheme, a host of letters, digits,
// dots and dashes (or a bracketed IPv6 address), an optional port, no path.
bool IsOrigin(std::string_view text) {
    std::string_view rest;
    if (text.substr(0, 7) == "http://") rest = text.substr(7);
    else if (text.substr(0, 8) == "https://") rest = text.substr(8);
    else return false;
    std::string_view host = rest, port;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        // Refuses a bracket left open, and "[]", where close is 1.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : rest.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':') return false;
        host = rest.substr(0, close + 1);
        // port keeps its colon here and below, which tells no port (empty) from a bare ":", whose
        // empty number ReadWhole refuses.
        port = rest.substr(close + 1);
        if (!port.empty() && port.front() != ':') return false;
    } else {
        const auto colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string_view::npos) port = rest.substr(colon);
        if (host.empty()) return false;
        // A slash is not in the set, so a path or even a trailing slash is refused.
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    if (!port.empty()) {
        long long number = 0;
        if (!ReadWhole(port.substr(1), 1, 65535, number)) return false;
    }
    return true;
}

}  // namespace

const char* ServerCommandLine::Usage() {
    return "usage: runner-server [--listen HOST:PORT] [--db FILE|postgresql://...] [--read-db URL]\n"
           "                     [--verifier PATH]\n"
           "                     [--assets DIR] [--workers N] [--queue N] [--verify-seconds S]\n"
           "                     [--verify-memory-mb M] [--install-rate N] [--address-rate N]\n"
           "                     [--read-rate N] [--trust-forwarded] [--allow-origin ORIGIN]...\n";
}

std::optional<ServerConfig> ServerCommandLine::Parse(int argc, const char* const* argv, const std::string& selfPath,
                                                     std::string& error) {
    ServerConfig config;
    std::string verifier;
    const auto slash = selfPath.rfind('/');
    // /opt/b/runner-server gives /opt/b/runner, and a bare runner-server gives ./runner.
    verifier = (slash == std::string::npos ? std::string(".") : selfPath.substr(0, slash)) + "/runner";
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Must come before the check for a value, or this flag would fail as the last argument and
        // swallow the next one elsewhere.
        if (flag == "--trust-forwarded") {
            config.trustForwarded = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value (or is unknown)";
            return std::nullopt;
        }
        // Whatever follows is the value, even if it looks like a flag: "--db --workers" sets db to
        // "--workers".
        const std::string value = argv[++i];
        long long number = 0;
        // Leaves the value in number, or sets error for the caller to return; the ranges passed
        // below keep the casts to int from losing anything.
        const auto whole = [&](long long low, long long high) {
            if (ReadWhole(value, low, high, number)) return true;
            error = std::string(flag) + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
            return false;
        };
        if (flag == "--listen") {
            // The last colon splits host from port, so [::1]:8080 gives the host [::1], brackets
            // kept.
            const auto colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ReadWhole(value.substr(colon + 1), 0, 65535, number)) {
                error = "--listen takes HOST:PORT (port 0 picks a free one)";
                return std::nullopt;
            }
            config.host = value.substr(0, colon);
            config.port = static_cast<int>(number);
        } else if (flag == "--db") {
            config.db = value;
        } else if (flag == "--read-db") {
            config.readDb = value;
        } else if (flag == "--allow-origin") {
            if (!IsOrigin(value)) {
                error = "--allow-origin takes an origin such as https://game.example or http://127.0.0.1:8000";
                return std::nullopt;
            }
            config.allowedOrigins.push_back(value);
        } else if (flag == "--verifier") {
            verifier = value;
        } else if (flag == "--assets") {
            // A repeated --assets replaces the pair, whereas --allow-origin adds to its list.
            config.verifierAfter = {"--assets", value};
        } else if (flag == "--workers") {
            if (!whole(1, 256)) return std::nullopt;
            config.workers = static_cast<int>(number);
        } else if (flag == "--queue") {
            if (!whole(1, 100000)) return std::nullopt;
            config.queueLength = static_cast<int>(number);
        } else if (flag == "--verify-seconds") {
            if (!whole(1, 3600)) return std::nullopt;
            config.verifySeconds = static_cast<int>(number);
        } else if (flag == "--verify-memory-mb") {
            if (!whole(0, 1 << 20)) return std::nullopt;
            config.verifyMemoryMb = number;
        } else if (flag == "--install-rate") {
            if (!whole(0, 1000000)) return std::nullopt;
            config.installPerMinute = static_cast<double>(number);
        } else if (flag == "--address-rate") {
            if (!whole(0, 1000000)) return std::nullopt;
            config.addressPerMinute = static_cast<double>(number);
        } else if (flag == "--read-rate") {
            if (!whole(0, 100000000)) return std::nullopt;
            config.readsPerMinute = static_cast<double>(number);
        } else {
            error = "unknown flag " + std::string(flag);
            return std::nullopt;
        }
    }
    // Put together after the loop, so --verifier counts wherever it stands.
    config.verifier = {verifier, "--verify-run"};
    return config;
}

}  // namespace server
