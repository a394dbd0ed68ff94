#include "scenery/stage2_scenery.h"

Stage2SceneryData Stage2Scenery;
