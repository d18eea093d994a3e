// Plays a recorded session back (--replay FILE): before each frame's input
// stage it pushes the events that frame took when it was recorded, so the
// game sees the same touches and keys on the same frames.
#pragma once

#include <cstddef>

#include "app/session_file.h"
#include "platform/runtime/engine.h"

namespace app {

class SessionReplayer final : public platform::EngineSystem {
public:
    void Play(Session session);
    void OnStage(platform::FrameStage stage) override;
    // True once every event has been pushed.
    bool done() const { return m_Next >= m_Session.events.size(); }
    // True once the input frame the recording ended on has been played (the
    // one after the last event's, for a file that does not say).
    bool finished() const;

private:
    Session m_Session;
    std::size_t m_Next = 0;
};

}  // namespace app
