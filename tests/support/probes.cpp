#include "support/probes.h"

#include "platform/runtime/engine.h"

namespace testing_support {

namespace {
// The record belongs to the running engine, so every test's engine starts with an empty one.
class ProbeRecord final : public platform::EngineSystem {
public:
    std::vector<std::string> m_Calls;
};
}  // namespace

std::vector<std::string>& ProbeCalls() { return platform::Engine::Get().System<ProbeRecord>().m_Calls; }

RUNNER_REGISTER_TYPE(Probe)
RUNNER_REGISTER_TYPE(ProbeData)

}  // namespace testing_support
