// InputSystem: the input service behind Input and Screen: touch and
// keyboard input, and the screen size.
//
// A backend (SDL window, headless script) pushes raw events at any time:
// finger down / move / up per finger id, key down / up, typed text. In stage 1
// of every frame (FrameStage::Input) the input service turns them into this
// frame's touches, each with one phase. Each finger changes phase at most once
// a frame, so a finger that went down and up between two frames shows Began
// in one frame and Ended in the next; moves that arrive together are merged.
//
// Coordinates are pixels with the origin at the bottom-left corner of the
// screen and y pointing up (a downward swipe has a negative delta y); the UI
// uses the same space. Backends whose windows count y downwards flip it.
// Mouse-as-touch and keys-as-swipes are the backend's job: game code sees
// touches only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_observer.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/runtime/engine.h"

namespace platform {

// The input service: owns the raw event queue and this frame's touches.
class InputSystem final : public EngineSystem {
public:
    // Most fingers tracked at once; further fingers are ignored until one lifts.
    static constexpr int k_MaxTouches = 10;
    // Screen size until a backend says otherwise (portrait phone, pixels).
    static constexpr int k_DefaultWidth = 720;
    static constexpr int k_DefaultHeight = 1280;

    InputSystem();
    // The service of the running engine (created on first use).
    static InputSystem& Get();

    void OnStage(FrameStage stage) override;

    // --- this frame (read by the game through Input) -----------------------
    int touchCount() const { return m_TouchCount; }
    // Touch `index` of this frame; out of range logs an error and returns a Canceled touch with fingerId -1.
    Touch GetTouch(int index) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // True when any key went down or up this frame.
    bool anyKeyChanged() const { return m_AnyKeyChanged; }
    // UTF-8 text typed in this frame.
    const std::string& inputString() const { return m_Text; }

    // --- backends ----------------------------------------------------------
    // Raw events, applied in the next Input stage in the order they were pushed.
    void PushFingerDown(int fingerId, Vec2 position);
    void PushFingerMove(int fingerId, Vec2 position);
    void PushFingerUp(int fingerId, Vec2 position);
    void PushFingerCancel(int fingerId);
    void PushKeyDown(KeyCode key);
    void PushKeyUp(KeyCode key);
    void PushText(std::string_view utf8);
    // Screen size in pixels; takes effect at once (the UI lays out against it).
    // Non-positive sizes are refused with a warning.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return m_ScreenWidth; }
    int screenHeight() const { return m_ScreenHeight; }
    // The screen's edges that a notch, rounded corners or the system's bars
    // cover, in pixels; root canvases lay their widgets out inside them.
    // Negative or non-finite values count as 0; the insets of an axis are
    // cut down to leave at least half the screen.
    struct SafeInsets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    void SetSafeInsets(const SafeInsets& insets) { m_SafeInsets = insets; }
    // The insets as they apply to the screen's size now (cut down as above).
    SafeInsets safeInsets() const;

    // Input stages run so far. An event pushed now is reported with this
    // value and taken by the next Input stage; a replay pushes it again while
    // inputFrame() has the same value, so the same stage takes it.
    std::int64_t inputFrame() const { return m_InputFrame; }
    // Tells `observer` of every event pushed from now on (one at a time; null for none).
    void SetObserver(InputObserver* observer) { m_Observer = observer; }

private:
    enum class EventKind : std::uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp, Text };
    struct Event {
        EventKind kind;
        int id;        // finger id or key
        Vec2 position;
        std::uint32_t textStart, textLength;  // into m_PendingText for Text events
    };
    struct Finger {
        Touch touch;
        bool changed = false;  // took a Began/Ended/Canceled this frame: later events wait
    };

    void BeginFrame();
    // Applies `e` now; false when it has to wait for the next frame.
    bool Apply(const Event& e);
    Finger* FindFinger(int id);

    std::vector<Event> m_Pending;
    std::vector<Event> m_Deferred;
    std::string m_PendingText;
    std::string m_DeferredText;
    std::array<Finger, k_MaxTouches> m_Fingers{};
    int m_TouchCount = 0;
    bool m_AnyKeyChanged = false;
    std::array<bool, static_cast<int>(KeyCode::Count)> m_Keys{};
    std::array<bool, static_cast<int>(KeyCode::Count)> m_KeysDown{};
    std::array<bool, static_cast<int>(KeyCode::Count)> m_KeysUp{};
    std::string m_Text;
    void Observe(InputEventKind kind, int id, Vec2 position, std::string_view text = {});

    InputObserver* m_Observer = nullptr;
    std::int64_t m_InputFrame = 0;
    int m_ScreenWidth = k_DefaultWidth;
    int m_ScreenHeight = k_DefaultHeight;
    SafeInsets m_SafeInsets;
};

}  // namespace platform

