// Runs the game's verifier (`runner --verify-run FILE`) on one recorded run,
// as a child process: the run is written to a private temporary file (0600,
// removed afterwards), the argument list is handed to execv as a list (no
// shell ever sees it), the child gets a memory and CPU limit of its own
// (setrlimit) and is killed when it outlives the wall-clock limit. Safe to
// call from several threads at once.
#pragma once

#include <string>
#include <vector>

namespace server {

struct VerifierLimits {
    int seconds = 30;           // wall clock, then SIGKILL
    long long memoryBytes = 0;  // address space of the child; 0 for none
};

struct VerifierOutcome {
    bool started = false;   // false: no temporary file or no process
    bool timedOut = false;  // killed at the wall-clock limit
    int exitCode = -1;      // the child's exit status; -1 when killed by a signal
    std::string output;     // its standard output (at most k_MaxOutputBytes)
    double cpuMilliseconds = 0;  // user + system time the child used
};

class VerifierProcess {
public:
    static constexpr std::size_t k_MaxOutputBytes = 64 * 1024;

    // `command` is the verifier and any arguments before the file
    // ({"/path/runner", "--verify-run"}); the file's path is appended, then `after`.
    static VerifierOutcome Run(const std::vector<std::string>& command, const std::vector<std::string>& after,
                               const std::string& runText, const VerifierLimits& limits);
};

}  // namespace server
