// The window, the frame pump's events and pacing, input and the present.
#include "kit/gl/gl_video.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "kit/gl/gl_backend.h"
#include "kit/gl/gl_keys.h"
#include "kit/gl/sdl_audio.h"
#include "kit/log.h"

namespace {

// Runs the SDL2 window, its GL context, input and frame timing for the back end. Open builds up
// from the video subsystem through window, context and renderer to fonts and scene, and Close is
// both the normal way down and the way out of a failed Open. SDL events reach HandleEvent from
// PumpEvents and from the wait in PaceFrame; it sets flags and queues key-downs that the next
// PumpEvents hands over. Drawing calls are passed to the renderer, several of them after making
// the context current. This pointer is set at the end of a successful Open, and the free Gl
// functions below work through it or fall back to an empty result.
GlVideo* OpenVideo = nullptr;

// Axis values of SDL (-32768..32767) on the kit's scale of about ±65535.
int32_t ScaleAxis(int16_t value)
{
    // 32767 becomes 65535 through the added 1, and -32768 becomes -65536, which the clamp brings
    // to -65535. Zero stays zero, so a centred stick reads as centred.
    int32_t scaled = value * 2 + (value > 0 ? 1 : 0);
    return std::clamp(scaled, -65535, 65535);
}

// A null driver name counts as having a display, so ShowMessageBox then still tries to show its
// box.
bool DisplayLess(const char* driver)
{
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

}  // namespace

KitBackends CreateGlBackends()
{
    KitBackends backends;
    backends.video = std::make_unique<GlVideo>();
    backends.audio = CreateSdlAudioBackend();
    return backends;
}

GlVideo* GetGlVideo()
{
    return OpenVideo;
}

GlVideo::~GlVideo()
{
    Close();
}

bool GlVideo::Open(const KitBootOptions& options)
{
    // Opening again first takes down whatever an earlier Open left behind.
    Close();
    options_ = options;
    // Each dimension falls back by itself: 800 by 0 opens as 800 by 480.
    int width = options.screenWidth > 0 ? options.screenWidth : 640;
    int height = options.screenHeight > 0 ? options.screenHeight : 480;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        KitLog("gl: SDL video: %s", SDL_GetError());
        return false;
    }
    // Set as soon as the subsystem runs, so that Close gives it back even when a later step of
    // Open fails.
    videoStarted_ = true;
    // No joystick subsystem is no reason to refuse to run.
    joystickStarted_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;

    // On a desktop this is the X11 or Wayland driver's context; SDL's
    // display-less "offscreen" driver makes its context through EGL (Mesa's
    // llvmpipe offers 3.3 core and above), which the pixel tests use.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame has its own depth buffer in the off-screen target.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // With high DPI allowed the drawable can have more pixels than the window's size says, which
    // is why presenting asks SDL for the drawable size.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    fullScreen_ = !options.windowed;
    if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.applicationName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        KitLog("gl: window: %s", SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        KitLog("gl: OpenGL 3.3 core context: %s", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Not every driver can turn vsync off; the pump paces by the clock.
    SDL_GL_SetSwapInterval(0);
    renderer_ = std::make_shared<GlRenderer>();
    // The renderer works at the requested screen size; the size of the drawable is given to it
    // separately at each present.
    if (!renderer_->Open(width, height, GlNextRenderPath())) {
        Close();
        return false;
    }
    fonts_ = std::make_shared<GlFontLibrary>();
    scene_ = CreateGlScene();
    SDL_ShowCursor(options.showCursor ? SDL_ENABLE : SDL_DISABLE);

    MapKeys();
    uint32_t windowFlags = SDL_GetWindowFlags(window_);
    // Both flags start equal, so a window that opens without the focus is not inactive until it
    // has gained the focus and lost it again.
    hasFocus_ = hadFocus_ = (windowFlags & SDL_WINDOW_INPUT_FOCUS) != 0;
    minimized_ = (windowFlags & SDL_WINDOW_MINIMIZED) != 0;
    closed_ = false;
    queuedKeyDowns_.clear();
    if (joystickStarted_ && SDL_NumJoysticks() > 0) OpenJoystick(0);

    // The clocks start after the slow setup, so the first frame gets a full period and is not
    // taken for an overrun.
    base_ = fpsStart_ = Clock::now();
    framesSinceBase_ = 0;
    fpsSecond_ = 0;
    fpsCount_ = fpsLast_ = 0;
    // Done only once everything above has succeeded, so the free functions never reach a
    // half-opened back end.
    OpenVideo = this;
    // Show the cleared target at once rather than whatever the window holds.
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    renderer_->PresentTo(drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(window_);
    return true;
}

// Takes things down in order of dependence: what uses the context, then the context, the window
// and last the subsystems. Each step tests its own member, so this works after a partial Open and
// may be called twice.
void GlVideo::Close()
{
    // The 3D renderer frees its GL objects while the context is current.
    if (scene_ && context_) MakeCurrent();
    scene_.reset();
    // Another instance may have opened since; its pointer must survive this one's Close.
    if (OpenVideo == this) OpenVideo = nullptr;
    CloseJoystick();
    if (renderer_) {
        if (context_) MakeCurrent();
        // CreateFont hands the shared renderer on, so other owners may keep the object alive.
        // Closing it explicitly frees its GL side while the context still exists; the reset only
        // drops this reference.
        renderer_->Close();
        renderer_.reset();
    }
    fonts_.reset();
    GlEndFontSearch();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (joystickStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystickStarted_ = false;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    // SDL as a whole ends only when no subsystem is left, so audio that is still open keeps
    // running.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The runtime directory is taken only when the variable is set, not empty and names an existing
// directory. The path is returned as it stands, without an added slash.
std::string GlVideo::LockFolder()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return runtime;
    return "/tmp";
}

// The keys as the current keyboard layout labels them.
void GlVideo::MapKeys()
{
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        SDL_Scancode code = static_cast<SDL_Scancode>(scancode);
        // Zero marks a key without a virtual key; HandleEvent and ReadKeys skip such entries. One
        // byte per entry keeps each value a valid index into the 256 flags of ReadKeys.
        virtualKeys_[scancode] = static_cast<uint8_t>(GlVirtualKeyOfKey(code, SDL_GetKeyFromScancode(code)));
    }
}

void GlVideo::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            if (!window_ || event.window.windowID != SDL_GetWindowID(window_)) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                // hadFocus_ is only ever raised here and not lowered on a loss, which is what lets
                // Inactive tell a lost focus from one never held.
                case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus_ = hadFocus_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: hasFocus_ = false; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            // Auto-repeats are key-downs too.
            SDL_Scancode scancode = event.key.keysym.scancode;
            if (scancode >= 0 && scancode < SDL_NUM_SCANCODES && virtualKeys_[scancode]) {
                queuedKeyDowns_.push_back(virtualKeys_[scancode]);
            }
            break;
        }
        case SDL_KEYMAPCHANGED: MapKeys(); break;
        case SDL_JOYDEVICEADDED:
            // For an added device "which" is a device index, as SDL_JoystickOpen wants it; for a
            // removed one it is an instance id, hence the different comparison below.
            if (!joystick_) OpenJoystick(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (joystick_ && SDL_JoystickInstanceID(joystick_) == event.jdevice.which) CloseJoystick();
            break;
        default: break;
    }
}

// Appends the key-downs in the order they came, including those queued while PaceFrame waited.
// False means there is no window or it was closed; closed_ then stays set until the next Open, and
// pending keys are dropped.
bool GlVideo::PumpEvents(std::vector<uint32_t>& keyDowns)
{
    if (!window_) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (closed_) {
        queuedKeyDowns_.clear();
        return false;
    }
    keyDowns.insert(keyDowns.end(), queuedKeyDowns_.begin(), queuedKeyDowns_.end());
    queuedKeyDowns_.clear();
    return true;
}

// Sleeps to the next frame's deadline; a frame that overran resets the
// deadlines instead of catching up, so no frame is ever skipped. While the
// window is inactive it waits for events, then starts the deadlines anew.
void GlVideo::PaceFrame()
{
    if (!window_) return;
    int rate = options_.frameRate > 0 ? options_.frameRate : 60;
    framesSinceBase_ += 1;
    // Each deadline is computed from the base rather than from the previous one, so rounding does
    // not add up. At 60 frames a second frame 1 is due at 16,666,667 ns and frame 3 at exactly
    // 50,000,000 ns.
    auto offset = std::chrono::nanoseconds(static_cast<int64_t>(std::llround(framesSinceBase_ * 1e9 / rate)));
    Clock::time_point deadline = base_ + offset;
    Clock::time_point now = Clock::now();
    if (now < deadline) {
        std::this_thread::sleep_until(deadline);
    } else {
        base_ = now;
        framesSinceBase_ = 0;
    }
    if (Inactive()) {
        // This holds up the caller until the window is active again or closed. The timeout makes
        // the conditions be tested at least about every 100 ms.
        while (!closed_ && Inactive()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
        }
        // The time spent waiting must not count as an overrun of the next frame.
        base_ = Clock::now();
        framesSinceBase_ = 0;
    }
}

// Reads SDL's own key state, which is refreshed as events are pumped. Where several scancodes
// share a virtual key, one held key is enough to set its flag.
void GlVideo::ReadKeys(bool down[256])
{
    std::fill(down, down + 256, false);
    int count = 0;
    const uint8_t* state = SDL_GetKeyboardState(&count);
    if (!state) return;
    count = std::min(count, static_cast<int>(SDL_NUM_SCANCODES));
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode] && virtualKeys_[scancode]) down[virtualKeys_[scancode]] = true;
    }
}

void GlVideo::OpenJoystick(int deviceIndex)
{
    if (!joystickStarted_ || joystick_) return;
    joystick_ = SDL_JoystickOpen(deviceIndex);
}

void GlVideo::CloseJoystick()
{
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

// Only index 0 exists. An unplugged stick is noticed here even before its removal event is
// handled, and is closed so that a newly added one can take its place.
bool GlVideo::ReadJoystick(int index, KitJoystickState& state)
{
    if (index != 0 || !joystick_) return false;
    if (!SDL_JoystickGetAttached(joystick_)) {
        CloseJoystick();
        return false;
    }
    state = KitJoystickState{};
    if (SDL_JoystickNumAxes(joystick_) > 0) state.x = ScaleAxis(SDL_JoystickGetAxis(joystick_, 0));
    if (SDL_JoystickNumAxes(joystick_) > 1) state.y = ScaleAxis(SDL_JoystickGetAxis(joystick_, 1));
    int buttons = std::min(SDL_JoystickNumButtons(joystick_), KIT_JOYSTICK_BUTTONS);
    for (int i = 0; i < buttons; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
    return true;
}

void GlVideo::ToggleScreenMode()
{
    if (!window_) return;
    bool want = !fullScreen_;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        KitLog("gl: screen mode: %s", SDL_GetError());
        return;
    }
    // Changed only after SDL has agreed, so a failed switch leaves the flag true to the window.
    fullScreen_ = want;
}

// Also works before Open: the driver is then read from the environment and the box has no parent
// window.
void GlVideo::ShowMessageBox(const std::string& text, const std::string& caption, KitMessageBoxKind kind)
{
    fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    const char* driver = videoStarted_ ? SDL_GetCurrentVideoDriver() : getenv("SDL_VIDEODRIVER");
    // Nobody could answer a box without a display; stderr has it.
    if (DisplayLess(driver)) return;
    uint32_t flags = kind == KIT_MESSAGE_BOX_ERROR ? SDL_MESSAGEBOX_ERROR : 0;  // 0: no icon
    SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), window_);
}

// On the first present of a new second the finished count becomes the published rate. After 60
// presents in second 4, a present in second 5 publishes 60, but if the next one comes in second 7
// it publishes 0, because second 6 had none.
void GlVideo::CountPresent()
{
    int64_t second = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - fpsStart_).count();
    if (second != fpsSecond_) {
        fpsLast_ = second == fpsSecond_ + 1 ? fpsCount_ : 0;
        fpsSecond_ = second;
        fpsCount_ = 0;
        if (options_.titleInfo && window_) {
            char title[512];
            snprintf(title, sizeof title, "%s FPS %d", options_.applicationName.c_str(), fpsLast_);
            SDL_SetWindowTitle(window_, title);
        }
    }
    fpsCount_ += 1;
}

int GlVideo::GetFps()
{
    // Works without changing the counters, so it is right even when presents have stopped. With
    // the last present in second 4, a call in second 5 returns that second's count and a call in
    // second 6 returns 0.
    int64_t second = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - fpsStart_).count();
    if (second == fpsSecond_) return fpsLast_;
    // The last whole second is the one being counted, or none was presented.
    return second == fpsSecond_ + 1 ? fpsCount_ : 0;
}

std::unique_ptr<BackendTexture> GlVideo::CreateTexture(int width, int height)
{
    if (!renderer_) return nullptr;
    MakeCurrent();
    return renderer_->CreateTexture(width, height);
}

std::unique_ptr<BackendFont> GlVideo::CreateFont(const std::string& face, int height, bool italic, bool bold)
{
    if (!renderer_) return nullptr;
    return GlCreateFont(renderer_, fonts_, face, height, italic, bold);
}

bool GlVideo::BeginScene()
{
    if (!renderer_ || !renderer_->IsOpen()) return false;
    MakeCurrent();
    return true;
}

void GlVideo::EndScene()
{
    if (renderer_) renderer_->Flush();
}

void GlVideo::Present()
{
    if (!renderer_ || !window_) return;
    MakeCurrent();
    int width = 0;
    int height = 0;
    // Asked at every present, since toggling full screen changes it.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    renderer_->PresentTo(width, height);
    SDL_GL_SwapWindow(window_);
    CountPresent();
}

void GlVideo::Submit(const KitDrawRecord& record)
{
    if (renderer_) renderer_->Submit(record);
}

void GlVideo::CopyFromBackBuffer(BackendTexture* texture, int x, int y, const KitRect& src)
{
    if (renderer_) renderer_->CopyToTexture(texture, x, y, src);
}

void GlVideo::ReadFrame(KitImage& image)
{
    if (renderer_) {
        MakeCurrent();
        renderer_->ReadTarget(image);
    } else {
        // The caller's image is emptied rather than left with old pixels.
        image = KitImage{};
    }
}

void GlVideo::MakeCurrent()
{
    if (window_ && context_ && SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

bool GlIsOpen()
{
    return OpenVideo && OpenVideo->Renderer() && OpenVideo->Renderer()->IsOpen();
}

void GlMakeCurrent()
{
    if (OpenVideo) OpenVideo->MakeCurrent();
}

const GlTarget& GlGetTarget()
{
    // Static, so the returned reference stays valid after the call.
    static const GlTarget none;
    return GlIsOpen() ? OpenVideo->Renderer()->Target() : none;
}

void GlBindTarget()
{
    if (GlIsOpen()) OpenVideo->Renderer()->BindTarget();
}

void GlFlush2D()
{
    if (GlIsOpen()) OpenVideo->Renderer()->FlushForOtherDraw();
}

const GlStats& GlGetStats()
{
    static GlStats none;
    return GlIsOpen() ? OpenVideo->Renderer()->Stats() : none;
}

void GlResetStats()
{
    if (GlIsOpen()) OpenVideo->Renderer()->Stats() = GlStats{};
}
