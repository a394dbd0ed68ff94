// The stage-6 background: the tunnel. It also owns the stage-6 rival's
// second sprite sheet, which the shot, beam and effect draws read.
#pragma once

#include "kit/kit.h"

struct Stage6SceneryData {
    KitTexture Harvo2Sheet;  // none outside stage 6
};

extern Stage6SceneryData Stage6Scenery;
