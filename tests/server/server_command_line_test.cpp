// runner-server's command line: loopback unless told otherwise, the verifier
// beside the server by default, and every number bounded.
#include <gtest/gtest.h>

#include "server/server_command_line.h"

namespace {

using server::ServerCommandLine;

// Runs command lines through ServerCommandLine::Parse and checks either the config that comes back
// or the refusal and its error text. ParseArgs takes the list by value and puts a program name at
// index 0, so the tests write only the options. It also passes a fixed executable path, which lets
// the default verifier's path be checked wherever the test program itself lies.
std::optional<server::ServerConfig> ParseArgs(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "runner-server");
    return ServerCommandLine::Parse(static_cast<int>(args.size()), args.data(), "/opt/runner/bin/runner-server", error);
}

TEST(ServerCommandLine, DefaultsToLoopbackAndTheRunnerBesideIt) {
    std::string error;
    const auto config = ParseArgs({}, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->host, "127.0.0.1");
    EXPECT_EQ(config->port, 8080);
    EXPECT_EQ(config->db, "scores.sqlite");
    // Derived from the folder of the executable path given to Parse: /opt/runner/bin/runner-server
    // yields /opt/runner/bin/runner.
    EXPECT_EQ(config->verifier, (std::vector<std::string>{"/opt/runner/bin/runner", "--verify-run"}));
    EXPECT_EQ(config->verifySeconds, 30);

    const auto set = ParseArgs({"--listen", "0.0.0.0:0", "--db", "postgresql:///board", "--verifier", "/x/runner",
                                "--assets", "/x/assets", "--workers", "4", "--verify-seconds", "5"},
                               error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->host, "0.0.0.0");
    EXPECT_EQ(set->port, 0);
    EXPECT_EQ(set->db, "postgresql:///board");
    // --verifier replaces the program alone; "--verify-run" still follows it, and --assets lands
    // in the separate verifierAfter list.
    EXPECT_EQ(set->verifier, (std::vector<std::string>{"/x/runner", "--verify-run"}));
    EXPECT_EQ(set->verifierAfter, (std::vector<std::string>{"--assets", "/x/assets"}));
    EXPECT_EQ(set->workers, 4);
    EXPECT_EQ(set->verifySeconds, 5);
    EXPECT_TRUE(set->allowedOrigins.empty()) << "no page elsewhere may call unless named";

    // A repeated --allow-origin adds to the list in the order given. The port may be left out, and
    // an IPv6 host keeps its brackets.
    const auto origins = ParseArgs({"--allow-origin", "https://game.example", "--allow-origin",
                                    "http://127.0.0.1:8000", "--allow-origin", "http://[::1]:9"},
                                   error);
    ASSERT_TRUE(origins) << error;
    EXPECT_EQ(origins->allowedOrigins,
              (std::vector<std::string>{"https://game.example", "http://127.0.0.1:8000", "http://[::1]:9"}));
}

TEST(ServerCommandLine, RefusesWhatItCannotUse) {
    // Rows sit close to what is accepted: 65536 is one past the highest TCP port, "80x" starts as
    // a valid number, and --db comes without its value.
    const std::vector<std::vector<const char*>> bad = {
        {"--listen", "8080"},      {"--listen", ":8080"},       {"--listen", "h:65536"}, {"--listen", "h:80x"},
        {"--workers", "0"},        {"--workers", "-1"},         {"--queue", "0"},        {"--verify-seconds", "0"},
        {"--verify-seconds", "1.5"}, {"--install-rate", "-3"}, {"--db"},                {"--bogus", "1"},
        // An origin is a scheme, a host and a port, exactly as a browser sends it.
        {"--allow-origin", "*"}, {"--allow-origin", "game.example"}, {"--allow-origin", "https://game.example/"},
        {"--allow-origin", "ftp://game.example"}, {"--allow-origin", "https://"}, {"--allow-origin", "http://h:0"},
        {"--allow-origin", "http://h:x"}, {"--allow-origin", "http://a b"}, {"--allow-origin", "http://[]"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so text left by an earlier refusal cannot satisfy the check below.
        std::string error;
        // The size test guards the row {"--db"}, which has no args[1] to print.
        EXPECT_FALSE(ParseArgs(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
