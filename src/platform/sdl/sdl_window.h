// The SDL2 window: GL context, events, pacing, screenshots. Created through
// WindowBackend::Create (platform/io/window.h).
#pragma once

#include <SDL.h>

#include "platform/core/math.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/font_atlas.h"
#include "platform/sdl/gl_ui_painter.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/io/window.h"
#include "platform/render/render_scale.h"

namespace platform {

class SdlWindow final : public WindowBackend {
public:
    SdlWindow();
    ~SdlWindow() override;

    bool Open(const WindowConfig& config) override;
    bool PumpEvents() override;
    float FrameDelta() override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    void SetFullscreen(bool on) override;
    int width() const override { return m_Width; }
    int height() const override { return m_Height; }
    void Close() override;

    GlRenderer& renderer() { return *m_Renderer; }
    // The interface's painter (valid while the window is open).
    GlUiPainter& uiPainter() { return *m_Ui; }

private:
    void HandleEvent(const SDL_Event& e);
    void UpdateSize();
    // Window coordinates (y down) to input pixels (origin bottom-left, y up).
    Vec2 ToScreen(float windowX, float windowY) const;
    void KeySwipe(Vec2 direction);
    // Game pads: opened when they come (also those there at the start, which
    // SDL announces the same way), their events forwarded to GamepadInput.
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance);
    void HandlePadEvent(const SDL_Event& e);

    WindowConfig m_Config;
    RenderScale m_SceneScale;  // the 3D scene's share of the pixels, fixed or following the frame times
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    std::unique_ptr<GlRenderer> m_Renderer;
    SdlAudioDevice m_Audio;
    bool m_AudioPending = false;  // opened once the first frame is shown
    FontAtlas m_Font;
    std::unique_ptr<GlUiPainter> m_Ui;
    std::unique_ptr<SceneSurface> m_SceneSurface;  // the browser's canvas for the scene, where it has one
    bool m_MouseDown = false;
    bool m_TextInput = false;
    bool m_VideoInit = false;
    bool m_PadsInit = false;
    std::vector<SDL_GameController*> m_Pads;
    bool m_Vsync = false;
    bool m_Fullscreen = false;
    bool m_Quit = false;
    bool m_AttachedToEngine = false;
    int m_Width = 0, m_Height = 0;
    Uint64 m_LastCounter = 0;
    Uint64 m_FrameStart = 0;
};

}  // namespace platform
