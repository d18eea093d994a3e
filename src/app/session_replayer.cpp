/*
 * Feeds a recorded session back into the input system at the start of each frame. Play() takes the
 * session and rewinds; OnStage() then moves one index through the events, which relies on their
 * being in frame order, as ParseSession ensures.
 */
#include "app/session_replayer.h"

#include "platform/input/input_system.h"

namespace app {

void SessionReplayer::Play(Session session) {
    m_Session = std::move(session);
    m_Next = 0;
}

// An explicit end frame wins; otherwise a last event on frame 90 gives 91, and an empty session 0.
// Both the events and the frames must have run out.
bool SessionReplayer::finished() const {
    // An event recorded on input frame F was pushed after that frame ran, so frame F + 1 took it.
    const std::int64_t last = m_Session.frames > 0       ? m_Session.frames
                              : m_Session.events.empty() ? 0
                                                         : m_Session.events.back().frame + 1;
    return done() && platform::InputSystem::Get().inputFrame() >= last;
}

void SessionReplayer::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::BeginFrame) return;
    platform::InputSystem& input = platform::InputSystem::Get();
    const std::int64_t frame = input.inputFrame();
    using K = platform::InputEventKind;
    // Using <= also pushes events whose frame has already passed, so none can block those behind
    // it.
    for (; m_Next < m_Session.events.size() && m_Session.events[m_Next].frame <= frame; ++m_Next) {
        const SessionEvent& e = m_Session.events[m_Next];
        const platform::Vec2 at{e.x, e.y};
        switch (e.kind) {
            case K::Down: input.PushFingerDown(e.id, at); break;
            case K::Move: input.PushFingerMove(e.id, at); break;
            case K::Up: input.PushFingerUp(e.id, at); break;
            case K::Cancel: input.PushFingerCancel(e.id); break;
            case K::KeyDown: input.PushKeyDown(static_cast<platform::KeyCode>(e.id)); break;
            case K::KeyUp: input.PushKeyUp(static_cast<platform::KeyCode>(e.id)); break;
            case K::Text: input.PushText(e.text); break;
        }
    }
}

}  // namespace app
