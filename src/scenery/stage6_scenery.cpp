#include "scenery/stage6_scenery.h"

Stage6SceneryData Stage6Scenery;
