// Scene 5, the stage result: it follows every stage that ends with a game
// mode that is no exit code. It tallies and grades the stage; for live play
// it records the stage in the replay buffer, updates the stage bests and
// best grades, counts the result and checks the weapon unlocks; at the end
// of an arcade run it shows the run's totals and takes a ranking name; it
// offers to save the run as a replay and shows the weapons just unlocked;
// then it starts the next stage or returns to the lobby. ResultScene runs
// one frame; ResultDraw (result_draw.cpp) draws it; the name wheels are in
// name_entry.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"
#include "shell/records.h"
#include "stage/game_state.h"

enum ResultStateValue : int32_t {
    RESULT_TALLY = 10,         // the tally lines, grade and new-record mark; in arcade the next weapons
    RESULT_RANKING = 20,       // the run summary with the ranked mark
    RESULT_RANKING_NAME = 25,  // the name wheel for the ranking entry
    RESULT_SAVE_PROMPT = 30,   // whether to save the replay
    RESULT_REPLAY_NAME = 35,   // the name wheel for the replay, with the file's name
    RESULT_UNLOCKS = 50,       // one unlocked weapon at a time
    RESULT_LEAVING = 99,       // the fade-out; the scene releases itself when it ends
};

// The name wheel's 41 positions: the alphabet's entries 0..39 and END.
constexpr int32_t NAME_WHEEL_END = 40;
constexpr int32_t NAME_WHEEL_POSITIONS = 41;
// One position of the wheel: 2 pi / 41 in single precision.
constexpr float NAME_WHEEL_STEP = 0.15324843f;
// Where the wheel turns when the eighth glyph sends the cursor to END.
constexpr float NAME_WHEEL_END_ANGLE = 6.129937f;
// The lines of the tally and their fades: score, life bonus, time bonus,
// best combo, total, grade, new-record mark.
constexpr int32_t RESULT_LINE_COUNT = 7;
constexpr int32_t RESULT_REPLAY_ADVANCE = 200;  // a replay's tally moves on in this frame

struct ResultStateData {
    KitSurface background;          // "bgp_result" of gf\surface.dat
    KitTexture lobbyTexture;        // "lobby": button labels, the title plate
    KitTexture recordFontTexture;   // "record_font": labels, marks, the prompts
    KitTexture weaponFontTexture;   // "weapon_font": weapon names, the unlock label
    KitTexture rankingFontTexture;  // "ranking_font": digits, grades, name glyphs
    KitFont font14;                 // bold, for the replay file's name
    KitTexture picture;             // the weapon picture of the unlock notice on show
    int32_t state;                  // ResultStateValue
    // The save prompt's answer (0 yes, 1 no), the wheel's position (0..40,
    // 40 END), or the unlock notice on show.
    int32_t cursor;
    int32_t nameLength;  // glyphs entered, 0..8
    float wheelAngle;    // radians
    float wheelTarget;   // cursor * NAME_WHEEL_STEP
    // Frames in the tally (the replay's advance) and the wheel's repeat clock.
    int32_t frameCounter;
    uint8_t newStageBest;  // this stage beat its stage best
    uint8_t ranked;        // the run total enters ranking rows 0..4
    int32_t stageScore;
    int32_t lifeBonus;
    int32_t timeBonus;
    int32_t maxCombo;
    int32_t stageTotal;
    int32_t runTotal;
    int32_t rankingPosition;     // 9 = not ranked
    uint32_t name[NAME_LENGTH];  // NameAlphabet entries being entered
    float lineAlpha[RESULT_LINE_COUNT];
    float summaryAlpha;
    float rankMarkAlpha;
    float promptAlpha;
    float wheelAlpha;
    float unlockAlpha;
    std::vector<int32_t> unlockNotices;  // WeaponIndex of the weapons this result unlocked
    int32_t replayNumber;                // the file number shown while the replay is named
};

extern ResultStateData ResultState;

// The two mark phases of the drawing; they persist across frames.
struct ResultDrawPhasesData {
    float recordMarkPhase;
    float rankMarkPhase;
};

extern ResultDrawPhasesData ResultDrawPhases;

// By stage: the time bonus par and the grade constants.
struct StageGradeDef {
    int32_t timePar;    // frames for the time bonus
    double clockScale;  // k: frames of the clock's scale
    double killScale;   // c: kills for the full kill share; 0 = no kill share
    float timeFactor;   // the time share's factor
    float timeCap;      // and its cap
    float killFactor;
    float lifeFactor;
};
extern const StageGradeDef StageGradeDefs[STAGE_COUNT];

// The unlock notices' pictures in gf\weapon.dat, by WeaponIndex.
extern const char* const ResultWeaponPictures[16];

// One frame of scene 5; the main loop's routine for SCENE_RESULT.
void ResultScene();
void ResultInit();
void ResultRelease();
void ResultDraw();

// 0 (best) to 5 from StageIndex, StageClock, KillCount and the heroine's hp.
int32_t ComputeStageGrade();
// 0 to 10000 from the stage's par and StageClock; 0 when the heroine fell.
int32_t ComputeTimeBonus();
// Applies the unlock rules to the bytes that are 0 and lists what they
// unlocked in unlockNotices.
void CheckWeaponUnlocks();

// The two name wheels (name_entry.cpp): keys, the written name, the wheel's
// turn. Called by the state machine in RESULT_RANKING_NAME and
// RESULT_REPLAY_NAME.
void RunNameWheel();
// Shows unlock notice `index`: its picture replaces the one on show.
void ShowUnlockNotice(int32_t index);
// Starts the scene's fade-out.
void LeaveResult();
