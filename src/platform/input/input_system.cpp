/*
 * Queues raw finger, key and text events as they are pushed, then replays them in the Input stage
 * into the per-frame state that the getters read. Each push tells the observer first and then
 * appends to the pending queue. OnStage clears last frame's changes through BeginFrame and hands
 * each event to Apply, which either consumes it or makes it wait. Waiting events return to the
 * queue ahead of whatever is pushed afterwards, so the order per finger and per key holds across
 * frames.
 */
#include "platform/input/input_system.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace platform {

namespace {
constexpr int k_KeyCount = static_cast<int>(KeyCode::Count);
// None (0) and Count both fail, so neither can index the key arrays. Apply indexes them without a
// check of its own and relies on PushKeyDown and PushKeyUp having tested the key here.
bool ValidKey(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < k_KeyCount; }
}  // namespace

InputSystem::InputSystem() {
    // Enough for a busy frame of a ten-finger backend without growing later.
    m_Pending.reserve(64);
    // The pending and deferred buffers swap storage in the Input stage, so both sides of each pair
    // need the reserve.
    m_Deferred.reserve(64);
    m_Text.reserve(32);
    m_PendingText.reserve(32);
    m_DeferredText.reserve(32);
}

InputSystem& InputSystem::Get() { return Engine::Get().System<InputSystem>(); }

// An index holds for one frame only: BeginFrame closes the gaps, so with fingers 4 and 7 at 0 and
// 1, finger 7 moves to 0 once 4 has ended. Follow a finger by its fingerId.
Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= m_TouchCount) {
        Log::Error("[input] GetTouch(" + std::to_string(index) + ") out of range: " +
                   std::to_string(m_TouchCount) + " touches this frame.");
        return Touch{};
    }
    return m_Fingers[index].touch;
}

bool InputSystem::GetKey(KeyCode key) const { return ValidKey(key) && m_Keys[static_cast<int>(key)]; }
bool InputSystem::GetKeyDown(KeyCode key) const { return ValidKey(key) && m_KeysDown[static_cast<int>(key)]; }
bool InputSystem::GetKeyUp(KeyCode key) const { return ValidKey(key) && m_KeysUp[static_cast<int>(key)]; }

void InputSystem::PushFingerDown(int fingerId, Vec2 position) {
    Observe(InputEventKind::Down, fingerId, position);
    m_Pending.push_back({EventKind::Down, fingerId, position, 0, 0});
}
void InputSystem::PushFingerMove(int fingerId, Vec2 position) {
    Observe(InputEventKind::Move, fingerId, position);
    m_Pending.push_back({EventKind::Move, fingerId, position, 0, 0});
}
void InputSystem::PushFingerUp(int fingerId, Vec2 position) {
    Observe(InputEventKind::Up, fingerId, position);
    m_Pending.push_back({EventKind::Up, fingerId, position, 0, 0});
}
void InputSystem::PushFingerCancel(int fingerId) {
    Observe(InputEventKind::Cancel, fingerId, {});
    m_Pending.push_back({EventKind::Cancel, fingerId, {}, 0, 0});
}
void InputSystem::PushKeyDown(KeyCode key) {
    if (!ValidKey(key)) return;
    Observe(InputEventKind::KeyDown, static_cast<int>(key), {});
    m_Pending.push_back({EventKind::KeyDown, static_cast<int>(key), {}, 0, 0});
}
void InputSystem::PushKeyUp(KeyCode key) {
    if (!ValidKey(key)) return;
    Observe(InputEventKind::KeyUp, static_cast<int>(key), {});
    m_Pending.push_back({EventKind::KeyUp, static_cast<int>(key), {}, 0, 0});
}
void InputSystem::PushText(std::string_view utf8) {
    if (utf8.empty()) return;
    Observe(InputEventKind::Text, 0, {}, utf8);
    // Text is kept as an offset and length because m_PendingText may reallocate as it grows. The
    // offset must be taken before the append: "ab" then "c" gives 0/2 and then 2/1.
    m_Pending.push_back({EventKind::Text, 0, {}, static_cast<std::uint32_t>(m_PendingText.size()),
                         static_cast<std::uint32_t>(utf8.size())});
    m_PendingText.append(utf8);
}

void InputSystem::Observe(InputEventKind kind, int id, Vec2 position, std::string_view text) {
    // Runs at push time only, so an event that waits several frames is still reported once.
    if (m_Observer) m_Observer->OnInputEvent(InputEvent{kind, id, position, text, m_InputFrame});
}

void InputSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("[input] Refused screen size " + std::to_string(width) + "x" + std::to_string(height) + ".");
        return;
    }
    m_ScreenWidth = width;
    m_ScreenHeight = height;
}

InputSystem::SafeInsets InputSystem::safeInsets() const {
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    SafeInsets s{clean(m_SafeInsets.left), clean(m_SafeInsets.top), clean(m_SafeInsets.right),
                 clean(m_SafeInsets.bottom)};
    auto fit = [](float& a, float& b, float size) {
        const float most = size * 0.5f;
        if (a + b > most) {
            // Scales both edges by the same factor, keeping their ratio. On a 720 wide screen,
            // insets of 300 and 300 exceed 360, so k is 0.6 and each becomes 180. The stored
            // insets stay as set, so a later resize works from the full values.
            const float k = most / (a + b);
            a *= k;
            b *= k;
        }
    };
    fit(s.left, s.right, static_cast<float>(m_ScreenWidth));
    fit(s.top, s.bottom, static_cast<float>(m_ScreenHeight));
    return s;
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (int i = 0; i < m_TouchCount; ++i)
        if (m_Fingers[i].touch.fingerId == id) return &m_Fingers[i];
    return nullptr;
}

void InputSystem::BeginFrame() {
    // Fingers that ended last frame are gone; the others start the frame still.
    int kept = 0;
    for (int i = 0; i < m_TouchCount; ++i) {
        Touch& t = m_Fingers[i].touch;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // Compacts in place and keeps the order; kept never passes i, so no unread finger is
        // overwritten.
        m_Fingers[kept] = m_Fingers[i];
        m_Fingers[kept].touch.phase = TouchPhase::Stationary;
        m_Fingers[kept].touch.deltaPosition = {};
        m_Fingers[kept].changed = false;
        ++kept;
    }
    m_TouchCount = kept;
    // Only the edges are cleared. m_Keys carries over, since a held key sends no new event to set
    // it again.
    m_KeysDown.fill(false);
    m_KeysUp.fill(false);
    m_AnyKeyChanged = false;
    m_Text.clear();
}

bool InputSystem::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Down: {
            if (Finger* f = FindFinger(e.id)) {
                if (f->changed) return false;
                // A second down without an up: the backend lost the up; treat it as a move.
                Vec2 delta = e.position - f->touch.position;
                f->touch.deltaPosition += delta;
                f->touch.position = e.position;
                if (f->touch.phase == TouchPhase::Stationary && delta.SqrLength() > 0)
                    f->touch.phase = TouchPhase::Moved;
                return true;
            }
            // A finger that ended this frame still fills its slot until the next BeginFrame. The
            // later moves and ups of a dropped finger find no entry and are consumed without
            // effect.
            if (m_TouchCount >= k_MaxTouches) return true;  // dropped: too many fingers
            Finger& f = m_Fingers[m_TouchCount++];
            f.touch = Touch{e.id, e.position, {}, TouchPhase::Began};
            f.changed = true;
            return true;
        }
        case EventKind::Move: {
            Finger* f = FindFinger(e.id);
            if (!f) return true;  // a finger we do not track (dropped or already up)
            // Began keeps the position of the down and a zero delta, so a move in the same frame
            // waits.
            if (f->changed) return false;
            Vec2 delta = e.position - f->touch.position;
            f->touch.deltaPosition += delta;
            f->touch.position = e.position;
            if (delta.SqrLength() > 0) f->touch.phase = TouchPhase::Moved;
            return true;
        }
        case EventKind::Up:
        case EventKind::Cancel: {
            Finger* f = FindFinger(e.id);
            if (!f) return true;
            if (f->changed) return false;
            if (e.kind == EventKind::Up) {
                // Adds the last stretch to any move merged this frame. Down at x 100, Move to 130
                // and Up at 150 pushed together give Began at 100, then Ended at 150 with a delta
                // of 50; Moved is never shown.
                f->touch.deltaPosition += e.position - f->touch.position;
                f->touch.position = e.position;
                f->touch.phase = TouchPhase::Ended;
            } else {
                f->touch.phase = TouchPhase::Canceled;
            }
            f->changed = true;
            return true;
        }
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            int k = e.id;
            if (m_KeysDown[k] || m_KeysUp[k]) return false;  // one change per key and frame
            bool down = e.kind == EventKind::KeyDown;
            // Consumed without setting an edge, so GetKeyDown stays true for a single frame while
            // a backend repeats the down of a held key.
            if (m_Keys[k] == down) return true;  // auto-repeat or a stray up
            m_Keys[k] = down;
            (down ? m_KeysDown : m_KeysUp)[k] = true;
            m_AnyKeyChanged = true;
            return true;
        }
        case EventKind::Text:
            return true;  // handled by OnStage
    }
    return true;
}

void InputSystem::OnStage(FrameStage stage) {
    if (stage != FrameStage::Input) return;
    ++m_InputFrame;
    BeginFrame();
    // Events left over from last frame come first, then the new ones, in order.
    // Once one event of a finger or key has to wait, all its later ones wait too.
    m_Deferred.swap(m_Pending);
    m_Pending.clear();
    m_DeferredText.swap(m_PendingText);
    m_PendingText.clear();
    auto blocked = [this](const Event& e) {
        bool eKey = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
        for (const Event& p : m_Pending) {
            bool pKey = p.kind == EventKind::KeyDown || p.kind == EventKind::KeyUp;
            // Finger ids and key codes share the id field and can be equal: finger 1 and LeftArrow
            // are both 1. Comparing the kind as well keeps one from holding up the other.
            if (p.id == e.id && pKey == eKey) return true;
        }
        return false;
    };
    for (const Event& e : m_Deferred) {
        if (e.kind == EventKind::Text) {
            m_Text.append(m_DeferredText, e.textStart, e.textLength);  // text never waits
            continue;
        }
        // Down, Up, Down of one finger in a single batch takes three frames: the first Down
        // applies and the rest wait, then Up applies and the last Down waits, then BeginFrame
        // drops the ended finger and that Down starts a new touch.
        if (blocked(e) || !Apply(e)) m_Pending.push_back(e);
    }
    m_Deferred.clear();
    // Can be emptied now because text is always consumed above; no event put back in m_Pending
    // points into it.
    m_DeferredText.clear();
}

}  // namespace platform
