// Attaches the kit to the SDL2 + OpenGL back end in a temporary program
// folder for the lifetime of the object (pixel tests and benchmarks). The
// display-less SDL driver "offscreen" is used unless SDL_VIDEODRIVER names
// another.
#pragma once

#include <cstdint>

#include "kit/types.h"
#include "support/temp_folder.h"

class GlKit {
public:
    GlKit();
    ~GlKit();
    GlKit(const GlKit&) = delete;
    GlKit& operator=(const GlKit&) = delete;

    // False when the back end could not open (no GL 3.3 context).
    bool IsOpen() const;
    TempFolder& Folder() { return folder_; }
    // The off-screen target as it stands (0xAARRGGBB, rows top down).
    KitImage ReadFrame() const;

private:
    TempFolder folder_;
};

// The pixel at (x, y) of a frame, 0 outside it.
uint32_t PixelAt(const KitImage& image, int x, int y);
