// The game loop closed end to end on the generated data set, in two legs:
// a practice stage flown, cleared and saved as a replay, which then plays
// back through the same stage states; and an arcade run of two stages that
// takes a ranking name. The files the run leaves are then checked byte by
// byte against images built here from the file layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/frontend/result.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/shots/heavy_shots.h"
#include "support/data_set.h"
#include "support/headless_game.h"
#include "support/replay_check.h"
#include "support/scene_driver.h"
#include "support/state_hash.h"

namespace {

// The stand-in for the stage scripts' clear: from this StageFrame on the
// stage fades out in its closing phase.
constexpr int32_t kClearAt = 300;
// The heroine's fall in the arcade run's second stage: enemy heavy shots
// put on her at these StageFrames, each taking this many hit points.
constexpr int32_t kHitsAt[] = {100, 160, 220, 280};  // 50 frames of invulnerability after each
constexpr int32_t kHitDamage = 300;
// The names entered: "ab" for the replay, "cd" for the ranking.
const std::vector<uint32_t> kReplayName = {1, 2, 0, 0, 0, 0, 0, 0};
const std::vector<uint32_t> kRankingName = {3, 4, 0, 0, 0, 0, 0, 0};

bool InLobby(int32_t state)
{
    return CurrentScene == SCENE_LOBBY && SceneInitFlag == 0 && LobbyState.state == state &&
           FadeState.mode == FADE_NONE;
}

bool InResult(int32_t state)
{
    return CurrentScene == SCENE_RESULT && SceneInitFlag == 0 && ResultState.state == state;
}

bool InStage()
{
    return CurrentScene == SCENE_STAGE && SceneInitFlag == 0;
}

// The flight of a live stage by StageFrame: every arrow alone and paired,
// the first weapon tapped, two dashes.
void FlyByScript(int32_t f, HeadlessFrameInput& input)
{
    auto hold = [&input](int key) { input.keys[static_cast<size_t>(key)] = true; };
    if (f >= 20 && f < 80) hold(KIT_VK_RIGHT);
    if (f >= 80 && f < 120) hold(KIT_VK_UP);
    if (f >= 120 && f < 170) {
        hold(KIT_VK_DOWN);
        hold(KIT_VK_RIGHT);
    }
    if (f >= 170 && f < 220) hold(KIT_VK_LEFT);
    if (f >= 220 && f < 260) {
        hold(KIT_VK_UP);
        hold(KIT_VK_LEFT);
    }
    if (f >= 30 && f % 12 < 2) hold(KIT_VK_Z);
    if (f == 100 || f == 200) hold(KIT_VK_C);
}

// What a result showed, taken in its first frame.
struct ResultSeen {
    int32_t mode;
    int32_t stage;
    int32_t stageTotal;
    int32_t grade;
    int32_t runTotal;
    int32_t hp;
    std::vector<int32_t> unlocks;
    int initFrame;
    int leavingFrame = -1;
};

// Little-endian writers over a byte image, apart from the game's encoders.
void Put32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const std::vector<uint8_t>& image, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(image[at + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

// record.dat as it is made without a file: best grades 5, ranking row r of
// every difficulty named by entry r + 1 with 1000 - 100 r points, stage
// bests of 1000 points, grade 5, weapons 1 and 1, option 1.
std::vector<uint8_t> DefaultRecordFile()
{
    std::vector<uint8_t> image(1584, 0);
    for (size_t i = 0; i < 21; ++i) Put32(image, 4 * i, 5);
    for (size_t d = 0; d < 3; ++d) {
        for (size_t r = 0; r < 10; ++r) {
            const size_t row = 84 + 360 * d + 36 * r;
            for (size_t k = 0; k < 8; ++k) Put32(image, row + 4 * k, static_cast<uint32_t>(r + 1));
            Put32(image, row + 32, static_cast<uint32_t>(1000 - 100 * r));
        }
        for (size_t s = 0; s < 7; ++s) {
            const size_t best = 1164 + 140 * d + 20 * s;
            const uint32_t values[5] = {1000, 5, 1, 1, 1};
            for (size_t k = 0; k < 5; ++k) Put32(image, best + 4 * k, values[k]);
        }
    }
    return image;
}

// system.dat with its defaults: weapons 3 and 6, option 0, the weapons
// 1, 3, 4, 7, 8, 9, 10, 12 and 15 and every option available, NORMAL.
std::vector<uint8_t> DefaultSystemFile()
{
    std::vector<uint8_t> image(76, 0);
    Put32(image, 0x00, 3);
    Put32(image, 0x04, 6);
    for (int index : {1, 3, 4, 7, 8, 9, 10, 12, 15}) image[0x1C + static_cast<size_t>(index)] = 1;
    for (size_t o = 0; o < 4; ++o) image[0x3A + o] = 1;
    Put32(image, 0x40, 1);
    return image;
}

TEST(GameLoop, PracticeAndItsReplayThenAnArcadeRunIntoTheRankings)
{
    HeadlessGame game;
    InstallDataSet(game.Folder());
    ResetFrontEndGlobals();

    // The stage state by StageFrame, for each visit of the stage scene.
    std::vector<StageTrace> visits;
    std::vector<uint32_t> liveWords;  // the practice stage's input log
    std::vector<ResultSeen> results;
    uint32_t lastScene = SCENE_LOGO;
    int shotsPlaced = 0;
    int resultsTaken = 0;

    SceneDriver driver;
    driver.Press("title", [] { return InLobby(LOBBY_TITLE); }, {KIT_VK_Z})
        .Press("practice", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_PRACTICE; }, {KIT_VK_Z})
        .Press("NORMAL", [] { return InLobby(LOBBY_DIFFICULTY) && LobbyState.cursor == 1; }, {KIT_VK_Z})
        .Press("stage 1", [] { return InLobby(LOBBY_STAGE) && LobbyState.cursor == 0; }, {KIT_VK_Z})
        // The practice result: the tally, yes, "ab", END.
        .Press("tally", [] { return InResult(RESULT_TALLY); }, {KIT_VK_Z})
        .Press("yes", [] { return InResult(RESULT_SAVE_PROMPT) && ResultState.cursor == 0; }, {KIT_VK_Z})
        .Press("a", [] { return InResult(RESULT_REPLAY_NAME); }, {KIT_VK_RIGHT})
        .Press("take a", [] { return InResult(RESULT_REPLAY_NAME) && ResultState.cursor == 1; }, {KIT_VK_Z})
        .Press("b", [] { return ResultState.nameLength == 1; }, {KIT_VK_RIGHT})
        .Press("take b", [] { return ResultState.cursor == 2; }, {KIT_VK_Z})
        .Press("to _", [] { return ResultState.nameLength == 2 && ResultState.cursor == 2; }, {KIT_VK_LEFT})
        .Press("to a", [] { return ResultState.cursor == 1; }, {KIT_VK_LEFT})
        .Press("to _ again", [] { return ResultState.cursor == 0; }, {KIT_VK_LEFT})
        .Press("END", [] { return ResultState.cursor == NAME_WHEEL_END; }, {KIT_VK_Z})
        // The lobby on the stage records, with the mark of the new record.
        .Press(
            "leave the records", [] { return InLobby(LOBBY_RANKING); }, {KIT_VK_X},
            [] {
                EXPECT_EQ(LobbyState.page, 1);
                EXPECT_EQ(LobbyState.cursor, DIFFICULTY_NORMAL);
                EXPECT_EQ(LobbyState.newRecord[7], 1);
            })
        .Press("round to the quit item", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == 0; }, {KIT_VK_UP})
        .Press("up to the replays", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_QUIT; }, {KIT_VK_UP})
        .Press("the replays", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_REPLAYS; }, {KIT_VK_Z})
        .Press("the first", [] { return InLobby(LOBBY_REPLAYS) && LobbyState.replayHeaders.size() == 1; }, {KIT_VK_Z})
        .Press("its stage 1", [] { return InLobby(LOBBY_REPLAY_STAGE) && LobbyState.cursor == 0; }, {KIT_VK_Z})
        // Played back; its result moves on by itself and returns here.
        .Press("back to the list", [] { return InLobby(LOBBY_REPLAY_STAGE) && GameMode == MODE_REPLAY; }, {KIT_VK_X})
        .Press("back to the menu", [] { return InLobby(LOBBY_REPLAYS); }, {KIT_VK_X})
        .Press("up to the rankings", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_REPLAYS; },
               {KIT_VK_UP})
        .Press("up to the weapons", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_RANKINGS; },
               {KIT_VK_UP})
        .Press("up to arcade", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_WEAPONS; }, {KIT_VK_UP})
        .Press("arcade", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_ARCADE; }, {KIT_VK_Z})
        .Press("NORMAL again", [] { return InLobby(LOBBY_DIFFICULTY) && LobbyState.cursor == 1; }, {KIT_VK_Z})
        // Stage 1 cleared: weapon A to the next in the tally, then on.
        .Press(
            "weapon A", [] { return InResult(RESULT_TALLY) && GameMode == MODE_ARCADE; }, {KIT_VK_A},
            [] { EXPECT_EQ(SystemRecord.weaponA, 3); })
        .Press("stage 2", [] { return InResult(RESULT_TALLY) && SystemRecord.weaponA == 13; }, {KIT_VK_Z})
        // The heroine falls in stage 2: the summary, the ranking name "cd".
        .Press(
            "tally 2", [] { return InResult(RESULT_TALLY) && StageIndex == 1; }, {KIT_VK_Z},
            [] { EXPECT_EQ(PlayerState.weaponA, 13); })
        .Press("summary", [] { return InResult(RESULT_RANKING); }, {KIT_VK_Z})
        .Press("c", [] { return InResult(RESULT_RANKING_NAME); }, {KIT_VK_LEFT})
        .Press("to c", [] { return ResultState.cursor == NAME_WHEEL_END; }, {KIT_VK_RIGHT})
        .Press("to c.", [] { return ResultState.cursor == 0; }, {KIT_VK_RIGHT})
        .Press("to c..", [] { return ResultState.cursor == 1; }, {KIT_VK_RIGHT})
        .Press("to c...", [] { return ResultState.cursor == 2; }, {KIT_VK_RIGHT})
        .Press("take c", [] { return ResultState.cursor == 3; }, {KIT_VK_Z})
        .Press("d", [] { return ResultState.nameLength == 1; }, {KIT_VK_RIGHT})
        .Press("take d", [] { return ResultState.cursor == 4; }, {KIT_VK_Z})
        .Press("back", [] { return ResultState.nameLength == 2 && ResultState.cursor == 4; }, {KIT_VK_LEFT})
        .Press("back.", [] { return ResultState.cursor == 3; }, {KIT_VK_LEFT})
        .Press("back..", [] { return ResultState.cursor == 2; }, {KIT_VK_LEFT})
        .Press("back...", [] { return ResultState.cursor == 1; }, {KIT_VK_LEFT})
        .Press("back....", [] { return ResultState.cursor == 0; }, {KIT_VK_LEFT})
        .Press("END 2", [] { return ResultState.cursor == NAME_WHEEL_END; }, {KIT_VK_Z})
        .Press("no", [] { return InResult(RESULT_SAVE_PROMPT) && ResultState.cursor == 0; }, {KIT_VK_RIGHT})
        .Press("no, out", [] { return InResult(RESULT_SAVE_PROMPT) && ResultState.cursor == 1; }, {KIT_VK_Z})
        // The rankings with the new row; the menu; the quit item.
        .Press(
            "leave the rankings", [] { return InLobby(LOBBY_RANKING); }, {KIT_VK_X},
            [] {
                EXPECT_EQ(LobbyState.page, 0);
                EXPECT_EQ(LobbyState.rankingHighlight, 10 + 0);
            })
        .Press("up", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_ARCADE; }, {KIT_VK_UP})
        .Press("up to quit", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_PRACTICE; }, {KIT_VK_UP})
        .Press("quit", [] { return InLobby(LOBBY_MENU) && LobbyState.cursor == MENU_QUIT; }, {KIT_VK_Z});

    driver.EveryFrame([&](int frame, HeadlessFrameInput& input) {
        // A new visit of a scene starts in the frame after its init flag is
        // seen.
        const bool entering = SceneInitFlag == 1;
        if (CurrentScene == SCENE_STAGE && entering) visits.emplace_back();
        if (InStage() && !visits.empty()) {
            visits.back()[StageFrame] = HashStageStateParts();
            if (GameMode < MODE_FIRST_PLAYBACK && !PauseState.PauseOpen) FlyByScript(StageFrame, input);
            // The stand-ins, by StageFrame: the clear, and the fall in the
            // arcade run's second stage.
            const bool fallStage = GameMode == MODE_ARCADE && StageIndex == 1;
            if (!fallStage && StageFrame >= kClearAt && StagePhase != STAGE_PHASE_CLOSING) {
                StartFade(FADE_COVER_WIPE, 0.01f);
                StagePhase = STAGE_PHASE_CLOSING;
            }
            if (StagePhase == STAGE_PHASE_CLOSING && FadeState.mode == FADE_NONE) StageEndFlag = 1;
            if (fallStage) {
                for (int32_t at : kHitsAt) {
                    if (StageFrame != at) continue;
                    const int32_t slot = SpawnHeavyShot(0, PlayerState.x, PlayerState.y, 0, 0, 0, 0);
                    if (slot >= 0) {
                        HeavyShots[slot].damage = kHitDamage;
                        shotsPlaced += 1;
                    }
                }
            }
        }
        if (CurrentScene == SCENE_RESULT && !entering && lastScene != SCENE_RESULT) {
            if (GameMode == MODE_PRACTICE && liveWords.empty()) liveWords = StageInputLog;
            results.push_back(ResultSeen{GameMode, StageIndex, ResultState.stageTotal, ComputeStageGrade(),
                                         ResultState.runTotal, PlayerState.hp, ResultState.unlockNotices, frame - 1});
        }
        if (CurrentScene == SCENE_RESULT && !results.empty() && results.back().leavingFrame < 0 &&
            ResultState.state == RESULT_LEAVING) {
            results.back().leavingFrame = frame - 1;
        }
        // Weapons unlocked on the way are looked at and passed.
        if (InResult(RESULT_UNLOCKS) && frame % 10 == 0) input.keys[KIT_VK_Z] = true;
        if (!entering) lastScene = CurrentScene;
        resultsTaken = static_cast<int>(results.size());
    });
    driver.Attach(game);
    const int limit = 9000;
    game.Run(limit);

    ASSERT_TRUE(driver.AllDone()) << "waiting for: " << driver.Waiting() << " (scene " << CurrentScene << ", results "
                                  << resultsTaken << ")";
    EXPECT_LT(game.Record().framesRun, limit);
    EXPECT_EQ(CurrentScene, SCENE_QUIT);

    // Stage visits: practice, its playback, arcade stage 1, arcade stage 2.
    ASSERT_EQ(visits.size(), 4u);
    ASSERT_EQ(results.size(), 4u);
    // The playback went through the live stage's states, frame by frame.
    EXPECT_GT(visits[0].size(), static_cast<size_t>(kClearAt));
    EXPECT_EQ(visits[1].size(), visits[0].size());
    std::string part;
    EXPECT_EQ(FirstDifference(visits[0], visits[1], part), 0) << part;
    // The replay's result moved on by itself in its 201st frame.
    EXPECT_EQ(results[1].mode, MODE_REPLAY);
    EXPECT_EQ(results[1].leavingFrame - results[1].initFrame, 200);
    EXPECT_EQ(results[1].stageTotal, results[0].stageTotal);
    // The fall, by the heavy shots put on her: hp 0, no life or time bonus.
    EXPECT_EQ(shotsPlaced, static_cast<int>(std::size(kHitsAt)));
    EXPECT_EQ(results[3].stage, 1);
    EXPECT_EQ(results[3].hp, 0);
    EXPECT_GT(results[2].hp, 0);
    const int32_t runTotal = results[2].stageTotal + results[3].stageTotal;
    EXPECT_EQ(results[3].runTotal, runTotal);
    EXPECT_GT(runTotal, 1000);  // ranked first

    // record.dat, from its layout: the best grades and stage bests of NORMAL
    // stages 1 and 2, and the new row 0 with the old rows pushed down.
    std::vector<uint8_t> record = DefaultRecordFile();
    const int32_t bestGrade1 = std::min(results[0].grade, results[2].grade);
    Put32(record, 4 * 7, static_cast<uint32_t>(bestGrade1));
    Put32(record, 4 * 8, static_cast<uint32_t>(std::min(5, results[3].grade)));
    const bool arcadeBest = results[2].stageTotal > results[0].stageTotal;
    const ResultSeen& best1 = arcadeBest ? results[2] : results[0];
    const uint32_t stageBest1[5] = {static_cast<uint32_t>(best1.stageTotal), static_cast<uint32_t>(best1.grade), 1, 3,
                                    0};
    for (size_t k = 0; k < 5; ++k) Put32(record, 1164 + 140 + 4 * k, stageBest1[k]);
    if (results[3].stageTotal > 1000) {
        const uint32_t stageBest2[5] = {static_cast<uint32_t>(results[3].stageTotal),
                                        static_cast<uint32_t>(results[3].grade), 4, 3, 0};
        for (size_t k = 0; k < 5; ++k) Put32(record, 1164 + 140 + 20 + 4 * k, stageBest2[k]);
    }
    const size_t normal = 84 + 360;
    for (size_t r = 5; r >= 1; --r) {
        // Rows 0..4 down to 1..5; row 5's old entry is gone.
        std::memcpy(&record[normal + 36 * r], &DefaultRecordFile()[normal + 36 * (r - 1)], 36);
    }
    for (size_t k = 0; k < 8; ++k) Put32(record, normal + 4 * k, kRankingName[k]);
    Put32(record, normal + 32, static_cast<uint32_t>(runTotal));
    EXPECT_EQ(game.Folder().Read("record.dat"), record);

    // system.dat: three results, weapon A 13, NORMAL, and what was unlocked.
    std::vector<uint8_t> system = DefaultSystemFile();
    Put32(system, 0x00, 13);
    Put32(system, 0x48, 3);
    for (const ResultSeen& seen : results) {
        for (int32_t index : seen.unlocks) system[0x1C + static_cast<size_t>(index)] = 1;
    }
    EXPECT_EQ(game.Folder().Read("system.dat"), system);

    // The replay: the version, the header, the live words.
    std::vector<uint8_t> replay = game.Folder().Read("replay\\nkrpl000.rpl");
    ASSERT_GE(replay.size(), 216u + 4 * liveWords.size());
    EXPECT_EQ(Get32(replay, 0), 1001u);
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(Get32(replay, 4 + 4 * k), kReplayName[k]) << k;
    EXPECT_EQ(Get32(replay, 4 + 32), 1u);  // NORMAL
    for (size_t s = 0; s < 7; ++s) {
        SCOPED_TRACE(testing::Message() << "stage " << s + 1);
        EXPECT_EQ(replay[4 + 36 + s], s == 0 ? 1 : 0);
        EXPECT_EQ(Get32(replay, 4 + 44 + 8 * s), s == 0 ? 1u : 1u);
        EXPECT_EQ(Get32(replay, 4 + 48 + 8 * s), s == 0 ? 3u : 1u);
        EXPECT_EQ(Get32(replay, 4 + 100 + 4 * s), 0u);
        EXPECT_EQ(Get32(replay, 4 + 128 + 4 * s), s == 0 ? liveWords.size() : 0u);
        EXPECT_EQ(Get32(replay, 4 + 156 + 4 * s), s == 0 ? static_cast<uint32_t>(results[0].stageTotal) : 0u);
        EXPECT_EQ(Get32(replay, 4 + 184 + 4 * s), s == 0 ? static_cast<uint32_t>(results[0].grade) : 5u);
    }
    EXPECT_EQ(replay[4 + 43], 0);
    for (size_t i = 0; i < liveWords.size(); ++i) ASSERT_EQ(Get32(replay, 216 + 4 * i), liveWords[i]) << i;
}

}  // namespace
