/*
 * Looks the property name up as an ID when enabled, so each Update only writes the current
 * curveStrength through the stored ID.
 */
#include "track/world_curver.h"

#include "platform/render/shader.h"

using namespace platform;

namespace game {

namespace {
constexpr const char* k_CurveStrengthName = "_CurveStrength";
}

void WorldCurver::OnEnable() { m_CurveStrengthID = Shader::PropertyToID(k_CurveStrengthName); }

void WorldCurver::Update() { Shader::SetGlobalFloat(m_CurveStrengthID, curveStrength); }

RUNNER_REGISTER_TYPE(WorldCurver)

}  // namespace game
