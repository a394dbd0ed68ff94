/*
 * Runs the result scene frame by frame with scripted keys and checks the tally, unlocks, ranking,
 * name entry, replay saving and the ways out. The tests work on shared globals, so each resets
 * them, plants its records, sets the outcome and only then calls EnterResult, which tallies and,
 * for live play, records the stage at once. Key presses then move ResultState from the tally
 * through ranking, name and save question to leaving. The record and system files are written when
 * the fade has ended, not before.
 */
#include "shell/frontend/result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "frontend_fixture.h"
#include "kit/context.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/input.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/player.h"

namespace {

// Handed to the kit's Press, Frame and Frames as the scene to run. Press takes two frames, one
// with the key down and one with it released, which the frame counts in these tests depend on.
void Result()
{
    ResultScene();
}

TEST(ResultTally, BonusesTotalAndGrade)
{
    struct Case {
        const char* what;
        // The values are, in order: mode, stage counted from 0, hp, maximum hp, clock, kills,
        // combo and score.
        StageOutcome outcome;
        // 10000 times the share of hp left: 333 of 1000 gives 3330.
        int32_t lifeBonus;
        // In the rows of stage 1 this is 10000 up to clock 12000, 5000 at 13000 and 0 from 14000
        // on.
        int32_t timeBonus;
        // Score, both bonuses and the combo added up: 300 + 5000 + 10000 + 120 = 15420 in the half
        // hp row.
        int32_t total;
        // 0 is the best, for a share v of at least 0.9; each further 0.1 missed costs one grade,
        // down to 5 below 0.5.
        int32_t grade;
    };
    // Stage 1 at full hp: the life share is 0.3; at clock 12000 the time
    // share is 0.3 too, and kills add 0.4 per 81.
    const Case cases[] = {
        // Time share 0.3 (2 - 14000 / 12000) = 0.25; with 38 kills v = 0.738.
        {"stage 1 at 14000", {MODE_REPLAY, 0, 1000, 1000, 14000, 38, 0, 5000}, 10000, 0, 15000, 2},
        // A clock past twice the scale makes the share negative: v = 0.55.
        {"stage 1 at 30000", {MODE_REPLAY, 0, 1000, 1000, 30000, 81, 7, 5000}, 10000, 0, 15007, 4},
        // Fallen: no time bonus and no time share, only the kills.
        {"fallen at 6000", {MODE_REPLAY, 0, 0, 1000, 6000, 81, 0, 300}, 0, 0, 300, 5},
        {"half hp at 6000", {MODE_REPLAY, 0, 500, 1000, 6000, 0, 120, 300}, 5000, 10000, 15420, 4},
        {"a third of hp", {MODE_REPLAY, 0, 333, 1000, 13000, 0, 0, 0}, 3330, 5000, 8330, 5},
        // Stage 7: the time share is 0.6 (2 - c / 11000) capped at 0.7, no
        // kill share, life 0.4: 0.7 + 0.24 = 0.94.
        {"stage 7", {MODE_REPLAY, 6, 600, 1000, 5500, 500, 0, 0}, 6000, 10000, 16000, 0},
        {"stage 7 late", {MODE_REPLAY, 6, 1000, 1000, 17600, 0, 0, 0}, 10000, 0, 10000, 3},
        // Each threshold just met and just missed.
        {"0.9 met", {MODE_REPLAY, 0, 1000, 1000, 12000, 61, 0, 0}, 10000, 10000, 20000, 0},
        {"0.9 missed", {MODE_REPLAY, 0, 1000, 1000, 12000, 60, 0, 0}, 10000, 10000, 20000, 1},
        {"0.8 met", {MODE_REPLAY, 0, 1000, 1000, 12000, 41, 0, 0}, 10000, 10000, 20000, 1},
        {"0.8 missed", {MODE_REPLAY, 0, 1000, 1000, 12000, 40, 0, 0}, 10000, 10000, 20000, 2},
        {"0.7 met", {MODE_REPLAY, 0, 1000, 1000, 12000, 21, 0, 0}, 10000, 10000, 20000, 2},
        {"0.7 missed", {MODE_REPLAY, 0, 1000, 1000, 12000, 20, 0, 0}, 10000, 10000, 20000, 3},
        {"0.6 met", {MODE_REPLAY, 0, 1000, 1000, 12000, 0, 0, 0}, 10000, 10000, 20000, 3},
        {"0.6 missed", {MODE_REPLAY, 0, 990, 1000, 12000, 0, 0, 0}, 9900, 10000, 19900, 4},
        {"0.5 met", {MODE_REPLAY, 0, 1000, 1000, 15900, 0, 0, 0}, 10000, 0, 10000, 4},
        {"0.5 missed", {MODE_REPLAY, 0, 1000, 1000, 16100, 0, 0, 0}, 10000, 0, 10000, 5},
        // No stage of the tables: no time bonus, the worst grade.
        {"stage 8", {MODE_REPLAY, 7, 1000, 1000, 100, 81, 0, 10}, 10000, 0, 10010, 5},
        {"stage -1", {MODE_REPLAY, -1, 1000, 1000, 100, 81, 0, 10}, 10000, 0, 10010, 5},
        // No hit points to lose: no life bonus and no life share (v = 0.7).
        {"max hp 0", {MODE_REPLAY, 0, 1000, 0, 12000, 81, 0, 10}, 0, 10000, 10010, 2},
        {"max hp -5", {MODE_REPLAY, 0, 1000, -5, 12000, 81, 0, 10}, 0, 10000, 10010, 2},
    };
    // One kit can serve all the rows because they are playback, which leaves records alone, and
    // the globals are reset for each.
    FrontEndKit kit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFrontEndGlobals();
        SetOutcome(c.outcome);
        EnterResult(kit);
        EXPECT_EQ(ResultState.stageScore, c.outcome.score);
        EXPECT_EQ(ResultState.lifeBonus, c.lifeBonus);
        EXPECT_EQ(ResultState.timeBonus, c.timeBonus);
        EXPECT_EQ(ResultState.maxCombo, c.outcome.combo);
        EXPECT_EQ(ResultState.stageTotal, c.total);
        // Takes no argument and works from the globals, so it has to be asked before the next row
        // resets them.
        EXPECT_EQ(ComputeStageGrade(), c.grade);
    }
}

TEST(ResultInit, ALiveStageIsRecorded)
{
    // The best grade and the best total are kept apart: the last row takes over the new total of
    // 25000 while the better grade 0 stays. An equal total does not replace the old one.
    struct Case {
        const char* what;
        int32_t bestGrade;  // before
        int32_t bestScore;  // before
        int32_t bestGradeAfter;
        bool newBest;
    };
    // The stage: NORMAL, stage 3, grade 1 (0.3 + 21 / 37 * 0.4 + 0.3), total
    // 5000 + 10000 + 10000.
    const Case cases[] = {
        {"better grade, higher total", 5, 1000, 1, true},
        {"same grade, equal total", 1, 25000, 1, false},
        {"worse grade kept, total one higher", 0, 24999, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        SetOutcome({MODE_PRACTICE, 2, 1000, 1000, 12000, 21, 0, 5000});
        // These must be in place before EnterResult, which stores them with the stage. They are
        // weapon numbers, while the records hold indexes: 13 becomes 4 and 25 becomes 7.
        PlayerState.weaponA = 13;
        PlayerState.weaponB = 25;
        PlayerState.option = 2;
        SystemRecord.resultsCount = 6;
        // Both tables are indexed by difficulty, then stage, each from 0, so [1][2] is NORMAL,
        // stage 3.
        RecordImage.bestGrade[1][2] = c.bestGrade;
        // The old entry differs from the new one in each field checked below, so a field that was
        // not overwritten would show.
        RecordImage.best[1][2] = StageBest{c.bestScore, 4, 1, 1, 1};
        // Totals of the two stages before this one; the run total is then 100 + 200 + 25000 =
        // 25300.
        ReplayBuffer.score[0] = 100;
        ReplayBuffer.score[1] = 200;
        EnterResult(kit);
        EXPECT_EQ(SystemRecord.resultsCount, 7);
        EXPECT_EQ(ReplayBuffer.played[2], 1);
        EXPECT_EQ(ReplayBuffer.grade[2], 1);
        EXPECT_EQ(ReplayBuffer.score[2], 25000);
        EXPECT_EQ(ReplayBuffer.option[2], 2);
        EXPECT_EQ(ReplayBuffer.weapons[2].weaponA, 4);  // as WeaponIndex
        EXPECT_EQ(ReplayBuffer.weapons[2].weaponB, 7);
        EXPECT_EQ(ReplayBuffer.input[2], (std::vector<uint32_t>{7, 8, 9}));
        EXPECT_EQ(ResultState.runTotal, 25300);
        EXPECT_EQ(RecordImage.bestGrade[1][2], c.bestGradeAfter);
        EXPECT_EQ(ResultState.newStageBest, c.newBest ? 1 : 0);
        // Entry 9 corresponds to difficulty 1 times seven stages, plus stage 2.
        EXPECT_EQ(LobbyState.newRecord[9], c.newBest ? 1 : 0);
        const StageBest& best = RecordImage.best[1][2];
        if (c.newBest) {
            EXPECT_EQ(best.score, 25000);
            EXPECT_EQ(best.grade, 1);
            EXPECT_EQ(best.weaponA, 4);
            EXPECT_EQ(best.weaponB, 7);
            EXPECT_EQ(best.option, 2);
        } else {
            EXPECT_EQ(best.score, c.bestScore);
            EXPECT_EQ(best.grade, 4);
        }
        // Nothing is written before the scene is left.
        EXPECT_FALSE(kit.Folder().Exists("record.dat"));
    }
}

TEST(ResultInit, APlaybackRecordsNothing)
{
    FrontEndKit kit;
    ResetFrontEndGlobals();
    SetOutcome({MODE_REPLAY, 2, 1000, 1000, 12000, 21, 0, 5000});
    SystemRecord.resultsCount = 6;
    // Copied after the reset and the outcome, so the comparison of the whole structure catches any
    // byte that EnterResult changes.
    const RecordImageData before = RecordImage;
    EnterResult(kit);
    EXPECT_EQ(SystemRecord.resultsCount, 6);
    EXPECT_EQ(ReplayBuffer.played[2], 0);
    EXPECT_EQ(ResultState.runTotal, 0);
    EXPECT_EQ(memcmp(&RecordImage, &before, sizeof before), 0);
    // 9 marks a result that takes no part in the ranking, as opposed to 5, which an arcade total
    // gets when it falls short of the fifth row.
    EXPECT_EQ(ResultState.rankingPosition, 9);
}

TEST(ResultUnlocks, RulesInOrderOnBytesThatAreZero)
{
    struct Case {
        const char* what;
        int32_t mode;
        int32_t stage;
        int32_t hp;
        int32_t kills;  // 41 at clock 12000 grades stage 1 with 1, 0 with 2
        // One less than the count the rule looks at, because EnterResult counts this result first:
        // 4 becomes 5, and weapon 6 is unlocked.
        int32_t resultsBefore;
        int32_t stage2Grade;  // -1: stage 2 not played in this run
        std::vector<int32_t> notices;
    };
    // Weapon 4 comes with any counted result, 6 with the fifth. Weapon 5 comes with the tenth or
    // with grade 1 on stage 1, and 11 with the twentieth or a good enough grade on stage 2. In
    // arcade nothing is unlocked until the run is over, by a fall or after the last stage.
    const Case cases[] = {
        {"the first result", MODE_PRACTICE, 0, 1000, 0, 0, -1, {4}},
        {"the fifth", MODE_PRACTICE, 0, 1000, 0, 4, -1, {4, 6}},
        {"the tenth", MODE_PRACTICE, 0, 1000, 0, 9, -1, {4, 5, 6}},
        {"the twentieth", MODE_PRACTICE, 0, 1000, 0, 19, -1, {4, 5, 6, 11}},
        {"stage 1 graded 1", MODE_PRACTICE, 0, 1000, 41, 0, -1, {4, 5}},
        {"stage 1 graded 2", MODE_PRACTICE, 0, 1000, 21, 0, -1, {4}},
        {"stage 2 graded 0 earlier", MODE_PRACTICE, 2, 1000, 0, 0, 0, {4, 11}},
        {"stage 2 graded 2 earlier", MODE_PRACTICE, 2, 1000, 0, 0, 2, {4}},
        {"an arcade stage with more to come", MODE_ARCADE, 0, 1000, 0, 19, -1, {}},
        {"an arcade run over", MODE_ARCADE, 0, 0, 0, 19, -1, {4, 5, 6, 11}},
        {"the last arcade stage", MODE_ARCADE, 6, 1000, 0, 4, -1, {4, 6}},
        {"mode 3 counts as practice", 3, 0, 1000, 0, 4, -1, {4, 6}},
        {"a replay", MODE_REPLAY, 0, 1000, 41, 19, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        // A rule acts only on a byte that is zero, so these are cleared by hand; with the values
        // left by the reset, a first practice result unlocks nothing.
        for (int index : {4, 5, 6, 11}) SystemRecord.weaponAvailable[index] = 0;
        SystemRecord.resultsCount = c.resultsBefore;
        if (c.stage2Grade >= 0) {
            // Stages played earlier in the run are known through the replay buffer, so the grade
            // is planted there together with its played flag.
            ReplayBuffer.played[1] = 1;
            ReplayBuffer.grade[1] = c.stage2Grade;
        }
        SetOutcome({c.mode, c.stage, c.hp, 1000, 12000, c.kills, 0, 0});
        EnterResult(kit);
        // Comparing the lists checks the order of the notices as well as their content.
        EXPECT_EQ(ResultState.unlockNotices, c.notices);
        for (int index : {4, 5, 6, 11}) {
            // Going over all four bytes, and not just the expected ones, catches a weapon unlocked
            // without a notice.
            const bool unlocked = std::find(c.notices.begin(), c.notices.end(), index) != c.notices.end();
            EXPECT_EQ(SystemRecord.weaponAvailable[index], unlocked ? 1 : 0) << index;
        }
    }
    // A byte that is neither 0 nor 1 is left alone.
    FrontEndKit kit;
    ResetFrontEndGlobals();
    SystemRecord.weaponAvailable[6] = 2;
    // This makes it the fifth result, so the rule for weapon 6 applies and the value 2 alone holds
    // it back.
    SystemRecord.resultsCount = 4;
    SetOutcome({MODE_PRACTICE, 0, 1000, 1000, 12000, 0, 0, 0});
    EnterResult(kit);
    EXPECT_TRUE(ResultState.unlockNotices.empty());
    EXPECT_EQ(SystemRecord.weaponAvailable[6], 2);
}

TEST(ResultRanking, TheRunTotalEntersThroughTheNameWheel)
{
    struct Case {
        const char* what;
        int32_t total;
        int32_t position;  // 5 and beyond: not shown, not entered
        int32_t rowAfter;  // where the new entry sits
    };
    // NORMAL's rows read 1000, 900 ... 100.
    const Case cases[] = {
        {"601 enters at row 4", 601, 4, 4},
        {"600 does not", 600, 5, -1},
        {"equal to row 2 lands below it", 800, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        // Selects the table with index 1, which is the one checked below.
        Difficulty = DIFFICULTY_NORMAL;
        // Fallen in the first stage of an arcade run: the run total is this
        // stage's score alone.
        SetOutcome({MODE_ARCADE, 0, 0, 1000, 3000, 0, 0, c.total});
        EnterResult(kit);
        EXPECT_EQ(ResultState.runTotal, c.total);
        EXPECT_EQ(ResultState.rankingPosition, c.position);
        EXPECT_EQ(ResultState.ranked, c.position < 5 ? 1 : 0);
        // The two frames of this press are the two steps by which the mark has moved below.
        kit.Press(Result, {KIT_VK_Z});
        EXPECT_EQ(ResultState.state, RESULT_RANKING);
        EXPECT_FLOAT_EQ(ResultState.rankMarkAlpha, -0.96f);  // from -1, eased twice
        kit.Press(Result, {KIT_VK_Z});
        // A total outside the five shown rows skips the name wheel and goes straight to the save
        // question.
        if (c.position > 4) {
            EXPECT_EQ(ResultState.state, RESULT_SAVE_PROMPT);
        } else {
            ASSERT_EQ(ResultState.state, RESULT_RANKING_NAME);
            // "ab", then Left to END: b (2), a (1), _ (0), END (40).
            for (int key : {KIT_VK_RIGHT, KIT_VK_Z, KIT_VK_RIGHT, KIT_VK_Z}) kit.Press(Result, {key});
            for (int i = 0; i < 3; ++i) kit.Press(Result, {KIT_VK_LEFT});
            ASSERT_EQ(ResultState.cursor, NAME_WHEEL_END);
            kit.Press(Result, {KIT_VK_Z});
            EXPECT_EQ(ResultState.state, RESULT_SAVE_PROMPT);
            // The wheel's glyph numbers are stored, not characters: a is 1, b is 2, and places
            // left open are 0.
            const RankingRow& row = RecordImage.ranking[1][c.rowAfter];
            EXPECT_EQ(row.score, c.total);
            EXPECT_EQ(row.name[0], 1u);
            EXPECT_EQ(row.name[1], 2u);
            EXPECT_EQ(row.name[2], 0u);
            // The old row moved down; the one before stays.
            EXPECT_EQ(RecordImage.ranking[1][c.rowAfter + 1].score, c.total == 800 ? 700 : 600);
            // For 601 this is row 3, still 700. For 800 it is row 2, also 800, which shows that
            // the older of two equal totals stays ahead.
            EXPECT_EQ(RecordImage.ranking[1][c.rowAfter - 1].score, 1000 - 100 * (c.rowAfter - 1));
        }
        // No replay: out, and the files are written by the release alone.
        kit.Press(Result, {KIT_VK_RIGHT});
        kit.Press(Result, {KIT_VK_Z});
        ASSERT_EQ(ResultState.state, RESULT_LEAVING);
        // The release frame of the last press was the first of 50 fade frames, so these 49 end the
        // fade with nothing written yet. The next frame releases the scene and saves.
        kit.Frames(Result, 49);
        EXPECT_FALSE(kit.Folder().Exists("record.dat"));
        EXPECT_FALSE(kit.Folder().Exists("system.dat"));
        kit.Frame(Result);
        EXPECT_FALSE(kit.LastFrameDrew());
        EXPECT_EQ(CurrentScene, SCENE_LOBBY);
        EXPECT_EQ(LobbyState.entry, LOBBY_ENTRY_RESULTS);
        // With ten rows to a difficulty, NORMAL's begin at 10, so row 4 is 14. A total that was
        // not entered still passes its position on, as 15.
        EXPECT_EQ(LobbyState.rankingHighlight, c.position + 10);
        std::vector<uint8_t> saved = kit.Folder().Read("record.dat");
        // Has to stop the test on a wrong size, since memcmp below reads a whole image from this
        // buffer.
        ASSERT_EQ(saved.size(), 1584u);
        uint8_t image[RECORD_FILE_SIZE];
        EncodeRecordImage(RecordImage, image);
        EXPECT_EQ(memcmp(saved.data(), image, sizeof image), 0);
        EXPECT_EQ(kit.Folder().Read("system.dat").size(), 76u);
    }
}

TEST(ResultRanking, APracticeResultNeverRanks)
{
    FrontEndKit kit;
    ResetFrontEndGlobals();
    // The total would beat each row of the table, so the mode alone keeps it out.
    SetOutcome({MODE_PRACTICE, 6, 0, 1000, 3000, 0, 0, 900000});
    EnterResult(kit);
    EXPECT_EQ(ResultState.rankingPosition, 9);
    kit.Press(Result, {KIT_VK_Z});
    EXPECT_EQ(ResultState.state, RESULT_SAVE_PROMPT);
}

// The name wheel as a key trace: each row a list of presses or holds and
// what they leave.
TEST(NameWheel, KeyTraces)
{
    struct Step {
        int key;
        int frames;  // held this long (1: a tap), then one frame released
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int32_t cursor;
        int32_t nameLength;
        std::vector<uint32_t> name;
    };
    // Glyph 0 fills a place like any other, so a name of eight zeros can be empty or full;
    // nameLength tells them apart.
    const Case cases[] = {
        {"a tap", {{KIT_VK_RIGHT, 1}}, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a tap left wraps to END", {{KIT_VK_LEFT, 1}}, 40, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        // The counter is 1 at the press (0 in the idle frame before, then
        // counted): the first repeat at frameCounter 16, 15 frames after it.
        {"held 15", {{KIT_VK_RIGHT, 15}}, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"held 16", {{KIT_VK_RIGHT, 16}}, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Then one every 4: 20, 24, 28.
        {"held 29", {{KIT_VK_RIGHT, 29}}, 5, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a glyph", {{KIT_VK_RIGHT, 1}, {KIT_VK_RIGHT, 1}, {KIT_VK_Z, 1}}, 2, 1, {2, 0, 0, 0, 0, 0, 0, 0}},
        {"eight glyphs go to END",
         {{KIT_VK_RIGHT, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1}},
         40,
         8,
         {1, 1, 1, 1, 1, 1, 1, 1}},
        {"and END is locked",
         {{KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_RIGHT, 1},
          {KIT_VK_LEFT, 30}},
         40,
         8,
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"X frees it",
         {{KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_Z, 1},
          {KIT_VK_X, 1},
          {KIT_VK_RIGHT, 1}},
         0,
         7,
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"X takes the last glyph back",
         {{KIT_VK_RIGHT, 1}, {KIT_VK_Z, 1}, {KIT_VK_RIGHT, 1}, {KIT_VK_Z, 1}, {KIT_VK_X, 1}},
         2,
         1,
         {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        SetOutcome({MODE_ARCADE, 0, 0, 1000, 3000, 0, 0, 700});  // ranked at row 4
        EnterResult(kit);
        kit.Press(Result, {KIT_VK_Z});
        kit.Press(Result, {KIT_VK_Z});
        ASSERT_EQ(ResultState.state, RESULT_RANKING_NAME);
        for (const Step& step : c.steps) {
            // The key stays down through the whole step without a release, which is what lets the
            // repeat start.
            for (int i = 0; i < step.frames; ++i) kit.Frame(Result, {step.key});
            kit.Frame(Result);
        }
        EXPECT_EQ(ResultState.state, RESULT_RANKING_NAME);
        EXPECT_EQ(ResultState.cursor, c.cursor);
        // The 41 entries share one turn, 0.15324843 each, so END at 40 lies at 6.129937. With a
        // full name the cursor is on END and the literal is the same angle.
        EXPECT_FLOAT_EQ(ResultState.wheelTarget,
                        c.nameLength == 8 ? 6.129937f : static_cast<float>(c.cursor * 0.15324843));
        EXPECT_EQ(ResultState.nameLength, c.nameLength);
        EXPECT_EQ(std::vector<uint32_t>(ResultState.name, ResultState.name + 8), c.name);
    }
}

TEST(NameWheel, AFullNameIsNeverWrittenPast)
{
    FrontEndKit kit;
    ResetFrontEndGlobals();
    SetOutcome({MODE_ARCADE, 0, 0, 1000, 3000, 0, 0, 700});
    EnterResult(kit);
    kit.Press(Result, {KIT_VK_Z});
    kit.Press(Result, {KIT_VK_Z});
    ASSERT_EQ(ResultState.state, RESULT_RANKING_NAME);
    // A cursor off END with eight glyphs, which the keys never make.
    ResultState.nameLength = 8;
    ResultState.cursor = 5;
    const float after = ResultState.lineAlpha[0];  // the field behind the name
    kit.Press(Result, {KIT_VK_Z});
    // A ninth glyph would go to the place after the last one, where it would show up as a changed
    // lineAlpha[0].
    EXPECT_EQ(ResultState.nameLength, 8);
    EXPECT_EQ(ResultState.lineAlpha[0], after);
    EXPECT_EQ(ResultState.state, RESULT_RANKING_NAME);
}

TEST(NameWheel, TheReplayNameIsSavedAndAnEmptyOneGoesBack)
{
    FrontEndKit kit;
    ResetFrontEndGlobals();
    SetOutcome({MODE_PRACTICE, 0, 1000, 1000, 12000, 0, 0, 700});
    EnterResult(kit);
    kit.Press(Result, {KIT_VK_Z});
    ASSERT_EQ(ResultState.state, RESULT_SAVE_PROMPT);
    kit.Press(Result, {KIT_VK_Z});  // yes
    ASSERT_EQ(ResultState.state, RESULT_REPLAY_NAME);
    // X on an empty name: back to the question.
    kit.Press(Result, {KIT_VK_X});
    EXPECT_EQ(ResultState.state, RESULT_SAVE_PROMPT);
    // The set has to match exactly, so a second sound in the same press would fail as well.
    EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_CANCEL});
    // The question comes back with yes still chosen, so Z alone opens the wheel again.
    kit.Press(Result, {KIT_VK_Z});
    // Three glyphs, X, then END: two glyphs and six 0.
    for (int key : {KIT_VK_RIGHT, KIT_VK_Z, KIT_VK_RIGHT, KIT_VK_Z, KIT_VK_RIGHT, KIT_VK_Z, KIT_VK_X}) {
        kit.Press(Result, {key});
    }
    // X removes a glyph but leaves the cursor on 3, so four steps left pass 2, 1 and 0 and reach
    // END.
    for (int i = 0; i < 4; ++i) kit.Press(Result, {KIT_VK_LEFT});
    ASSERT_EQ(ResultState.cursor, NAME_WHEEL_END);
    EXPECT_FALSE(kit.Folder().Exists("replay\\nkrpl000.rpl"));
    kit.Press(Result, {KIT_VK_Z});
    std::vector<uint8_t> file = kit.Folder().Read("replay\\nkrpl000.rpl");
    // Guards the comparison below, which reads 32 bytes from offset 4.
    ASSERT_GE(file.size(), 4u + 212u);
    // The third glyph was taken back, so its place must hold 0 again and not the 3 typed before.
    const uint32_t expected[8] = {1, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(file.data() + 4, expected, sizeof expected), 0);
    // The first practice result unlocks nothing with the default bytes.
    EXPECT_EQ(ResultState.state, RESULT_LEAVING);
}

TEST(ResultTally, ArcadeKeysAndTheNextStage)
{
    FrontEndKit kit;
    ResetFrontEndGlobals();
    SetOutcome({MODE_ARCADE, 0, 1000, 1000, 12000, 0, 0, 700});
    EnterResult(kit);
    // A and S change the next stage's weapons: 3 to 13, then 6 to 25.
    kit.Press(Result, {KIT_VK_A});
    EXPECT_EQ(SystemRecord.weaponA, 13);
    kit.Press(Result, {KIT_VK_S});
    EXPECT_EQ(SystemRecord.weaponB, 25);
    // The run goes on after this stage, so there is neither a ranking nor a save question and Z
    // leaves at once.
    kit.Press(Result, {KIT_VK_Z});
    ASSERT_EQ(ResultState.state, RESULT_LEAVING);
    // With the press's release frame this makes 50 fade frames and the one that hands over.
    kit.Frames(Result, 50);
    EXPECT_EQ(CurrentScene, SCENE_STAGE);
    EXPECT_EQ(StageIndex, 1);
    // The keys changed SystemRecord; by the time the next stage begins the choice has reached the
    // player.
    EXPECT_EQ(PlayerState.weaponA, 13);
    EXPECT_EQ(PlayerState.weaponB, 25);

    // Not in practice.
    ResetFrontEndGlobals();
    SetOutcome({MODE_PRACTICE, 0, 1000, 1000, 12000, 0, 0, 700});
    EnterResult(kit);
    kit.Press(Result, {KIT_VK_A});
    // The reset put the weapon back to 3, so an unchanged 3 means that the key was ignored.
    EXPECT_EQ(SystemRecord.weaponA, 3);
}

TEST(ResultReplay, AdvancesAt200AndGoesOnByThePlayedStages)
{
    struct Case {
        const char* what;
        int32_t mode;
        int32_t stage;
        // Stages counted from 0. Going on from stage 1 needs stage 2 in this list; having played 3
        // does not help.
        std::vector<int> played;
        uint32_t scene;
        int32_t stageAfter;
        int32_t entry;  // when the lobby follows
    };
    const Case cases[] = {
        {"the next stage was played", MODE_REPLAY, 1, {1, 2}, SCENE_STAGE, 2, -1},
        {"it was not", MODE_REPLAY, 1, {1, 3}, SCENE_LOBBY, 1, LOBBY_ENTRY_REPLAY},
        {"past the last stage", MODE_REPLAY, 6, {6}, SCENE_LOBBY, 6, LOBBY_ENTRY_REPLAY},
        // Any mode from 10 up is playback.
        {"mode 12", 12, 1, {1, 2}, SCENE_STAGE, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        for (int s : c.played) {
            ReplayBuffer.played[s] = 1;
            // Replays hold weapon indexes, which are turned back into numbers when the next stage
            // is set up: 4 gives 13 and 7 gives 25.
            ReplayBuffer.weapons[s] = ReplayWeapons{4, 7};
            ReplayBuffer.option[s] = 3;
        }
        SetOutcome({c.mode, c.stage, 1000, 1000, 12000, 0, 0, 700});
        EnterResult(kit);
        // EnterResult has already run frame 0, so these bring the total to 200 and the one after
        // them is the first to advance.
        kit.Frames(Result, 199);  // frames 1..199
        EXPECT_EQ(ResultState.state, RESULT_TALLY);
        kit.Frame(Result);  // the 201st frame
        EXPECT_EQ(ResultState.state, RESULT_LEAVING);
        // One more than after a press, because the state changed in a single frame with no release
        // frame to count towards the fade: 50 to fade and one to hand over.
        kit.Frames(Result, 51);
        EXPECT_EQ(CurrentScene, c.scene);
        EXPECT_EQ(StageIndex, c.stageAfter);
        if (c.scene == SCENE_STAGE) {
            EXPECT_EQ(PlayerState.weaponA, 13);
            EXPECT_EQ(PlayerState.weaponB, 25);
            EXPECT_EQ(PlayerState.option, 3);
        } else {
            EXPECT_EQ(LobbyState.entry, c.entry);
        }
        // Records and settings are saved on every way out.
        EXPECT_TRUE(kit.Folder().Exists("record.dat"));
        EXPECT_TRUE(kit.Folder().Exists("system.dat"));
    }
    // Z moves it on sooner.
    FrontEndKit kit;
    ResetFrontEndGlobals();
    SetOutcome({MODE_REPLAY, 0, 1000, 1000, 12000, 0, 0, 700});
    EnterResult(kit);
    kit.Press(Result, {KIT_VK_Z});
    EXPECT_EQ(ResultState.state, RESULT_LEAVING);
}

TEST(ResultScene, ModesOutsideTheKnownOnesNeverStick)
{
    struct Case {
        int32_t mode;
        int32_t stateAfterZ;
    };
    // 2 to 9 are live play like practice; 10 and up playback.
    const Case cases[] = {{2, RESULT_SAVE_PROMPT}, {9, RESULT_SAVE_PROMPT}, {10, RESULT_LEAVING}, {40, RESULT_LEAVING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        SetOutcome({c.mode, 0, 1000, 1000, 12000, 0, 0, 700});
        EnterResult(kit);
        kit.Press(Result, {KIT_VK_Z});
        EXPECT_EQ(ResultState.state, c.stateAfterZ);
        // Live play has to answer the save question first; Right and Z decline it. Playback is
        // already leaving.
        if (c.stateAfterZ == RESULT_SAVE_PROMPT) {
            kit.Press(Result, {KIT_VK_RIGHT});
            kit.Press(Result, {KIT_VK_Z});
        }
        ASSERT_EQ(ResultState.state, RESULT_LEAVING);
        kit.Frames(Result, 50);
        EXPECT_EQ(CurrentScene, SCENE_LOBBY);
        EXPECT_EQ(LobbyState.entry, c.mode < 10 ? LOBBY_ENTRY_RESULTS : LOBBY_ENTRY_REPLAY);
    }
}

TEST(ResultScene, LeavingDrawsEveryFadeFrameThenReleasesOnceWithoutDrawing)
{
    FrontEndKit kit;
    ResetFrontEndGlobals();
    // Taken before the scene loads its pictures, so textures the kit holds on its own do not upset
    // the comparison at the end.
    const size_t texturesBefore = Kit().textures.Count();
    SetOutcome({MODE_PRACTICE, 0, 1000, 1000, 12000, 0, 0, 700});
    EnterResult(kit);
    kit.Press(Result, {KIT_VK_Z});
    kit.Press(Result, {KIT_VK_RIGHT});
    // A single frame and not a press, so that no fade frame runs before the counting starts.
    kit.Frame(Result, {KIT_VK_Z});  // no: out
    ASSERT_EQ(ResultState.state, RESULT_LEAVING);
    // The frame that takes the key still presents; with the 50 after it that makes 51.
    int drawn = kit.LastFramePresented() ? 1 : 0;
    for (int i = 0; i < 50; ++i) {
        kit.Frame(Result);
        drawn += kit.LastFramePresented() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 51);
    EXPECT_EQ(CurrentScene, SCENE_RESULT);
    // The fade is over, so this frame frees the scene's pictures and hands over. It must not draw,
    // as there is nothing left to draw with.
    kit.Frame(Result);
    EXPECT_FALSE(kit.LastFramePresented());
    EXPECT_FALSE(kit.LastFrameDrew());
    EXPECT_EQ(CurrentScene, SCENE_LOBBY);
    EXPECT_EQ(SceneInitFlag, 1);
    EXPECT_EQ(Kit().textures.Count(), texturesBefore);
    EXPECT_EQ(Kit().surfaces.Count(), 0u);
    EXPECT_EQ(Kit().fonts.Count(), 0u);
}

}  // namespace
