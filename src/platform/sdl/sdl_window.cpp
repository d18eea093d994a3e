#include "platform/sdl/sdl_window.h"

#include "platform/headless/headless_loop.h"
#include "platform/runtime/fixed_step_clock.h"

#include <algorithm>
#include <vector>

#include <stb_image_write.h>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/input/gamepad_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/key_swipe.h"
#include "platform/input/screen.h"
#include "platform/io/application.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/ui/ui.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_audio.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_scene_layer.h"
#endif

namespace platform {

std::unique_ptr<WindowBackend> WindowBackend::Create() { return std::make_unique<SdlWindow>(); }

SdlWindow::SdlWindow() = default;

// Close clears the handles it releases, so closing explicitly beforehand releases nothing twice.
SdlWindow::~SdlWindow() { Close(); }

namespace {
// Finger ids fed to the input service: the mouse, the keys' and pads' swipes
// (KeySwipe::k_Finger), then real fingers.
constexpr int k_MouseFinger = 0;
// Touches get the ids 2 to 1001, see SDL_FINGERDOWN in HandleEvent.
constexpr int k_FirstTouchFinger = 2;
// If two sources shared an id, the release of one would end the drag of the other.
static_assert(KeySwipe::k_Finger != k_MouseFinger && KeySwipe::k_Finger < k_FirstTouchFinger);

// SDL reads these attributes when the context is created and keeps them afterwards, so each
// attempt sets all three again. On failure ctx is left null.
bool TryContext(SDL_Window* w, SDL_GLContext& ctx, int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    ctx = SDL_GL_CreateContext(w);
    return ctx != nullptr;
}
}  // namespace

bool SdlWindow::Open(const WindowConfig& config) {
    m_Config = config;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[window] Unable to start SDL video: ") + SDL_GetError());
        return false;
    }
    m_VideoInit = true;
    // Pads are a convenience: without the subsystem the game plays as before.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_PadsInit = true;
    else Log::Warning(std::string("[window] Game pads are not available: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
    // In the browser the scene has a canvas of its own under this one, which
    // then holds only the interface: transparent, and with no depth buffer
    // for the page to clear at full resolution every frame.
    auto layer = std::make_unique<web::SceneLayer>();
    if (layer->Open()) {
        m_SceneSurface = std::move(layer);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    }
#endif
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, config.width), std::max(1, config.height), flags);
    if (!m_Window) {
        Log::Error(std::string("[window] Unable to open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    m_Fullscreen = config.fullscreen;
    // Desktop GL 3.3 core first; GLES 3.0 where that is what the platform has.
    bool gles = false;
    if (!TryContext(m_Window, m_Context, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3)) {
        gles = TryContext(m_Window, m_Context, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
        if (!gles) {
            Log::Error(std::string("[window] Unable to create an OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError());
            Close();
            return false;
        }
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    SDL_StopTextInput();  // on until an input field takes focus
    m_Vsync = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!m_Vsync) SDL_GL_SetSwapInterval(0);

    m_Renderer = std::make_unique<GlRenderer>();
#ifdef __EMSCRIPTEN__
    // The renderer's objects belong to the scene's context, the interface's to the window's.
    if (m_SceneSurface) {
        auto& layer = static_cast<web::SceneLayer&>(*m_SceneSurface);
        layer.AdoptWindowContext();
        layer.MakeCurrent();
    }
#endif
    const bool rendererOk = m_Renderer->Init(gles);
    if (m_SceneSurface) {
        m_SceneSurface->BeginInterface();
        m_Renderer->SetSceneSurface(m_SceneSurface.get());
    }
    if (!rendererOk) {
        Close();
        return false;
    }
    // Text: the real font's metrics replace the headless ones, and the UI is drawn with it.
    m_Font.LoadOrExit(FontAtlas::SystemFontPath(false));
    m_Ui = std::make_unique<GlUiPainter>();
    if (!m_Ui->Init(gles, m_Font)) {
        Close();
        return false;
    }
    UiSystem::Get().SetTextMetrics(std::make_unique<FontTextMetrics>(m_Font));
    m_Renderer->SetUiPainter(m_Ui.get());
    m_SceneScale = config.renderScale > 0 ? RenderScale::Fixed(config.renderScale) : RenderScale();
    UpdateSize();
    m_Renderer->SetSceneScale(m_SceneScale.scale());
    RenderingSystem::Get().SetBackend(m_Renderer.get());
    m_AttachedToEngine = true;
    // The sound device opens after the first frame is shown: finding one can
    // take a tenth of a second, which the player would otherwise wait for in
    // front of an empty window.
    m_AudioPending = config.audio;
    m_LastCounter = SDL_GetPerformanceCounter();
    m_FrameStart = m_LastCounter;
    Log::Info(std::string("[window] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void SdlWindow::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    m_Width = std::max(1, w);
    m_Height = std::max(1, h);
    // On a screen of several pixels per point (a phone's 3x) the scene may
    // come down to one pixel a point before the frame rate gives way.
    int points = 0;
    SDL_GetWindowSize(m_Window, &points, nullptr);
    if (points > 0) m_SceneScale.SetFloor(static_cast<float>(points) / static_cast<float>(m_Width));
    if (m_Renderer) m_Renderer->SetViewportSize(m_Width, m_Height);
    if (Engine::Exists()) {
        RenderingSystem::Get().SetScreenSize(m_Width, m_Height);
        Screen::SetSize(m_Width, m_Height);
    }
}

// m_Fullscreen changes only when SDL accepts the switch, so the next toggle starts from the real
// state. The size is read again at once instead of waiting for the resize event.
void SdlWindow::SetFullscreen(bool on) {
    if (!m_Window) return;
    if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_Fullscreen = on;
    UpdateSize();
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
    Engine& engine = Engine::Get();
    switch (e.type) {
        case SDL_QUIT:
            m_Quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    // A resized canvas loses its picture even at the same size.
                    if (m_Ui) m_Ui->Invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (m_Ui) m_Ui->Invalidate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
#ifdef __EMSCRIPTEN__
                    Log::Info("[window] The page lost the focus.");
#endif
                    engine.PostApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.PostApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine.PostApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    engine.PostApplicationPause(false);
                    break;
#ifdef __EMSCRIPTEN__
                // The page's tab was left or came back: a phone player who
                // switches away finds the run paused, as after a lost focus.
                case SDL_WINDOWEVENT_HIDDEN:
                    Log::Info("[window] The page was hidden.");
                    engine.PostApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    Log::Info("[window] The page is shown again.");
                    engine.PostApplicationFocus(true);
                    if (m_Ui) m_Ui->Invalidate();  // the page may have dropped a hidden canvas's picture
                    break;
#endif
                default:
                    break;
            }
            break;
        case SDL_APP_TERMINATING:  // a phone's system ends the game
            m_Quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.PostApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.PostApplicationPause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode k = e.key.keysym.sym;
            if (down && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                if (!e.key.repeat) SetFullscreen(!m_Fullscreen);
                break;
            }
            KeyCode code = KeyCode::None;
            switch (k) {
                case SDLK_LEFT: code = KeyCode::LeftArrow; break;
                case SDLK_RIGHT: code = KeyCode::RightArrow; break;
                case SDLK_UP: code = KeyCode::UpArrow; break;
                case SDLK_DOWN: code = KeyCode::DownArrow; break;
                case SDLK_w: code = KeyCode::W; break;
                case SDLK_a: code = KeyCode::A; break;
                case SDLK_s: code = KeyCode::S; break;
                case SDLK_d: code = KeyCode::D; break;
                case SDLK_SPACE: code = KeyCode::Space; break;
                case SDLK_RETURN: case SDLK_KP_ENTER: code = KeyCode::Return; break;
                case SDLK_ESCAPE: code = KeyCode::Escape; break;
                case SDLK_BACKSPACE: code = KeyCode::Backspace; break;
                case SDLK_DELETE: code = KeyCode::Delete; break;
                case SDLK_TAB: code = KeyCode::Tab; break;
                case SDLK_HOME: code = KeyCode::Home; break;
                case SDLK_END: code = KeyCode::End; break;
                case SDLK_p: code = KeyCode::P; break;
                default: break;
            }
            if (code == KeyCode::None) break;
            InputSystem& input = InputSystem::Get();
            if (down && e.key.repeat) {
                // Held keys repeat for editing text, not for the game.
                if (code == KeyCode::Backspace || code == KeyCode::Delete) input.PushKeyDown(code);
                break;
            }
            if (down) input.PushKeyDown(code); else input.PushKeyUp(code);
            // On the desktop the arrows and WASD swipe like a finger (not while typing
            // into a field, nor while they move the focus of a menu).
            auto* ui = Engine::Get().FindSystem<UiSystem>();
            if (down && !m_TextInput && !(ui && ui->navigationActive())) {
                if (code == KeyCode::LeftArrow || code == KeyCode::A) KeySwipe({-1, 0});
                if (code == KeyCode::RightArrow || code == KeyCode::D) KeySwipe({1, 0});
                if (code == KeyCode::UpArrow || code == KeyCode::W) KeySwipe({0, 1});
                if (code == KeyCode::DownArrow || code == KeyCode::S) KeySwipe({0, -1});
            }
            break;
        }
        case SDL_TEXTINPUT:
            InputSystem::Get().PushText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events below carry those.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_MouseDown = true;
            InputSystem::Get().PushFingerDown(k_MouseFinger, ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_MouseDown) break;
            InputSystem::Get().PushFingerMove(k_MouseFinger, ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_MouseDown) break;
            m_MouseDown = false;
            InputSystem::Get().PushFingerUp(k_MouseFinger, ToScreen(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, y down.
            Vec2 p{e.tfinger.x * m_Width, (1.0f - e.tfinger.y) * m_Height};
            int id = k_FirstTouchFinger + static_cast<int>(static_cast<std::uint64_t>(e.tfinger.fingerId) % 1000);
            InputSystem& input = InputSystem::Get();
            if (e.type == SDL_FINGERDOWN) input.PushFingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) input.PushFingerMove(id, p);
            else input.PushFingerUp(id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandlePadEvent(e);
            break;
        default:
            break;
    }
}

namespace {
// Count stands for a button that is not used; HandlePadEvent drops it before it reaches the input
// service.
PadButton ToPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Count;  // paddles, touchpads: not played
    }
}

// As with the buttons, Count marks an axis to ignore.
PadAxis ToPadAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        default: return PadAxis::Count;
    }
}

// The instance id stays with a pad for as long as it is connected, while device indices shift as
// pads come and go. It is therefore the key used for the pad list and for GamepadInput.
SDL_JoystickID InstanceOf(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}
}  // namespace

// SDL also sends an added event for pads that were plugged in before the start, so they need no
// search of their own in Open. Button and axis events carry the instance id that OpenPad passed to
// Connect.
void SdlWindow::HandlePadEvent(const SDL_Event& e) {
    GamepadInput& pads = GamepadInput::Get();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);  // a device index
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);  // an instance id
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const PadButton b = ToPadButton(e.cbutton.button);
            if (b == PadButton::Count) break;
            if (e.type == SDL_CONTROLLERBUTTONDOWN) pads.PressButton(e.cbutton.which, b);
            else pads.ReleaseButton(e.cbutton.which, b);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const PadAxis a = ToPadAxis(e.caxis.axis);
            // Scales to about -1..1: 32767 gives 1 and 16384 gives 0.5, but -32768 gives -1.00003,
            // a touch beyond the range. The sign is SDL's, so a stick pushed down is positive
            // here.
            if (a != PadAxis::Count) pads.MoveAxis(e.caxis.which, a, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        }
        default:
            break;
    }
}

void SdlWindow::OpenPad(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are left out.
    if (!SDL_IsGameController(deviceIndex)) return;
    // SDL may announce a pad that is open already (present at the start and plugged in again).
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* open : m_Pads)
        if (InstanceOf(open) == instance) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("[window] Unable to open game pad ") + std::to_string(deviceIndex) + ": " +
                     SDL_GetError());
        return;
    }
    // The list owns the open handles; ClosePad closes them.
    m_Pads.push_back(pad);
    // SDL returns null for a pad without a name, which std::string must not be built from.
    const char* name = SDL_GameControllerName(pad);
    GamepadInput::Get().Connect(InstanceOf(pad), name ? name : "");
}

// Does nothing for an id that is not in the list, such as a pad that failed to open.
void SdlWindow::ClosePad(SDL_JoystickID instance) {
    for (auto it = m_Pads.begin(); it != m_Pads.end(); ++it) {
        if (InstanceOf(*it) != instance) continue;
        // During a late Close the engine may be gone already; the handle still has to be closed.
        if (Engine::Exists()) GamepadInput::Get().Disconnect(instance);
        SDL_GameControllerClose(*it);
        m_Pads.erase(it);
        // erase has made the iterator invalid, so the loop must not go on.
        return;
    }
}

// Converts window units with y down into drawable pixels with y up. In an 800 x 600 window with a
// 1600 x 1200 drawable, (100, 50) becomes (200, 1100).
Vec2 SdlWindow::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    // The limit of 1 avoids a division by zero for a window without area.
    float sx = static_cast<float>(m_Width) / std::max(ww, 1), sy = static_cast<float>(m_Height) / std::max(wh, 1);
    return {windowX * sx, (static_cast<float>(wh) - windowY) * sy};
}

// The qualified name is needed because inside the class KeySwipe means this method.
void SdlWindow::KeySwipe(Vec2 direction) { platform::KeySwipe::Push(InputSystem::Get(), direction); }

// Handles all waiting events, then matches text input to the focus. Returns false when the loop
// should end: no window, a quit event, or a quit requested through the engine.
bool SdlWindow::PumpEvents() {
    if (!m_Window) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Typing goes to a focused input field; phones show their keyboard for it.
    auto* ui = Engine::Get().FindSystem<UiSystem>();
    bool wantText = ui && ui->focusedField();
    // SDL is told only when the wish changes, not on every frame.
    if (wantText != m_TextInput) {
        if (wantText) SDL_StartTextInput(); else SDL_StopTextInput();
        m_TextInput = wantText;
#ifdef __EMSCRIPTEN__
        web::SetKeyboardWanted(wantText);
#endif
    }
    return !m_Quit && !Engine::Get().quitRequested();
}

float SdlWindow::FrameDelta() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - m_LastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_LastCounter = now;
    m_FrameStart = now;
    const int rate = Application::pacedFrameRate(m_Config.targetFrameRate);
    if (dt <= 0) dt = rate > 0 ? 1.0 / rate : 1.0 / 60;
    m_SceneScale.AddFrame(static_cast<float>(dt), rate);
    if (m_Renderer) m_Renderer->SetSceneScale(m_SceneScale.scale());
    return static_cast<float>(std::min(dt, 0.1));
}

void SdlWindow::Present() {
    if (!m_Window) return;
    SDL_GL_SwapWindow(m_Window);
    if (m_AudioPending) {
        m_AudioPending = false;
#ifdef __EMSCRIPTEN__
        if (Engine::Exists() && !web::OpenWorkletAudio(AudioSystem::Get())) m_Audio.Open(AudioSystem::Get());
#else
        if (Engine::Exists()) m_Audio.Open(AudioSystem::Get());
#endif
    }
#ifdef __EMSCRIPTEN__
    return;  // the browser shows the frame when the callback returns and paces the next one
#endif
    // Sleep out the rest of the frame at the rate the game (or --fps) asks
    // for: vsync alone would run at the display's rate, and without vsync we
    // would spin a core.
    const int rate = Application::pacedFrameRate(m_Config.targetFrameRate);
    if (rate > 0) {
        double target = 1.0 / rate;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_FrameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }
}

// Reads the frame that has been drawn but not yet swapped, so it belongs before Present: after a
// swap the back buffer's content is undefined.
bool SdlWindow::SaveScreenshot(const std::string& path) {
    if (!m_Window) {
        Log::Error("[window] Unable to save screenshot " + path + ": no window.");
        return false;
    }
    const int w = m_Width, h = m_Height;
    // The cast comes first so that the product is computed in size_t and cannot overflow an int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    // Makes GL write rows without padding, which the row length used below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down. The frame is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
        std::copy_n(&pixels[static_cast<std::size_t>(h - 1 - y) * row], row, &flipped[static_cast<std::size_t>(y) * row]);
        // Blending leaves arbitrary values in the alpha bytes, which would make parts of the
        // picture see-through. They sit at offsets 3, 7, 11 and so on in a row.
        for (std::size_t x = 3; x < row; x += 4) flipped[static_cast<std::size_t>(y) * row + x] = 255;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("[window] Unable to save screenshot " + path + ".");
        return false;
    }
    return true;
}

void SdlWindow::Close() {
    if (m_AttachedToEngine && Engine::Exists()) {
        if (auto* r = Engine::Get().FindSystem<RenderingSystem>())
            if (r->backend() == m_Renderer.get()) r->SetBackend(nullptr);
    }
    m_AttachedToEngine = false;
    m_Audio.Close();
    if (Engine::Exists())
        if (auto* ui = Engine::Get().FindSystem<UiSystem>()) ui->SetTextMetrics(nullptr);
    if (m_TextInput) SDL_StopTextInput();
    m_TextInput = false;
    if (m_Renderer) m_Renderer->SetUiPainter(nullptr);
    m_Ui.reset();
#ifdef __EMSCRIPTEN__
    if (m_SceneSurface) static_cast<web::SceneLayer&>(*m_SceneSurface).MakeCurrent();
#endif
    m_Renderer.reset();  // needs the context for its GL objects
    if (m_SceneSurface) m_SceneSurface->BeginInterface();
    m_SceneSurface.reset();
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    while (!m_Pads.empty()) ClosePad(InstanceOf(m_Pads.back()));
    if (m_PadsInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_PadsInit = false;
    if (m_VideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_VideoInit = false;
}

#ifndef __EMSCRIPTEN__  // the browser's loop is in platform/web/web_main_loop.cpp
int RunWindowed(Engine& engine, WindowBackend& window, const WindowRunOptions& options) {
    double elapsed = 0;
    bool shot = options.screenshotPath.empty();
    int result = 0;
    // The simulation steps at the fixed rate whatever the display does, so a
    // run plays the same on every machine; a displayed frame draws its last step.
    FixedStepClock clock;
    while (window.PumpEvents()) {
        float dt = 0;
        if (options.fixedStep) {
            dt = HeadlessLoop::PacedStep();
            engine.Tick(dt);
        } else {
            const int steps = clock.Advance(window.FrameDelta());
            for (int i = 0; i < steps; ++i) engine.Tick(clock.step(), i == steps - 1);
            dt = static_cast<float>(steps) * clock.step();
            if (steps == 0) {
                // Nothing to show yet (a display faster than the steps): wait instead of spinning.
                SDL_Delay(1);
                continue;
            }
        }
        elapsed += dt;
        if (!shot && elapsed >= options.screenshotAtSeconds) {
            shot = true;
            if (!window.SaveScreenshot(options.screenshotPath)) result = 1;
            if (options.quitAfterScreenshot) break;
        }
        window.Present();
        if (options.seconds >= 0 && elapsed >= options.seconds) break;
    }
    return result;
}
#endif

}  // namespace platform
