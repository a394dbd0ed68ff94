#include "support/gl_kit.h"

#include <cstdlib>

#include "kit/backend.h"
#include "kit/context.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/gl_internal.h"

GlKit::GlKit()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KitAttach(folder_.Path(), CreateGlBackends());
}

GlKit::~GlKit()
{
    KitDetach();
}

bool GlKit::IsOpen() const
{
    return GlIsOpen();
}

KitImage GlKit::ReadFrame() const
{
    KitImage image;
    if (Kit().video) Kit().video->ReadFrame(image);
    return image;
}

uint32_t PixelAt(const KitImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}
