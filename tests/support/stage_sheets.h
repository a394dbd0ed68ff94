// Generated sheets for whole stage frames on the gl back end (the stage
// draw's picture test and its benchmark): the stage-1 archives with
// pictures painted where the game takes its cells (the heroine's poses,
// the HUD's gauges, digits, labels and dial strips, the marker and shield,
// glows for shots, beams, effects and particles), and a busy stage world
// to draw with them.
#pragma once

#include <cstdint>

#include "support/temp_folder.h"

// gf\player.dat (the heroine, the beam rifle and the sword), gf\system.dat
// (System, effect, perticle, cutin00, cutin01, black) and gf\enemy.dat
// (tamo, enemy01), as 32-bit raw LAG entries, and the backgrounds' pictures
// of gf\3dbg.dat (the scenery fixture's).
void WriteStageSheets(const TempFolder& folder);

// How much of each pool the busy world fills.
struct BusyStageSize {
    int32_t shots;
    int32_t heavyShots;
    int32_t particles;
    int32_t effects;
    int32_t beams;
    int32_t enemies;
    int32_t popups;
};

// Every pool full, as the benchmark draws it.
constexpr BusyStageSize FULL_STAGE = {400, 400, 500, 300, 50, 200, 30};

// Fills the pools from empty after StageInit of stage 1 (the heroine weapons: beam
// rifle and sword, set before): objects of every pool spread over the
// field by a local generator (the game's generator is not touched), the
// rival with her gauge, a combo, the hyper dial with two stocks and the
// lock-on on the rival. The sprite tables become the tests' own set.
void FillBusyStage(const BusyStageSize& size);
