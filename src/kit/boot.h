// Boot options and the frame pump. The process entry (KitMain and the
// hooks the game hands to it) is in entry.h.
#pragma once

#include <cstdint>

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
