// The SDL2 window, frame pacing, keyboard and joystick of the gl back end,
// over the GL renderer of gl_renderer.h.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/gl/gl_renderer.h"
#include "kit/gl/gl_scene.h"
#include "kit/gl/gl_text.h"

class GlVideo : public VideoBackend {
public:
    GlVideo() = default;
    ~GlVideo() override;

    bool Open(const KitBootOptions& options) override;
    void Close() override;
    std::string LockFolder() override;
    bool PumpEvents(std::vector<uint32_t>& keyDowns) override;
    void PaceFrame() override;
    void ReadKeys(bool down[256]) override;
    bool ReadJoystick(int index, KitJoystickState& state) override;
    void ToggleScreenMode() override;
    void ShowMessageBox(const std::string& text, const std::string& caption, KitMessageBoxKind kind) override;
    int GetFps() override;
    std::unique_ptr<BackendTexture> CreateTexture(int width, int height) override;
    std::unique_ptr<BackendFont> CreateFont(const std::string& face, int height, bool italic, bool bold) override;
    bool BeginScene() override;
    void EndScene() override;
    void Present() override;
    void Submit(const KitDrawRecord& record) override;
    void CopyFromBackBuffer(BackendTexture* texture, int x, int y, const KitRect& src) override;
    void ReadFrame(KitImage& image) override;
    SceneBackend* Scene() override { return scene_.get(); }

    // Makes the window's GL context current when another one is.
    void MakeCurrent();
    GlRenderer* Renderer() { return renderer_.get(); }
    SDL_Window* Window() { return window_; }
    bool IsFullScreen() const { return fullScreen_; }

private:
    using Clock = std::chrono::steady_clock;

    void HandleEvent(const SDL_Event& event);
    // Minimised, or lost the focus it once had. A window that never had
    // the focus (a display-less driver) never counts as inactive.
    bool Inactive() const { return minimized_ || (hadFocus_ && !hasFocus_); }
    void OpenJoystick(int deviceIndex);
    void CloseJoystick();
    void MapKeys();
    // Frames-per-second bookkeeping at a present.
    void CountPresent();

    KitBootOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool joystickStarted_ = false;
    std::shared_ptr<GlRenderer> renderer_;
    std::shared_ptr<GlFontLibrary> fonts_;
    std::unique_ptr<SceneBackend> scene_;  // the 3D renderer (gl_scene.h)
    SDL_Joystick* joystick_ = nullptr;
    std::array<uint8_t, SDL_NUM_SCANCODES> virtualKeys_{};  // by scancode, for the current layout

    bool closed_ = false;
    bool hasFocus_ = false;
    bool hadFocus_ = false;
    bool minimized_ = false;
    bool fullScreen_ = false;
    std::vector<uint32_t> queuedKeyDowns_;

    // Pacing: deadline k is base_ + k frame periods.
    Clock::time_point base_;
    int64_t framesSinceBase_ = 0;

    // Presents counted per whole second since fpsStart_.
    Clock::time_point fpsStart_;
    int64_t fpsSecond_ = 0;
    int fpsCount_ = 0;
    int fpsLast_ = 0;
};

// The gl back end while it is open, or none.
GlVideo* GetGlVideo();
