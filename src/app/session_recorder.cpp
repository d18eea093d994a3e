/*
 * Collects input events in memory as the input system reports them, from Begin() until
 * OnShutdown(), and writes them out in Save().
 */
#include "app/session_recorder.h"

#include <cstdio>

#include "platform/input/input_system.h"

namespace app {

void SessionRecorder::OnShutdown() {
    if (m_Watching) platform::InputSystem::Get().SetObserver(nullptr);
    m_Watching = false;
}

void SessionRecorder::Begin(const Session& settings) {
    m_Session = settings;
    // Only the settings are taken over; events that came with them are dropped.
    m_Session.events.clear();
    m_Session.events.reserve(4096);
    platform::InputSystem::Get().SetObserver(this);
    m_Watching = true;
}

void SessionRecorder::OnInputEvent(const platform::InputEvent& e) {
    SessionEvent s;
    s.kind = e.kind;
    s.frame = e.inputFrame;
    s.id = e.id;
    s.x = e.position.x;
    s.y = e.position.y;
    s.text = std::string(e.text);
    m_Session.events.push_back(std::move(s));
}

bool SessionRecorder::Save(const std::string& path) {
    // Read only while watching: after OnShutdown() the session keeps the end frame it already had.
    if (m_Watching) m_Session.frames = platform::InputSystem::Get().inputFrame();
    if (SaveSession(m_Session, path)) return true;
    std::fprintf(stderr, "runner: unable to write the recorded session to %s\n", path.c_str());
    return false;
}

}  // namespace app
