// Pictures and models for the ending cinematic, made here so that it can be
// played and looked at without any game data: the backgrounds' pictures of
// gf\3dbg.dat with the sword strip and the daybreak sky added, the nine
// pictures of gf\ending.dat (each a frame, a diagonal and a band of its own
// colour over a faint ground), gf\system.dat with "cutin00" and the fade picture "black" (a
// black cell and a white one), and the two saucer models gf\ufo2.x and
// gf\ufo3.x.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

// The entries of gf\ending.dat, in archive order.
const std::vector<std::string>& EndingPictureNames();

// Writes the scenery fixture and the ending's files into the program
// folder; the ending's pictures are `pictureSize` pixels square (512 as the
// game draws them; smaller where only the calls are looked at).
void WriteEndingFixture(const TempFolder& folder, int32_t pictureSize = 64);
