#include "shell/replay.h"

ReplayBufferData ReplayBuffer;
