// The stage-2 background: the water dive. Its patterns, the stage script and
// the effect update read and write the block's numbers.
#pragma once

struct Stage2SceneryData {
    float cameraHeight;  // 0 is the water surface
    float cameraTarget;  // what cameraHeight approaches
};

extern Stage2SceneryData Stage2Scenery;
