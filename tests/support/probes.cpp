#include "support/probes.h"

namespace testing_support {

std::vector<std::string>& ProbeCalls() {
    static std::vector<std::string> calls;
    return calls;
}

RUNNER_REGISTER_TYPE(Probe)
RUNNER_REGISTER_TYPE(ProbeData)

}  // namespace testing_support
