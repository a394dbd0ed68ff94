// The result scene: the tally and grade, the records of a live stage, the
// unlock rules, the state machine with its fades, and the release that
// starts the next stage or returns to the lobby.
#include "shell/frontend/result.h"

#include <algorithm>
#include <iterator>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/weapons/weapon_tables.h"

// Runs the scene frame by frame on the shared ResultState: ResultScene initialises on
// SceneInitFlag, lets the handler of the current state act on the keys, eases the panels and
// draws. ResultInit works out the figures in a fixed order, because the ranking position and the
// unlock rules read what RecordLiveStage has just stored. The handlers move `state` along until
// LeaveResult starts the fade; when that is over, ResultRelease picks the next scene, writes the
// records and gives back the resources. The run's mode, taken from GameMode, decides which of
// these steps apply.
ResultStateData ResultState;

// Constants are single-precision values; the shares are worked in double.
const StageGradeDef StageGradeDefs[STAGE_COUNT] = {
    /* stage 1 */ {14000, 12000, 81, 0.3f, 0.4f, 0.4f, 0.3f},
    /* stage 2 */ {15000, 13000, 81, 0.3f, 0.4f, 0.4f, 0.3f},
    /* stage 3 */ {14000, 12000, 37, 0.3f, 0.4f, 0.4f, 0.3f},
    /* stage 4 */ {14000, 12000, 39, 0.3f, 0.4f, 0.4f, 0.3f},
    /* stage 5 */ {12000, 10000, 49, 0.3f, 0.4f, 0.4f, 0.3f},
    /* stage 6 */ {14500, 12500, 66, 0.3f, 0.4f, 0.4f, 0.3f},
    /* stage 7 */ {13000, 11000, 0, 0.6f, 0.7f, 0.0f, 0.4f},
};
static_assert(std::size(StageGradeDefs) == STAGE_COUNT);

const char* const ResultWeaponPictures[16] = {
    /* 0 */ "beamrifle", /* 1 */ "beamrifle",   /* 2 */ "handgun", /* 3 */ "bazzoka",
    /* 4 */ "barukan",   /* 5 */ "beambazzoka", /* 6 */ "spread",  /* 7 */ "super",
    /* 8 */ "highmat",   /* 9 */ "bit",         /* 10 */ "flame",  /* 11 */ "trap",
    /* 12 */ "sword",    /* 13 */ "sword",      /* 14 */ "sword",  /* 15 */ "blade",
};
static_assert(std::size(ResultWeaponPictures) == 16);

namespace {

constexpr const char* kSystemArchive = "gf\\system.dat";
constexpr int32_t LAST_STAGE = STAGE_COUNT - 1;

// The grade thresholds, best first: grade g needs the sum of the shares at
// or above threshold g.
constexpr float GradeThresholds[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
// Also the number of entries in GradeThresholds: ComputeStageGrade loops up to this value, so a
// threshold added or removed changes both.
constexpr int32_t WORST_GRADE = 5;

// The unlock rules, in the order they are applied. A rule unlocks its
// weapon when the results so far reach `results`, or when `stage` (0..6,
// -1 none) was played in this run with a grade below `grade`.
struct UnlockRule {
    // Indexes both SystemRecord.weaponAvailable and, through the notice, ResultWeaponPictures.
    int32_t weaponIndex;
    // 0 holds for any count, so such a rule unlocks at the first check.
    int32_t results;
    int32_t stage;
    // Exclusive, and lower grades are better: 2 accepts grades 0 and 1.
    int32_t grade;
};

// For example, weapon 5 comes with the tenth counted result, or sooner if stage 0 was graded 0 or
// 1 in this run. The order here is also the order in which the notices are shown.
constexpr UnlockRule UnlockRules[] = {
    {4, 0, -1, 0},
    {5, 10, 0, 2},
    {6, 5, -1, 0},
    {11, 20, 1, 2},
};

// Game modes as the result treats them: 2 to 9 are live play like
// practice, 10 and up are playback.
enum class ResultMode { ARCADE, PRACTICE, REPLAY };

ResultMode ModeOfRun()
{
    // Playback is tested first; what is neither playback nor arcade falls through to practice.
    if (GameMode >= MODE_FIRST_PLAYBACK) return ResultMode::REPLAY;
    if (GameMode == MODE_ARCADE) return ResultMode::ARCADE;
    return ResultMode::PRACTICE;
}

bool StageInTables()
{
    return StageIndex >= 0 && StageIndex < STAGE_COUNT;
}

bool DifficultyInTables()
{
    return Difficulty >= 0 && Difficulty < DIFFICULTY_COUNT;
}

bool HeroineFell()
{
    return PlayerState.hp <= 0;
}

// An arcade run ends when the heroine fell or the last stage is done.
bool ArcadeRunOver()
{
    return HeroineFell() || StageIndex >= LAST_STAGE;
}

bool Pressed(int32_t input)
{
    return InputTable[input] == KEY_PRESSED;
}

int32_t SaturatedSum(std::initializer_list<int64_t> values)
{
    // Summing in 64 bits keeps the intermediate sum from wrapping before the clamp: 2,000,000,000
    // + 200,000,000 gives 2,147,483,647, not a negative score.
    int64_t sum = 0;
    for (int64_t value : values) sum += value;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void ReleaseTexture(KitTexture& texture)
{
    Release(texture);
    // The handle is emptied so that the released texture is not used again; `picture` passes
    // through here at each notice and once more at the scene's release.
    texture = KitTexture{};
}

// Records the stage just played: the replay buffer's entry, the best grade
// and the stage best.
void RecordLiveStage(int32_t grade)
{
    // Used as an index without a check; ResultInit calls this only when StageInTables holds.
    const int32_t s = StageIndex;
    // Grade and played mark are stored here before CheckWeaponUnlocks reads them for its stage
    // rules.
    ReplayBuffer.grade[s] = grade;
    ReplayBuffer.input[s] = StageInputLog;
    ReplayBuffer.score[s] = ResultState.stageTotal;
    ReplayBuffer.played[s] = 1;
    ReplayBuffer.option[s] = PlayerState.option;
    ReplayBuffer.weapons[s] = ReplayWeapons{GetWeaponIndex(PlayerState.weaponA), GetWeaponIndex(PlayerState.weaponB)};

    int64_t runTotal = 0;
    // Adds up the whole buffer, so this stage's score must already have been stored above.
    for (int32_t score : ReplayBuffer.score) runTotal += score;
    ResultState.runTotal = SaturatedSum({runTotal});

    // An unlisted difficulty still gets its replay entry and run total; only the best tables are
    // left alone.
    if (!DifficultyInTables()) return;
    int32_t& bestGrade = RecordImage.bestGrade[Difficulty][s];
    // Lower is better. This best is kept apart from the stage best below, so the best grade and
    // the best score may come from different runs.
    if (grade < bestGrade) bestGrade = grade;
    StageBest& best = RecordImage.best[Difficulty][s];
    if (ResultState.stageTotal > best.score) {
        best = StageBest{ResultState.stageTotal, grade, GetWeaponIndex(PlayerState.weaponA),
                         GetWeaponIndex(PlayerState.weaponB), PlayerState.option};
        ResultState.newStageBest = 1;
        // One flat row of stages per difficulty: with seven stages, difficulty 1 and stage 2 give
        // entry 9.
        LobbyState.newRecord[STAGE_COUNT * Difficulty + s] = 1;
    }
}

// ---- The state machine ----------------------------------------------------

void EnterNameWheel(int32_t state)
{
    // Cursor, angle and target must agree at 0 or the wheel would start out turning. The frame
    // counter is cleared because the tally used it too, and its count would otherwise run into the
    // key repeat. The name is not cleared here: ResultInit does it for the ranking, RunSavePrompt
    // for the replay.
    ResultState.cursor = 0;
    ResultState.wheelAngle = 0;
    ResultState.wheelTarget = 0;
    ResultState.nameLength = 0;
    ResultState.frameCounter = 0;
    ResultState.state = state;
}

void RunTally()
{
    ResultStateData& result = ResultState;
    const ResultMode mode = ModeOfRun();
    // The counter starts at 0 and is raised at the end of this function, so a replay left alone
    // advances in its 201st tally frame. Z advances it sooner.
    const bool advance =
        Pressed(INPUT_Z) || (mode == ResultMode::REPLAY && result.frameCounter == RESULT_REPLAY_ADVANCE);
    if (advance) {
        switch (mode) {
            case ResultMode::PRACTICE:
                result.state = RESULT_SAVE_PROMPT;
                result.cursor = 0;
                break;
            case ResultMode::ARCADE:
                // Between two arcade stages there is no save prompt and no notice; those wait for
                // the end of the run.
                if (!ArcadeRunOver()) {
                    LeaveResult();
                } else {
                    result.state = RESULT_RANKING;
                    result.cursor = 0;
                    // Has to be set again here: in the tally Ease has already turned the -1 from
                    // ResultInit into 0. From -1, at 0.02 a frame, the mark stays hidden for about
                    // 50 frames after the summary opens.
                    result.rankMarkAlpha = -1.0f;
                }
                break;
            case ResultMode::REPLAY: LeaveResult(); break;
        }
    }
    // The next stage's weapons.
    if (mode == ResultMode::ARCADE) {
        // Still acts in the frame in which Z was pressed, but not during the fade-out, when this
        // handler no longer runs.
        if (Pressed(INPUT_A)) CycleWeaponChoice(0, +1);
        if (Pressed(INPUT_S)) CycleWeaponChoice(1, +1);
    }
    result.frameCounter += 1;
}

void RunRankingSummary()
{
    if (!Pressed(INPUT_Z)) return;
    ResultState.cursor = 0;
    // A run that was never looked up keeps the position ResultInit gave it, the last row, and so
    // skips the name.
    if (ResultState.rankingPosition < RANKING_SHOWN_ROWS) {
        EnterNameWheel(RESULT_RANKING_NAME);
    } else {
        ResultState.state = RESULT_SAVE_PROMPT;
    }
}

// After the replay question or the replay's name: the unlock notices, or
// the way out.
void ShowUnlocksOrLeave()
{
    // The cursor held an answer until now; from here it is the index of the notice on show.
    ResultState.cursor = 0;
    if (!ResultState.unlockNotices.empty()) {
        ShowUnlockNotice(0);
        ResultState.state = RESULT_UNLOCKS;
    } else {
        LeaveResult();
    }
}

void RunSavePrompt()
{
    ResultStateData& result = ResultState;
    if (Pressed(INPUT_LEFT)) {
        result.cursor = 0;
        PlaySE(SE_CURSOR);
    }
    // Tested after Left, so Right wins when both are pressed in one frame, and Z below acts on the
    // answer just chosen.
    if (Pressed(INPUT_RIGHT)) {
        result.cursor = 1;
        PlaySE(SE_CURSOR);
    }
    if (!Pressed(INPUT_Z)) return;
    if (result.cursor == 0) {
        // The buffer may still hold the name entered for the ranking.
        for (uint32_t& entry : result.name) entry = 0;
        EnterNameWheel(RESULT_REPLAY_NAME);
        PlaySE(SE_DECIDE);
    } else {
        PlaySE(SE_DECIDE);
        ShowUnlocksOrLeave();
    }
}

void RunUnlocks()
{
    ResultStateData& result = ResultState;
    if (!Pressed(INPUT_Z)) return;
    result.cursor += 1;
    const int32_t count = static_cast<int32_t>(result.unlockNotices.size());
    if (result.cursor >= count) {
        // Steps back to the last notice, because DrawUnlockPanel goes on reading the cursor while
        // the panel fades out.
        result.cursor = count - 1;
        LeaveResult();
    } else {
        PlaySE(SE_DECIDE);
        ShowUnlockNotice(result.cursor);
        // Makes the next notice slide in afresh, in about 20 frames.
        result.unlockAlpha = 0;
    }
}

void RunResultState()
{
    switch (ResultState.state) {
        case RESULT_TALLY: RunTally(); break;
        case RESULT_RANKING: RunRankingSummary(); break;
        case RESULT_RANKING_NAME:
        case RESULT_REPLAY_NAME: RunNameWheel(); break;
        case RESULT_SAVE_PROMPT: RunSavePrompt(); break;
        case RESULT_UNLOCKS: RunUnlocks(); break;
        default: break;  // RESULT_LEAVING waits for its fade
    }
}

// ---- The fades ----------------------------------------------------------------

// A rising value stops at 1; a falling one that reaches 0 or less becomes
// 0, so a fade still waiting below 0 jumps to 0 when its panel goes.
void Ease(float& value, bool rises, float step)
{
    // A start below 0 works as a delay: -0.4 at 0.02 a frame spends about 20 frames unseen, then
    // takes 50 more to reach 1.
    if (rises) {
        value = std::min(static_cast<float>(value + step), 1.0f);
    } else {
        value = static_cast<float>(value - step);
        if (value <= 0) value = 0;
    }
}

void EaseResultPanels()
{
    ResultStateData& result = ResultState;
    // Read after the handlers have run, so in the frame of a state change the old panel already
    // falls while the new one rises.
    const int32_t state = result.state;
    for (float& line : result.lineAlpha) Ease(line, state == RESULT_TALLY, 0.02f);
    Ease(result.promptAlpha, state == RESULT_SAVE_PROMPT, 0.05f);
    Ease(result.wheelAlpha, state == RESULT_RANKING_NAME || state == RESULT_REPLAY_NAME, 0.05f);
    Ease(result.summaryAlpha, state == RESULT_RANKING, 0.05f);
    Ease(result.rankMarkAlpha, state == RESULT_RANKING, 0.02f);
    Ease(result.unlockAlpha, state == RESULT_UNLOCKS, 0.05f);
}

}  // namespace

int32_t ComputeTimeBonus()
{
    if (!StageInTables() || HeroineFell()) return 0;
    // For stage 1, with a par of 14000, a clock of 13000 gives 1000 * 5 = 5000. 12000 or less
    // reaches the cap of 10000, and at par or later the bonus is 0.
    const int64_t bonus = (static_cast<int64_t>(StageGradeDefs[StageIndex].timePar) - StageClock) * 5;
    return static_cast<int32_t>(std::clamp<int64_t>(bonus, 0, 10000));
}

int32_t ComputeStageGrade()
{
    if (!StageInTables()) return WORST_GRADE;
    const StageGradeDef& def = StageGradeDefs[StageIndex];
    double timeShare = 0;
    if (PlayerState.hp > 0) {
        // Comes to (2 - clock / scale) * factor. On stage 1 a clock of 12000 gives 0.3, 6000 would
        // give 0.45 and is capped at 0.4, and 24000 gives 0; beyond that the share is negative and
        // takes from the others.
        timeShare = ((1 - StageClock * (1 / def.clockScale)) + 1) * def.timeFactor;
        if (timeShare > def.timeCap) timeShare = def.timeCap;
    }
    double killShare = 0;
    // The test avoids dividing by the 0 of stage 7, whose larger time and life factors make up for
    // the absent share.
    if (def.killScale > 0) killShare = KillCount * (1 / def.killScale) * def.killFactor;
    // A heroine without hit points to lose has no life share.
    double lifeShare = 0;
    if (PlayerState.maxHp > 0) lifeShare = static_cast<double>(PlayerState.hp) / PlayerState.maxHp * def.lifeFactor;
    // Stage 1 at a clock of 12000 with 40 kills and half the hit points: 0.3 + 0.198 + 0.15 =
    // 0.648, which misses 0.7 but passes 0.6 and so is grade 3.
    const double v = timeShare + killShare + lifeShare;
    for (int32_t grade = 0; grade < WORST_GRADE; ++grade) {
        if (v >= GradeThresholds[grade]) return grade;
    }
    return WORST_GRADE;
}

void CheckWeaponUnlocks()
{
    ResultState.unlockNotices.clear();
    for (const UnlockRule& rule : UnlockRules) {
        uint8_t& available = SystemRecord.weaponAvailable[rule.weaponIndex];
        // A weapon already available is never announced again.
        if (available != 0) continue;
        // ResultInit has counted the present result by now, so the tenth result itself satisfies a
        // rule of 10.
        bool holds = SystemRecord.resultsCount >= rule.results;
        // The stage test comes first to keep -1 from being used as an index, and the played mark
        // keeps the grade of an unplayed stage out.
        if (rule.stage >= 0 && ReplayBuffer.played[rule.stage] && ReplayBuffer.grade[rule.stage] < rule.grade) {
            holds = true;
        }
        if (!holds) continue;
        available = 1;
        ResultState.unlockNotices.push_back(rule.weaponIndex);
    }
}

void LeaveResult()
{
    // Also called from the name wheel. The state set below has no handler, so keys do nothing more
    // until ResultScene sees the fade end.
    StartFade(FADE_COVER_WIPE, 0.02f);
    ResultState.state = RESULT_LEAVING;
}

void ShowUnlockNotice(int32_t index)
{
    ResultStateData& result = ResultState;
    // Done before the index checks, so an index without a notice leaves no picture rather than the
    // previous one.
    ReleaseTexture(result.picture);
    if (index < 0 || index >= static_cast<int32_t>(result.unlockNotices.size())) return;
    const int32_t weapon = result.unlockNotices[static_cast<size_t>(index)];
    if (weapon < 0 || weapon >= static_cast<int32_t>(std::size(ResultWeaponPictures))) return;
    result.picture = CreateTexture("gf\\weapon.dat", ResultWeaponPictures[weapon], 1, nullptr);
}

void ResultScene()
{
    if (SceneInitFlag) ResultInit();
    PollInput();
    // The release needs a frame in which the leaving state is handled with
    // the fade already over.
    const bool fadeOverWhileLeaving = ResultState.state == RESULT_LEAVING && FadeState.mode == FADE_NONE;
    RunResultState();
    EaseResultPanels();
    RearmSoundEffects();
    if (fadeOverWhileLeaving && ResultState.state == RESULT_LEAVING) {
        // Takes the place of drawing, since the textures ResultDraw needs are gone afterwards.
        ResultRelease();
    } else {
        ResultDraw();
    }
    StepFade();
    BgmStep();
}

void ResultInit()
{
    ResultStateData& result = ResultState;
    // Keeps the set-up to the scene's first frame; ResultRelease raises the flag again for
    // whichever scene follows.
    SceneInitFlag = 0;
    result.state = RESULT_TALLY;
    result.cursor = 0;
    result.frameCounter = 0;
    result.newStageBest = 0;
    result.ranked = 0;
    result.rankingPosition = RANKING_ROWS - 1;
    result.replayNumber = FindFreeReplayNumber();
    for (uint32_t& entry : result.name) entry = 0;
    // The tally lines come in one after another.
    const float lineStarts[RESULT_LINE_COUNT] = {0, -0.2f, -0.4f, -0.6f, -0.8f, -1.6f, -2.0f};
    std::copy(std::begin(lineStarts), std::end(lineStarts), result.lineAlpha);
    result.summaryAlpha = 0;
    result.rankMarkAlpha = -1.0f;
    result.promptAlpha = 0;
    result.wheelAlpha = 0;
    result.unlockAlpha = 0;
    result.unlockNotices.clear();

    result.stageScore = Score;
    result.lifeBonus = 0;
    if (PlayerState.maxHp > 0) {
        // The fraction is cut off: 50 of 80 hit points give 6250.
        result.lifeBonus = static_cast<int32_t>(static_cast<double>(PlayerState.hp) / PlayerState.maxHp * 10000);
    }
    result.timeBonus = ComputeTimeBonus();
    result.maxCombo = MaxCombo;
    result.stageTotal = SaturatedSum({result.stageScore, result.lifeBonus, result.timeBonus, result.maxCombo});
    // Stays 0 for a replay, which records nothing.
    result.runTotal = 0;

    const ResultMode mode = ModeOfRun();
    if (mode != ResultMode::REPLAY) {
        SystemRecord.resultsCount += 1;
        // Must come before the ranking lookup, which needs the run total this call works out.
        if (StageInTables()) RecordLiveStage(ComputeStageGrade());
        const bool arcadeOver = mode == ResultMode::ARCADE && ArcadeRunOver();
        if (arcadeOver && DifficultyInTables()) {
            result.rankingPosition = FindRankingPosition(Difficulty, result.runTotal);
            result.ranked = result.rankingPosition < RANKING_SHOWN_ROWS ? 1 : 0;
        }
        // Not checked between arcade stages. Nothing is lost by that, as the stage rules look at
        // every stage marked as played in the replay buffer.
        if (arcadeOver || mode == ResultMode::PRACTICE) CheckWeaponUnlocks();
    }

    result.background = CreateSurface("gf\\surface.dat", "bgp_result", KIT_SURFACE_PICTURE, nullptr);
    result.lobbyTexture = CreateTexture(kSystemArchive, "lobby", 1, nullptr);
    result.recordFontTexture = CreateTexture(kSystemArchive, "record_font", 1, nullptr);
    result.weaponFontTexture = CreateTexture(kSystemArchive, "weapon_font", 1, nullptr);
    result.rankingFontTexture = CreateTexture(kSystemArchive, "ranking_font", 1, nullptr);
    result.picture = CreateTexture("gf\\weapon.dat", "beamrifle", 1, nullptr);
    result.font14 = CreateFont("ＭＳ ゴシック", 14, false, true);
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetRenderState(KIT_RS_CULLMODE, 1);
    SetFillMode(3);
    StartFade(FADE_UNCOVER_WIPE, 0.02f);
    RequestBgm(0);
}

void ResultRelease()
{
    ResultStateData& result = ResultState;
    SceneInitFlag = 1;
    switch (ModeOfRun()) {
        case ResultMode::ARCADE:
            if (ArcadeRunOver()) {
                LobbyState.entry = LOBBY_ENTRY_RESULTS;
                // Ten rows per difficulty: position 3 on difficulty 2 gives 23.
                LobbyState.rankingHighlight = result.rankingPosition + 10 * Difficulty;
                CurrentScene = SCENE_LOBBY;
            } else {
                // The next stage, with the weapons perhaps changed in the tally.
                PlayerState.weaponA = SystemRecord.weaponA;
                PlayerState.weaponB = SystemRecord.weaponB;
                PlayerState.option = SystemRecord.option;
                // Stays within the tables, because ArcadeRunOver has already sent the last stage
                // to the lobby.
                StageIndex += 1;
                CurrentScene = SCENE_STAGE;
            }
            break;
        case ResultMode::PRACTICE:
            LobbyState.entry = LOBBY_ENTRY_RESULTS;
            LobbyState.rankingHighlight = LOBBY_NO_HIGHLIGHT;
            CurrentScene = SCENE_LOBBY;
            break;
        case ResultMode::REPLAY: {
            // The next stage the replay played, else its stage choice.
            const int32_t next = StageIndex + 1;
            // Both bounds are tested before `next` indexes the played marks.
            if (next > LAST_STAGE) {
                LobbyState.entry = LOBBY_ENTRY_REPLAY;
                StageIndex = LAST_STAGE;
                CurrentScene = SCENE_LOBBY;
            } else if (next < 0 || !ReplayBuffer.played[next]) {
                LobbyState.entry = LOBBY_ENTRY_REPLAY;
                CurrentScene = SCENE_LOBBY;
            } else {
                StageIndex = next;
                // The buffer holds weapon indices, stored by RecordLiveStage, while PlayerState
                // wants weapon states, hence the conversion back.
                PlayerState.weaponA = GetWeaponState(ReplayBuffer.weapons[next].weaponA);
                PlayerState.weaponB = GetWeaponState(ReplayBuffer.weapons[next].weaponB);
                PlayerState.option = ReplayBuffer.option[next];
                CurrentScene = SCENE_STAGE;
            }
            break;
        }
    }

    // Reached from every mode, replays included, and after the switch has settled where to go.
    SaveRecords();
    SaveSystemRecord();
    Release(result.background);
    result.background = KitSurface{};
    ReleaseTexture(result.lobbyTexture);
    ReleaseTexture(result.recordFontTexture);
    ReleaseTexture(result.weaponFontTexture);
    ReleaseTexture(result.rankingFontTexture);
    ReleaseTexture(result.picture);
    Release(result.font14);
    result.font14 = KitFont{};
}
