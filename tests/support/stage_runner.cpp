/*
 * Drives the stage scene for tests in two ways: one pump of the kit plus one scene call made
 * directly, or a whole headless run whose frame callback enters the stage and samples the globals
 * into a trace.
 */
#include "support/stage_runner.h"

#include <memory>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/scene.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/stage_scene.h"
#include "support/stage_start.h"

void RunFrame(HeadlessKit& kit, std::initializer_list<int> keys)
{
    std::vector<int> down(keys);
    // The lambda holds its own copy of the keys, because the installed script can outlive this
    // call.
    kit.Video().SetScript([down](int, HeadlessFrameInput& input) {
        input.keys = {};
        for (int key : down) input.keys[static_cast<size_t>(key)] = true;
    });
    FramePump();
    StageScene();
}

void StartStageDirect(HeadlessKit& kit, int32_t stage, int32_t mode)
{
    EnterStage(stage, mode, DIFFICULTY_NORMAL);
    RunFrame(kit);
}

StageRunTrace RunStage(HeadlessGame& game, int frames, int32_t mode, int32_t stage, HeadlessVideo::Script script)
{
    auto trace = std::make_shared<StageRunTrace>();
    game.OnFrame([=](int frame, HeadlessFrameInput& input) {
        if (frame == 0) {
            EnterStage(stage, mode, DIFFICULTY_NORMAL);
        } else {
            trace->open.push_back(PauseState.PauseOpen);
            trace->words.push_back(StageFrame);
            trace->gameMode.push_back(GameMode);
            trace->scene.push_back(CurrentScene);
            trace->updateRan.push_back(StageUpdateRan);
            if (CurrentScene == SCENE_STAGE && StagePhase == STAGE_PHASE_CLOSING && FadeState.mode == FADE_NONE &&
                PauseState.PauseOpen == 0) {
                StageEndFlag = 1;
            }
        }
        if (script) script(frame, input);
    });
    // Frame 0 enters the stage and records nothing, hence the extra frame: 10 asked for means 11
    // run and 10 entries.
    game.Run(frames + 1);
    return *trace;
}
