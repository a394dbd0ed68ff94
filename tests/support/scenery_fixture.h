// Pictures for the stage backgrounds: every image of gf\3dbg.dat that the
// backgrounds name, made here so that the backgrounds can be drawn and
// looked at without any game data. Each picture is plain enough to tell
// apart on a screenshot (forest checker, tiled pool, sky gradients, a sun
// disc, a lens-flare sheet, tunnel panels, a seal of rings) and st03_land
// is a height map of round hills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/types.h"
#include "support/temp_folder.h"

// One fixture picture: its entry name and pixels (0xAARRGGBB).
struct SceneryPicture {
    std::string entry;
    KitImage image;
};

// Every picture of gf\3dbg.dat, in archive order.
std::vector<SceneryPicture> SceneryPictures();
// The archive of those pictures, raw 32-bit entries.
std::vector<uint8_t> SceneryArchive();
// gf\enemy.dat with the one sheet a background loads, "harvo2".
std::vector<uint8_t> SceneryEnemyArchive();
// gf\ufo.x: a text model of a saucer whose material names the image
// "ufo_hull" of gf\3dbg.dat; `scale` sizes it (1: a rim of radius 300).
std::string SceneryUfoModel(double scale = 1);
// Writes gf\3dbg.dat, gf\enemy.dat and gf\ufo.x into the program folder.
void WriteSceneryFixture(const TempFolder& folder);
