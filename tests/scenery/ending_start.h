// The ending's start as the stage-7 script makes it, for the ending's tests.
#pragma once

#include "rivals/actor_pool.h"
#include "scripts/conversations.h"
#include "scripts/ending.h"
#include "stage/game_state.h"
#include "stage/stage_scene.h"
#include "support/stage_start.h"

// Stage 7 started, then what the stage-7 script does once conversation 10
// is over.
inline void StartEnding()
{
    EnterStage(6, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageInit();
    Stage7SceneryData& s = Stage7Scenery;
    s.state = STAGE7_NIGHT_SKY;
    Actors[1].active = 1;
    Actors[2].active = 1;
    StartConversation(17);
    StagePhase = STAGE_PHASE_ENDING_TALK_3;
    CreateEndingScenery();
    s.state = ENDING_NIGHT;
    s.orbitAngle = 0;
    s.orbitStep = 0.0005f;
    s.eyeY = 0;
    s.eyeZ = 400;
    s.ufoDistance = 0;
    s.swordY = 0;
    s.cloudOffset = 0;
    s.counter = 0;
    Actors[1].active = 0;
    Actors[2].active = 0;
}
