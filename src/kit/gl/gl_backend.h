// The SDL2 + OpenGL 3.3 back ends of the game's executable.
#pragma once

#include "kit/backend.h"
#include "kit/entry.h"

// The window, GL device, input and text back end; the kit opens it in
// KitMain (or KitAttach).
KitBackends CreateGlBackends();
