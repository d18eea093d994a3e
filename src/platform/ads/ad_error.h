// AdError: why an advertisement failed to load or show, with the codes the
// engine's own SDKs report.
#pragma once

#include <string>

namespace platform {

// Why a load or show failed.
struct AdError {
    int code = 0;
    std::string description;
};

// Error codes the engine's own SDKs report.
namespace AdErrorCode {
constexpr int k_NotInitialised = 501;  // a request before Init
constexpr int k_NoFill = 509;          // nothing to load
constexpr int k_NotReady = 520;        // show without a loaded advertisement
constexpr int k_AlreadyShowing = 524;  // show while another one is on screen
constexpr int k_Capped = 526;          // show refused by the service's pacing
}  // namespace AdErrorCode

}  // namespace platform
