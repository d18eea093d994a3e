// Records the session's touches and keys as they are pushed (--record FILE),
// for SessionReplayer to play back. An engine service: create it with
// Engine::System<SessionRecorder>(), Begin() before the first frame, Save()
// when the game ends.
#pragma once

#include <string>

#include "app/session_file.h"
#include "platform/input/input_observer.h"
#include "platform/runtime/engine.h"

namespace app {

class SessionRecorder final : public platform::EngineSystem, public platform::InputObserver {
public:
    // Stops watching while the input service still exists (it may have been
    // created after the recorder, and so end before it).
    void OnShutdown() override;
    // Starts watching the input with the session's settings (version, seed, fps, screen, scene).
    void Begin(const Session& settings);
    void OnInputEvent(const platform::InputEvent& event) override;
    // Writes what was recorded; false (reason on stderr) on failure.
    bool Save(const std::string& path);
    const Session& session() const { return m_Session; }

private:
    Session m_Session;
    bool m_Watching = false;
};

}  // namespace app
