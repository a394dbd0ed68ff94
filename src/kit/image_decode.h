// PNG and JPEG decoding of the images that model files name. Internal to
// the kit.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/types.h"

// Decodes a PNG or JPEG file (told apart by its signature) into a 32-bit
// picture. False for anything else, a damaged file or a picture over
// 8192 pixels a side.
bool KitDecodeImageFile(const std::vector<uint8_t>& data, KitImage& image);
