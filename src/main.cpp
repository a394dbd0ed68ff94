// Process entry of the game executable: the kit on its SDL2 + OpenGL back
// end, in the folder that holds the executable.
#include "shell/main.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "kit/entry.h"
#include "kit/gl/gl_backend.h"

int main(int, char** argv)
{
    std::string folder = ".";
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) folder = path.substr(0, slash);
    KitGameHooks hooks;
    hooks.setBootOptions = SetBootOptions;
    hooks.gameMain = GameMain;
    hooks.loadImage = LoadKitImage;
    KitBackends backends = CreateGlBackends();
    return KitMain(folder, std::move(backends), hooks);
}
