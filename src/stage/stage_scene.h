// Scene 1, stage play: one stage from its set-up to its release. Each frame
// takes the input (live and recorded, or played back), drops every second
// live frame in slow motion, runs the pause menu or the update chain of
// StagePhase, draws, runs the stage's events and watches for the end and
// the pause key. The generator is seeded with 0 at every stage start, so
// the same input words play the same stage.
#pragma once

// One frame of stage play; the main loop's routine for SCENE_STAGE.
void StageScene();
// Expects StageIndex, Difficulty, GameMode and the heroine's weapons and
// option to be set by whoever started the stage.
void StageInit();
void LoadStageResources();
// Frees the stage's objects and picks the next scene from GameMode.
void StageRelease();
// The update chain of StagePhase, once per unpaused stage frame (the
// stage-frame benchmark times it alone).
void RunUpdateChain();
