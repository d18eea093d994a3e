// runner-server: the weekly track's online board. Every submitted run is
// replayed by the game's own verifier before its score is stored.
#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "server/api_server.h"
#include "server/server_command_line.h"

namespace {

std::string SelfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("runner-server");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto config = server::ServerCommandLine::Parse(argc, argv, SelfPath(), error);
    if (!config) {
        std::fprintf(stderr, "runner-server: %s\n%s", error.c_str(), server::ServerCommandLine::Usage());
        return 2;
    }
    config->acceptedVersion = RUNNER_VERSION;
    if (access(config->verifier.front().c_str(), X_OK) != 0) {
        std::fprintf(stderr, "runner-server: no verifier to run at %s (--verifier PATH)\n",
                     config->verifier.front().c_str());
        return 1;
    }

    // SIGINT and SIGTERM are taken by one thread, which stops the server; the
    // others (started below) inherit the mask and never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        server::ApiServer api(*config);
        const int port = api.Bind();
        if (port < 0) {
            std::fprintf(stderr, "runner-server: cannot listen on %s:%d\n", config->host.c_str(), config->port);
            return 1;
        }
        std::printf("runner-server %s listening on %s:%d\n", RUNNER_VERSION, config->host.c_str(), port);
        std::fflush(stdout);
        std::thread watcher([&api, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            api.Stop();
        });
        api.Serve();
        // Serve returns only after a signal (or a failure): wake the watcher if it still waits.
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runner-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
