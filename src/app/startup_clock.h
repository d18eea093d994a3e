// Start-up times as a player meets them, for the report: from launch to the
// first frame drawn, and to the loadout being usable (the "Loadout" state on
// top with its character preview in place). Launch is the moment this
// program's static data was set up, a few milliseconds after the process
// started.
//
// Rules: an engine service; create it with Engine::System<StartupClock>()
// before the first frame. It watches the game until both times are known and
// then does nothing more.
#pragma once

#include "platform/runtime/engine.h"

namespace app {

class StartupClock final : public platform::EngineSystem {
public:
    void OnStage(platform::FrameStage stage) override;
    // Seconds from launch to the end of the first frame; 0 before it.
    double firstFrameSeconds() const { return m_FirstFrame; }
    // Seconds from launch to the first frame that showed a usable loadout; 0 until then.
    double loadoutSeconds() const { return m_Loadout; }
    // Seconds since launch.
    static double SecondsSinceLaunch();

private:
    double m_FirstFrame = 0;
    double m_Loadout = 0;
};

}  // namespace app
