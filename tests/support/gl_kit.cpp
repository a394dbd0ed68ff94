#include "support/gl_kit.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "kit/backend.h"
#include "kit/context.h"
#include "kit/entry.h"
#include "kit/gl/gl_backend.h"
#include "kit/gl/gl_internal.h"

namespace {

// Mesa unloads its DRI driver when the display closes, and the leak checker
// of the sanitizer build then sees the driver's own allocations with no
// module to name them by. Pinning the loaded drivers keeps them mapped to
// the end of the process.
void PinGraphicsDrivers()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && strstr(info->dlpi_name, "/dri/")) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

GlKit::GlKit()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KitAttach(folder_.Path(), CreateGlBackends());
    PinGraphicsDrivers();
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
