// Cameras, lights, fog and models.
#pragma once

#include "kit/types.h"

void AddRef(KitCamera camera);
void Release(KitCamera camera);
void AddRef(KitModel model);
void Release(KitModel model);
