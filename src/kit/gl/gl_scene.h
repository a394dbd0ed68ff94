// The gl back end's 3D renderer: models into the off-screen target, in call
// order with the 2D batches. Internal to src/kit/gl.
#pragma once

#include <memory>

#include "kit/scene_backend.h"

// The renderer the gl video back end hands out as its Scene(); create it
// once the GL context exists.
std::unique_ptr<SceneBackend> CreateGlScene();
