/*
 * Runs the verifier once on a run's text and reports how it ended. Run writes the text to a
 * temporary file, forks a child under CPU, core and optional memory limits, and reads its standard
 * output through a pipe until that closes or the deadline passes. It then reaps the child, killing
 * it if it is late, and removes the file. One deadline covers both the reading and the wait for
 * the exit. A failure up to the fork returns an outcome whose started flag was not set.
 */
#include "server/verifier_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace server {

namespace {

// Writes the run to a fresh 0600 file in the temporary folder; "" on failure.
std::string WriteRunFile(const std::string& text) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/runner-server-run-XXXXXX";
    const int fd = mkstemp(pattern.data());  // mkstemp creates it 0600
    if (fd < 0) return {};
    std::size_t written = 0;
    // write may take only part of the text, so the loop goes on from where the last call stopped.
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            unlink(pattern.c_str());
            return {};
        }
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    return pattern;
}

}  // namespace

VerifierOutcome VerifierProcess::Run(const std::vector<std::string>& command, const std::vector<std::string>& after,
                                     const std::string& runText, const VerifierLimits& limits) {
    VerifierOutcome outcome;
    if (command.empty()) return outcome;
    const std::string file = WriteRunFile(runText);
    if (file.empty()) return outcome;

    std::vector<std::string> args = command;
    args.push_back(file);
    args.insert(args.end(), after.begin(), after.end());
    std::vector<char*> argv;
    // argv points into args, so args must not change from here on. Both are built before fork, as
    // the child must not allocate.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec from the start keeps a verifier forked by another thread from inheriting the
    // write end, which would hold this pipe open after our own child is done.
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0 || pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (devNull >= 0) close(devNull);
        unlink(file.c_str());
        return outcome;
    }
    // One second above the wall clock limit (30 gives 31), so a single-threaded child normally
    // meets the deadline first.
    const rlim_t cpuSeconds = static_cast<rlim_t>(limits.seconds) + 1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until execv: the server has threads.
        // The server's blocked stop signals and ignored SIGPIPE are not the verifier's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        // The copies dup2 makes do not carry close-on-exec, so these three survive execv while the
        // originals close.
        dup2(devNull, STDIN_FILENO);
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        if (limits.memoryBytes > 0) {
            const rlimit memory{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
            setrlimit(RLIMIT_AS, &memory);
        }
        const rlimit cpu{cpuSeconds, cpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output copied
        // from the server; the parent still reports started, with exit code 127.
        _exit(127);
    }
    // With the parent's write end open, read would never see the end of the output.
    close(pipeFds[1]);
    close(devNull);
    if (pid < 0) {
        close(pipeFds[0]);
        unlink(file.c_str());
        return outcome;
    }
    outcome.started = true;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;  // the loop's head sees the deadline
        if (ready < 0) break;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child closed its output
        // Past the limit the output is still read but dropped, so a talkative child does not block
        // on a full pipe.
        const std::size_t room = k_MaxOutputBytes - std::min(outcome.output.size(), k_MaxOutputBytes);
        outcome.output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    close(pipeFds[0]);
    if (outcome.timedOut) kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    // Closing its output does not mean the child has exited, so it is checked about every
    // millisecond; once the deadline passes it is killed and the blocking wait below reaps it.
    for (;;) {
        if (!outcome.timedOut) {
            // The output closed; give the child until the deadline to exit.
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) break;
            if (done < 0 && errno != EINTR) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                outcome.timedOut = true;
                kill(pid, SIGKILL);
                continue;
            }
            usleep(1000);
            continue;
        }
        const pid_t done = wait4(pid, &status, 0, &usage);
        if (done == pid || (done < 0 && errno != EINTR)) break;
    }
    unlink(file.c_str());
    // User plus system time: 1.5 s and 0.25 s give 1750.
    outcome.cpuMilliseconds = usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
                              usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
    // A child ended by a signal, such as the SIGKILL above, has no exit code and gives -1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace server
