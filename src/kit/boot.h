// Process entry, boot options and the frame pump.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/types.h"

class AudioBackend;
class VideoBackend;

// What the game hands to the kit's process entry.
struct KitGameHooks {
    void (*setBootOptions)() = nullptr;  // called before the window exists
    void (*gameMain)() = nullptr;        // called once after the window exists
    // Source of texture and surface pixels (see SetImageLoader).
    const char* (*loadImage)(KitImage& image, const char* archive, const char* entry,
                             KitProgressCallback callback) = nullptr;
};

// The back ends chosen at start; the kit owns them from KitMain on. The
// special members live in boot.cpp, where the back-end classes are known,
// so any file may hold one.
struct KitBackends {
    KitBackends();
    KitBackends(KitBackends&&) noexcept;
    KitBackends& operator=(KitBackends&&) noexcept;
    ~KitBackends();

    std::unique_ptr<VideoBackend> video;
    std::unique_ptr<AudioBackend> audio;  // none: there is no audio device
};

// Process entry: makes programFolder the current directory, calls
// setBootOptions, refuses a second instance ("2重起動は出来ません"),
// opens the window and device, calls gameMain once and releases every kit
// object left at shut-down. Returns the process exit code.
int KitMain(const std::string& programFolder, KitBackends backends, const KitGameHooks& hooks);

// Runs the kit without a process entry or instance guard: the back ends
// are opened and the program folder made current, and KitDetach releases
// every object and closes them. For tests and tools that call game routines
// directly.
void KitAttach(const std::string& programFolder, KitBackends backends);
void KitDetach();

// Boot options (valid inside setBootOptions; later calls are kept but the
// window is already made).
void SetApplicationName(const char* name);  // window title and instance lock name
void SetScreenSize(int width, int height);
void SetFrameRate(int framesPerSecond);
void SetWindowMode(int windowed);  // 1 = start windowed
void SetShowCursor(int show);
void SetTitleInfoDisplay(int show);  // frame rate in the title
void SetInitFlags(uint32_t flags);   // modules to start (informational)
void SetBootLogDisplay(int show);

// Message handlers: KIT_MESSAGE_KEYDOWN calls the handler with the key's
// virtual-key code for every key-down, auto-repeats included.
constexpr uint32_t KIT_MESSAGE_KEYDOWN = 256;
using KitMessageHandler = void (*)(uint32_t keyCode, uint32_t param);
void AddMessageHandler(uint32_t message, KitMessageHandler handler);

// Handles window events, calls the message handlers, paces the loop to the
// frame rate. Returns 0 once the window has been closed or RequestExit was
// called, non-zero otherwise.
int FramePump();
void RequestExit();

// The program's folder as a host path (no trailing separator).
const char* GetApplicationDirectory();

void ToggleScreenMode();
void SetPrefer32BitDisplay();
void SetPrefer32BitTextures();

// Frames presented during the last whole second.
int GetFps();

// Number of frames the pump has let run since KitMain started (0 during the
// first frame). Used by recorders to stamp what they record.
int KitFrameNumber();
