// The kit's game-facing API. Game code includes this header and nothing of
// the platform.
#pragma once

#include "kit/audio.h"
#include "kit/boot.h"
#include "kit/collision.h"
#include "kit/files.h"
#include "kit/graphics.h"
#include "kit/input.h"
#include "kit/log.h"
#include "kit/random.h"
#include "kit/scene3d.h"
#include "kit/types.h"
