#include "support/scenery_hash.h"

#include "scenery/stage1_scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "stage/game_state.h"
#include "support/state_hash.h"

// Each block's numbers are hashed below; its handles are not (their ids
// differ between runs). Size and field count, handles included.
static_assert(IsHashedWhole<Stage1SceneryData, 44, 11>());
static_assert(IsHashedWhole<Stage2SceneryData, 32, 8>());
static_assert(IsHashedWhole<Stage3SceneryData, 56, 14>());

namespace {

void HashStage1(StateHasher& h)
{
    const Stage1SceneryData& s = Stage1Scenery;
    h.Add(s.scroll);
    h.Add(s.phase1);
    h.Add(s.amplitude);
    h.Add(s.phase2);
    h.Add(s.yawStep);
    h.Add(s.pitchBase);
}

void HashStage2(StateHasher& h)
{
    const Stage2SceneryData& s = Stage2Scenery;
    h.Add(s.scroll);
    h.Add(s.pitchPhase);
    h.Add(s.cameraHeight);
    h.Add(s.cameraStep);
    h.Add(s.cameraTarget);
}

void HashStage3(StateHasher& h)
{
    const Stage3SceneryData& s = Stage3Scenery;
    h.Add(s.mode);
    h.Add(s.scroll);
    h.Add(s.radius);
    h.Add(s.azimuth);
    h.Add(s.elevation);
    h.Add(s.radiusStep);
    h.Add(s.azimuthStep);
    h.Add(s.elevationStep);
    h.Add(s.radiusTarget);
    h.Add(s.elevationTarget);
}

}  // namespace

uint64_t HashStageScenery()
{
    StateHasher h;
    switch (StageIndex) {
        case 0: HashStage1(h); break;
        case 1: HashStage2(h); break;
        case 2: HashStage3(h); break;
        default: break;
    }
    return h.Value();
}
