// The audio back end of the game's executable: SDL2_mixer on one SDL2
// audio device. Each sound buffer holds its sample converted to the
// device's format and has a mixer channel of its own; music is the mixer's
// Ogg Vorbis stream, decoded by the mixer on the audio thread.
#pragma once

#include <memory>

#include "kit/audio_backend.h"

std::unique_ptr<AudioBackend> CreateSdlAudioBackend();
