// The kit's process entry: the hooks the game hands to it, the back ends
// and KitMain, and KitAttach for programs that call game routines directly.
// Only the program's entry (src/main.cpp), the tests' support code, the
// benchmarks and the kit itself include this header; game code never does.
#pragma once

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
