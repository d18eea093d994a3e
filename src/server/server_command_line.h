// Reads runner-server's command line into a ServerConfig.
//
//   runner-server [--listen HOST:PORT] [--db FILE|postgresql://...] [--read-db URL]
//                 [--verifier PATH] [--assets DIR] [--workers N] [--queue N]
//                 [--verify-seconds S] [--verify-memory-mb M]
//                 [--install-rate PER_MINUTE] [--address-rate PER_MINUTE]
//                 [--read-rate PER_MINUTE] [--trust-forwarded]
#pragma once

#include <optional>
#include <string>

#include "server/server_config.h"

namespace server {

class ServerCommandLine {
public:
    // The configuration, or nullopt with `error` set to a one-line reason.
    // `selfPath` is where runner-server runs from: the verifier defaults to
    // the `runner` beside it.
    static std::optional<ServerConfig> Parse(int argc, const char* const* argv, const std::string& selfPath,
                                             std::string& error);
    static const char* Usage();
};

}  // namespace server
