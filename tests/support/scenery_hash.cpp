/*
 * Reduces the numeric state of one stage's background to a single hash, so that two runs can be
 * compared. HashStageScenery picks a helper by StageIndex, and the helper adds its block's numbers
 * to a StateHasher one by one. The helpers read the global blocks and change nothing. The
 * compile-time checks tie these field lists to the structs: when a struct changes size or field
 * count the build stops, and both the helper and the check need a look.
 */
#include "support/scenery_hash.h"

#include "scenery/stage1_scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "scripts/ending.h"
#include "stage/game_state.h"
#include "support/state_hash.h"

// Each block's numbers are hashed below; its handles are not (their ids
// differ between runs). Size and field count, handles included.
static_assert(IsHashedWhole<Stage1SceneryData, 44, 11>());
static_assert(IsHashedWhole<Stage2SceneryData, 32, 8>());
static_assert(IsHashedWhole<Stage3SceneryData, 56, 14>());
static_assert(IsHashedWhole<Stage4SceneryData, 28, 7>());
static_assert(IsHashedWhole<Stage5SceneryData, 56, 14>());
static_assert(IsHashedWhole<Stage6SceneryData, 36, 9>());
// Checked apart from its block because HashStage7 adds each star's three coordinates itself.
static_assert(IsHashedWhole<Stage7Star, 12, 3>());
static_assert(IsHashedWhole<Stage7SceneryData, 2512, 228>());

namespace {

void HashStage1(StateHasher& h)
{
    // Six of the block's eleven fields are added; the other five are left out as handles.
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
    // Ten of the fourteen fields are added. Steps and targets are among them, so runs with the
    // same camera position but a different movement ahead can still be told apart.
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

void HashStage4(StateHasher& h)
{
    const Stage4SceneryData& s = Stage4Scenery;
    h.Add(s.scrollLower);
    h.Add(s.scrollUpper);
    h.Add(s.pitchPhase);
    h.Add(s.roll);
    h.Add(s.rollTarget);
}

void HashStage5(StateHasher& h)
{
    const Stage5SceneryData& s = Stage5Scenery;
    h.Add(s.scrollLower);
    h.Add(s.scrollUpper);
    h.Add(s.orbitAngle);
    h.Add(s.turnSpeed);
    h.Add(s.radius);
    h.Add(s.height);
    h.Add(s.swayPhase);
    h.Add(s.swayAmplitude);
    h.Add(s.lookAtHeight);
    h.Add(s.cloudOffset);
    h.Add(s.phase);
}

void HashStage6(StateHasher& h)
{
    const Stage6SceneryData& s = Stage6Scenery;
    h.Add(s.speed);
    h.Add(s.scroll);
    h.Add(s.swayPhase);
    h.Add(s.yaw);
    h.Add(s.yawTarget);
    h.Add(s.swayOn);
}

void HashStage7(StateHasher& h)
{
    const Stage7SceneryData& s = Stage7Scenery;
    h.Add(s.state);
    h.Add(s.ringAngle);
    h.Add(s.cameraTarget);
    h.Add(s.cameraHeight);
    h.Add(s.corridorScroll);
    h.Add(s.corridorYaw);
    h.Add(s.yawPhase);
    h.Add(s.pitchPhase);
    h.Add(s.rotationMode);
    h.Add(s.eyeZ);
    h.Add(s.orbitAngle);
    h.Add(s.orbitStep);
    h.Add(s.eyeY);
    h.Add(s.cloudOffset);
    h.Add(s.ufoDistance);
    h.Add(s.swordY);
    h.Add(s.counter);
    for (const Stage7Star& star : s.stars) {
        h.Add(star.x);
        h.Add(star.y);
        h.Add(star.z);
    }
    // The sword's scroll lives outside the block.
    h.Add(SwordScroll);
}

}  // namespace

uint64_t HashStageScenery()
{
    StateHasher h;
    // StageIndex counts from 0, so index 2 hashes stage 3's block. An index outside 0 to 6 adds
    // nothing and yields the value of an empty hasher, the same for each such index.
    switch (StageIndex) {
        case 0: HashStage1(h); break;
        case 1: HashStage2(h); break;
        case 2: HashStage3(h); break;
        case 3: HashStage4(h); break;
        case 4: HashStage5(h); break;
        case 5: HashStage6(h); break;
        case 6: HashStage7(h); break;
        default: break;
    }
    return h.Value();
}
