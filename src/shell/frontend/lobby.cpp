// The lobby scene: set-up, the frame with its panel fades and the keys of
// each state, the weapon panel's picture and text, and the release that
// starts a stage or quits.
#include "shell/frontend/lobby.h"

#include <iterator>
#include <span>
#include <string>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/replay.h"
#include "shell/scene.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/player.h"

// Runs the lobby as a state machine over the shared LobbyState. Each frame LobbyScene sets up if
// asked, eases the panel alphas and lets the key table of the current state change state, cursor
// and page; what cursor and page count depends on that state. A choice that leaves stores the next
// scene and starts a covering fade through StartLeaving. Drawing goes on until that fade is over,
// then LobbyRelease hands the choices to the stage, frees what LobbyInit created and saves the
// record.
LobbyStateData LobbyState;

// Indexed by GetWeaponIndex, like LobbyWeaponDescriptions; a new weapon row needs an entry in
// both. Several rows share one picture.
const char* const LobbyWeaponPictures[LOBBY_WEAPON_ROWS] = {
    /* 0 */ "beamrifle",   /* 1 */ "beamrifle", /* 2 */ "handgun", /* 3 */ "bazzoka", /* 4 */ "barukan",
    /* 5 */ "beambazzoka", /* 6 */ "spread",    /* 7 */ "super",   /* 8 */ "highmat", /* 9 */ "bit",
    /* 10 */ "flame",      /* 11 */ "trap",     /* 12 */ "sword",  /* 13 */ "sword",  /* 14 */ "sword",
    /* 15 */ "blade",      /* 16 */ "sword",    /* 17 */ "sword",  /* 18 */ "sword",  /* 19 */ "sword",
    /* 20 */ "sword",      /* 21 */ "sword",
};
static_assert(std::size(LobbyWeaponPictures) == LOBBY_WEAPON_ROWS);

// Indexed by SystemRecord.option, as is LobbyOptionDescriptions; ShowWeaponInfo reads both up to
// OPTION_COUNT - 1, so neither may be shorter than that.
const char* const LobbyOptionPictures[4] = {"beamrifle", "pod", "handgun", "bazzoka"};

namespace {

constexpr const char* kNoDescription = "解説\n解説";

}  // namespace

// The line breaks are part of the text: ShowWeaponInfo passes it whole to one draw call on a 256 x
// 256 texture. Where a literal is split in two, the pieces join without a break.
const char* const LobbyWeaponDescriptions[LOBBY_WEAPON_ROWS] = {
    /* 0 */ kNoDescription,
    /* 1 */ "このゲームの基本攻撃。\n威力があり隙が少ないため\n使い勝手がよい。\nダッシュ中は攻撃が分散する。",
    /* 2 */ kNoDescription,
    /* 3 */
    "威力が高く、着弾した周囲にも\nダメージを与えることができる。\n隙が大きく、敵の実弾に潰される\n場合もある。\n至近距"
    "離射撃で威力がアップ。",
    /* 4 */
    "押しっぱなしにより連射ができ、\n移動しながらの攻撃も可能。\nハイパーアタックでは全方向に\n対して攻撃を行なう。",
    /* 5 */
    "バズーカと同じで弾速は遅いが、\nビームの属性があり威力も高い。\nさらに押しっぱなしによる\nチャージで強力な攻撃が行"
    "なえ、\n広範囲のハイパー技を持つ。",
    /* 6 */ "分散型のビーム攻撃。\n広範囲で隙が少なめだが、\n射程距離は微妙。\nダッシュによりさらに射角が\n広がる。",
    /* 7 */
    "レーザによる貫通攻撃を行なう。\n威力が高く、通常は掃射\nダッシュ時は移動が可能。\n攻撃時間は長いが、ダッシュに\nよ"
    "り任意に中断することができる。",
    /* 8 */
    "分散型広範囲のビーム攻撃。\n一度の発射数が多く、射程も長い\nが、狙って当てるのは難しい。\n４本のレーザによる最大範"
    "囲の\nボム技を有する。",
    /* 9 */
    "ビットを放ち自動で攻撃する。\n一定時間で消え、一画面に\n５体まで放出することができる。\nビットの有無でハイパー攻撃"
    "が\n変化する。",
    /* 10 */ "炎による攻撃で、掃射しながら\n移動と回転が可能。\n射程は短いが威力は高く、\n敵や実弾を貫通する。",
    /* 11 */
    "設置個所に一定時間ダメージを与\nえる電磁マットを展開。\n攻撃だけでなく守備にも優れる。\n但し、重ね置きによるダメー"
    "ジの\n重複はしない。",
    /* 12 */
    "近距離攻撃を行なう。威力が高く、\n通常の攻撃は３回まで連続斬りが\nできる。攻撃が敵本体に当たると\nシールドが発生す"
    "る。ロックの\n有無、ダッシュで攻撃が変化する。",
    /* 13 */ kNoDescription,
    /* 14 */ kNoDescription,
    /* 15 */
    "ビームの刃を纏ってダッシュ攻撃\nを行なう。小型の敵やミサイルは\nなぎ払うことができるがダッシュ\nと違い、ビームを回"
    "避することは\nできない。",
    /* 16 */ kNoDescription,
    /* 17 */ kNoDescription,
    /* 18 */ kNoDescription,
    /* 19 */ kNoDescription,
    /* 20 */ kNoDescription,
    /* 21 */ kNoDescription,
};
static_assert(std::size(LobbyWeaponDescriptions) == LOBBY_WEAPON_ROWS);

const char* const LobbyOptionDescriptions[4] = {
    /* 0 */ "－\n",
    /* 1 */ "ヒートゲージが０％の場合、\nＨＰが徐々に回復します。",
    /* 2 */ "ヒートゲージの上昇を\n抑制します。",
    /* 3 */ "リングによるハイパーゲージの\n上昇を推進します。",
};

namespace {

constexpr const char* kSystemArchive = "gf\\system.dat";
constexpr const char* kFontFace = "ＭＳ ゴシック";
// Serves as both the clear colour and the fog colour, so distant fogged shapes melt into the
// background.
constexpr uint32_t kSkyColour = 0xFF001432;

// Resets the handle after the release, so a field such as weaponPicture reads as empty until
// something new is loaded into it.
void ReleaseTexture(KitTexture& texture)
{
    Release(texture);
    texture = KitTexture{};
}

// A header change: the new strip slides in over the old one.
void SetHeader(int32_t to, int32_t from)
{
    LobbyState.panelTo = to;
    LobbyState.panelFrom = from;
    // EasePanels raises this by 0.05 every frame, so the change takes about 20 frames.
    LobbyState.panelBlend = 0;
}

// Handles one step past either end, not a full modulo: with count 3, -1 gives 2 and 3 gives 0, but
// 5 gives 0 as well. Callers move by one.
int32_t Wrap(int32_t value, int32_t count)
{
    return value < 0 ? count - 1 : value >= count ? 0 : value;
}

void ClearNewRecords()
{
    for (uint8_t& flag : LobbyState.newRecord) flag = 0;
}

// Signed, so that it compares directly with page and cursor sums, which may be -1 for a moment in
// ReplayUp.
int32_t ReplayCount()
{
    return static_cast<int32_t>(LobbyState.replayHeaders.size());
}

// ---- Panel fades -----------------------------------------------------------

bool InState(int32_t state)
{
    return LobbyState.state == state;
}

bool RisesAlways()
{
    return true;
}
bool RisesOnTitle()
{
    return InState(LOBBY_TITLE);
}
bool RisesOnStage()
{
    return InState(LOBBY_STAGE);
}
bool RisesOnMenu()
{
    return InState(LOBBY_MENU);
}
bool RisesOnWeapons()
{
    return InState(LOBBY_WEAPON);
}
// The same three states whose key tables let A and S cycle the weapons, so the loadout is visible
// wherever those keys change it.
bool RisesOnLoadout()
{
    return InState(LOBBY_MENU) || InState(LOBBY_DIFFICULTY) || InState(LOBBY_STAGE);
}
bool RisesOnDifficulty()
{
    return InState(LOBBY_DIFFICULTY);
}
bool RisesOnReplays()
{
    return InState(LOBBY_REPLAYS) || InState(LOBBY_REPLAY_STAGE);
}
// Rankings and records are pages 0 and 1 of one state; turning the page makes one of these two
// conditions true and the other false, so the panels cross-fade.
bool RisesOnRankings()
{
    return InState(LOBBY_RANKING) && LobbyState.page == 0;
}
bool RisesOnRecords()
{
    return InState(LOBBY_RANKING) && LobbyState.page == 1;
}
// Covers the ranking state with both of its pages and the two replay states, so the dimming holds
// steady while the player moves between pages or between list and stage choice.
bool RisesOnDim()
{
    return InState(LOBBY_RANKING) || RisesOnReplays();
}

// Each value rises by its step while its panel is shown and falls by it
// otherwise, clamped to 0..1.
struct PanelFade {
    // A pointer to member, so the table below can be constant and still name the fields that
    // EasePanels changes in LobbyState.
    float LobbyStateData::*value;
    float step;
    bool (*rises)();
};

// A step of 0.05 takes 20 frames from 0 to 1, 0.025 takes 40 and 0.02 takes 50. Some rows share a
// condition but need values of their own: MenuStep restarts menuHelpAlpha without touching
// menuAlpha, and ReplayUp and ReplayDown do the same with replayDetailAlpha. Each row changes just
// its own value, so the order of the rows does not matter.
constexpr PanelFade PanelFades[] = {
    {&LobbyStateData::panelBlend, 0.05f, RisesAlways},
    {&LobbyStateData::titleAlpha, 0.02f, RisesOnTitle},
    {&LobbyStateData::wheelAlpha, 0.05f, RisesOnStage},
    {&LobbyStateData::menuAlpha, 0.05f, RisesOnMenu},
    {&LobbyStateData::menuHelpAlpha, 0.05f, RisesOnMenu},
    {&LobbyStateData::weaponAlpha, 0.05f, RisesOnWeapons},
    {&LobbyStateData::loadoutAlpha, 0.05f, RisesOnLoadout},
    {&LobbyStateData::difficultyAlpha, 0.05f, RisesOnDifficulty},
    {&LobbyStateData::replayAlpha, 0.05f, RisesOnReplays},
    {&LobbyStateData::replayDetailAlpha, 0.05f, RisesOnReplays},
    {&LobbyStateData::rankingAlpha, 0.05f, RisesOnRankings},
    {&LobbyStateData::bestAlpha, 0.05f, RisesOnRecords},
    {&LobbyStateData::dimAlpha, 0.025f, RisesOnDim},
};

void EasePanels()
{
    for (const PanelFade& fade : PanelFades) {
        float& value = LobbyState.*fade.value;
        // The outgoing panel falls while the incoming one rises, so a state change needs no fade
        // code of its own. Overshoot is cut off below: 0.98 + 0.05 ends as 1.
        value = fade.rises() ? value + fade.step : value - fade.step;
        if (value < 0) value = 0;
        if (value > 1) value = 1;
    }
}

// ---- Keys shared by several states ------------------------------------------

void CycleWeaponAForward()
{
    // The first argument is the weapon slot, 0 for A and 1 for B, the same numbers that
    // WeaponChoiceStep passes from its cursor.
    CycleWeaponChoice(0, +1);
}

void CycleWeaponBForward()
{
    CycleWeaponChoice(1, +1);
}

void StartLeaving(int32_t nextScene)
{
    LobbyState.nextScene = nextScene;
    // Started in the same call that sets LOBBY_LEAVING. Otherwise the next frame could find that
    // state with the mode still FADE_NONE from an earlier fade, and LobbyScene would release the
    // lobby with no transition.
    StartFade(FADE_COVER_WIPE, 0.02f);
    // This state has no keys, so the choice cannot be changed or repeated while the fade runs.
    LobbyState.state = LOBBY_LEAVING;
}

// ---- LOBBY_TITLE ------------------------------------------------------------

void TitleConfirm()
{
    LobbyState.cursor = 0;
    LobbyState.page = 0;
    // No SetHeader is needed here: LobbyInit has already given the title entry the menu header.
    LobbyState.state = LOBBY_MENU;
    PlaySE(SE_DECIDE);
}

// ---- LOBBY_MENU -------------------------------------------------------------

void MenuStep(int32_t delta)
{
    LobbyState.cursor = Wrap(LobbyState.cursor + delta, MENU_ITEM_COUNT);
    PlaySE(SE_CURSOR);
    // Makes the help of the newly chosen item fade in from nothing instead of switching at full
    // strength.
    LobbyState.menuHelpAlpha = 0;
}

void MenuUp()
{
    MenuStep(-1);
}

void MenuDown()
{
    MenuStep(+1);
}

void OpenDifficulty(int32_t mode)
{
    // Kept while the difficulty is chosen: DifficultyConfirm reads it to start at once or open the
    // wheel, and DifficultyBack to find the menu item to return to.
    GameMode = mode;
    LobbyState.state = LOBBY_DIFFICULTY;
    // From here the cursor counts difficulties, 0 to 2, and no longer menu items; every state
    // change has to set it to a value of the new state.
    LobbyState.cursor = SystemRecord.difficulty;
    SetHeader(LOBBY_HEADER_DIFFICULTY, LOBBY_HEADER_MENU);
}

void MenuConfirm()
{
    PlaySE(SE_DECIDE);
    switch (LobbyState.cursor) {
        case MENU_PRACTICE: OpenDifficulty(MODE_PRACTICE); break;
        case MENU_ARCADE: OpenDifficulty(MODE_ARCADE); break;
        case MENU_WEAPONS:
            LobbyState.state = LOBBY_WEAPON;
            LobbyState.cursor = 0;
            SetHeader(LOBBY_HEADER_WEAPONS, LOBBY_HEADER_MENU);
            // Has to follow the new state's cursor: ShowWeaponInfo picks the row from it, and the
            // menu's own item number would show the wrong one.
            ShowWeaponInfo();
            break;
        case MENU_RANKINGS:
            LobbyState.state = LOBBY_RANKING;
            LobbyState.page = 0;
            // In the ranking state the cursor is the difficulty whose tables are shown. It starts
            // at the saved one, and moving it there does not change the saved one.
            LobbyState.cursor = SystemRecord.difficulty;
            SetHeader(LOBBY_HEADER_RANKINGS, LOBBY_HEADER_MENU);
            break;
        case MENU_REPLAYS:
            LobbyState.state = LOBBY_REPLAYS;
            LobbyState.cursor = 0;
            LobbyState.page = 0;
            LobbyState.selectedReplay = 0;
            SetHeader(LOBBY_HEADER_REPLAYS, LOBBY_HEADER_MENU);
            break;
        case MENU_QUIT: StartLeaving(SCENE_QUIT); break;
        default: break;
    }
}

// ---- LOBBY_DIFFICULTY -------------------------------------------------------

void DifficultyUp()
{
    LobbyState.cursor = Wrap(LobbyState.cursor - 1, 3);
    PlaySE(SE_CURSOR);
}

void DifficultyDown()
{
    LobbyState.cursor = Wrap(LobbyState.cursor + 1, 3);
    PlaySE(SE_CURSOR);
}

void DifficultyConfirm()
{
    PlaySE(SE_DECIDE);
    // The record keeps the choice for the next visit, since LobbyRelease saves it; Difficulty is
    // the value for the coming run.
    SystemRecord.difficulty = LobbyState.cursor;
    Difficulty = LobbyState.cursor;
    if (GameMode == MODE_ARCADE) {
        // An arcade run begins at the first stage, whatever stage was practised last.
        StageIndex = 0;
        StartLeaving(SCENE_STAGE);
    } else if (GameMode == MODE_PRACTICE) {
        LobbyState.nextScene = SCENE_STAGE;
        // The wheel opens on the current stage without turning.
        LobbyState.wheelAngle = static_cast<float>(static_cast<double>(StageIndex) * LOBBY_WHEEL_STEP);
        // With target and angle equal, TurnToward has no distance left to cover.
        LobbyState.wheelTarget = LobbyState.wheelAngle;
        LobbyState.cursor = StageIndex;
        LobbyState.state = LOBBY_STAGE;
        SetHeader(LOBBY_HEADER_STAGE, LOBBY_HEADER_MENU);
    }
}

void DifficultyBack()
{
    // Backing out still remembers the highlighted difficulty, so the screen reopens on it.
    SystemRecord.difficulty = LobbyState.cursor;
    LobbyState.state = LOBBY_MENU;
    LobbyState.cursor = GameMode == MODE_ARCADE ? MENU_ARCADE : MENU_PRACTICE;
    SetHeader(LOBBY_HEADER_MENU, LOBBY_HEADER_DIFFICULTY);
    PlaySE(SE_CANCEL);
}

// ---- LOBBY_STAGE ------------------------------------------------------------

void WheelStep(int32_t delta)
{
    LobbyState.cursor = Wrap(LobbyState.cursor + delta, STAGE_COUNT);
    // Updated with every step, so leaving the wheel and coming back through DifficultyConfirm
    // reopens it on this stage.
    StageIndex = LobbyState.cursor;
    // Computed from the stage number rather than added to the old target, so repeated steps gather
    // no rounding error. It is the same expression that DifficultyConfirm uses, and LobbyScene
    // turns wheelAngle towards it frame by frame.
    LobbyState.wheelTarget = static_cast<float>(static_cast<double>(LobbyState.cursor) * LOBBY_WHEEL_STEP);
    PlaySE(SE_CURSOR);
}

// Up or Right turns the wheel back a stage, Down or Left on.
void WheelBack()
{
    WheelStep(-1);
}

void WheelOn()
{
    WheelStep(+1);
}

void StageConfirm()
{
    StageIndex = LobbyState.cursor;
    StartLeaving(SCENE_STAGE);
    PlaySE(SE_DECIDE);
}

void StageBack()
{
    StageIndex = LobbyState.cursor;
    LobbyState.state = LOBBY_DIFFICULTY;
    // The cursor held a stage number, which may be outside the three difficulties.
    LobbyState.cursor = SystemRecord.difficulty;
    SetHeader(LOBBY_HEADER_DIFFICULTY, LOBBY_HEADER_MENU);
    PlaySE(SE_CANCEL);
}

// ---- LOBBY_WEAPON -----------------------------------------------------------

void WeaponRowStep(int32_t delta)
{
    // Three rows: 0 is weapon A, 1 is weapon B and 2 is the option.
    LobbyState.cursor = Wrap(LobbyState.cursor + delta, 3);
    PlaySE(SE_CURSOR);
    ShowWeaponInfo();
}

void WeaponRowUp()
{
    WeaponRowStep(-1);
}

void WeaponRowDown()
{
    WeaponRowStep(+1);
}

// The option steps to the next one that may be chosen; after four steps
// without one it stays.
void StepOption(int32_t direction)
{
    int32_t option = SystemRecord.option;
    for (int step = 0; step < OPTION_COUNT; ++step) {
        // With options 0 and 2 available and 0 chosen, a forward step tries 1, skips it and stores
        // 2. The last pass comes round to the current option, so if that is the sole available one
        // it is simply stored again.
        option = Wrap(option + (direction > 0 ? 1 : -1), OPTION_COUNT);
        if (SystemRecord.optionAvailable[option] == 1) {
            SystemRecord.option = option;
            return;
        }
    }
}

void WeaponChoiceStep(int32_t direction)
{
    if (LobbyState.cursor == 2) {
        StepOption(direction);
    } else {
        CycleWeaponChoice(LobbyState.cursor, direction);
    }
    // Has to follow the change, because it reads the choice back from SystemRecord to load the
    // picture and text.
    ShowWeaponInfo();
    PlaySE(SE_CURSOR);
}

void WeaponChoiceForward()
{
    WeaponChoiceStep(+1);
}

void WeaponChoiceBack()
{
    WeaponChoiceStep(-1);
}

void WeaponsDone()
{
    // X and Z both end here, since each step has already been stored and there is nothing to
    // confirm or undo.
    LobbyState.state = LOBBY_MENU;
    LobbyState.cursor = MENU_WEAPONS;
    SetHeader(LOBBY_HEADER_MENU, LOBBY_HEADER_WEAPONS);
    PlaySE(SE_DECIDE);
}

// ---- LOBBY_RANKING ----------------------------------------------------------

void RankingPageUp()
{
    // With two pages, up and down both switch to the other one.
    LobbyState.page = Wrap(LobbyState.page - 1, 2);
    PlaySE(SE_CURSOR);
}

void RankingPageDown()
{
    LobbyState.page = Wrap(LobbyState.page + 1, 2);
    PlaySE(SE_CURSOR);
}

void RankingDifficultyLeft()
{
    LobbyState.cursor = Wrap(LobbyState.cursor - 1, 3);
    PlaySE(SE_CURSOR);
}

void RankingDifficultyRight()
{
    LobbyState.cursor = Wrap(LobbyState.cursor + 1, 3);
    PlaySE(SE_CURSOR);
}

void RankingLeave()
{
    LobbyState.state = LOBBY_MENU;
    // After a run the cursor waits on the item of the mode just played.
    if (LobbyState.entry == LOBBY_ENTRY_RESULTS) {
        LobbyState.cursor = GameMode == MODE_ARCADE ? MENU_ARCADE : MENU_PRACTICE;
    } else {
        LobbyState.cursor = MENU_RANKINGS;
    }
    // Reset after the test above. The next visit to the rankings then comes from the menu, and
    // leaving it must return to MENU_RANKINGS.
    LobbyState.entry = LOBBY_ENTRY_MENU;
    SetHeader(LOBBY_HEADER_MENU, LOBBY_HEADER_RANKINGS);
    PlaySE(SE_CANCEL);
    // The marks left by a finished run last for one visit to the rankings; they go here together
    // with the highlighted row.
    ClearNewRecords();
    LobbyState.rankingHighlight = LOBBY_NO_HIGHLIGHT;
}

// ---- LOBBY_REPLAYS ----------------------------------------------------------

void JumpToLastReplay()
{
    // Needs a list with at least one replay, which KeysOfState ensures by giving an empty list
    // other keys. If a page held 10 rows, 23 replays would give page 2, cursor 2.
    const int32_t n = ReplayCount();
    LobbyState.page = (n - 1) / LOBBY_REPLAY_ROWS;
    LobbyState.cursor = (n - 1) % LOBBY_REPLAY_ROWS;
}

void ReplayUp()
{
    LobbyState.cursor -= 1;
    // The position in the whole list tells the two cases apart. Page 0 with cursor -1 is before
    // the first replay and goes to the last one; on a later page the sum is still 0 or more, and
    // the cursor moves to the bottom row of the page before.
    if (LobbyState.page * LOBBY_REPLAY_ROWS + LobbyState.cursor < 0) {
        JumpToLastReplay();
    } else if (LobbyState.cursor < 0) {
        LobbyState.page -= 1;
        LobbyState.cursor = LOBBY_REPLAY_ROWS - 1;
    }
    PlaySE(SE_CURSOR);
    // Lets the details of the newly chosen replay fade in afresh.
    LobbyState.replayDetailAlpha = 0;
}

void ReplayDown()
{
    LobbyState.cursor += 1;
    // The end of the list is tested before the end of the page, because the last page may be
    // short, and a full last page has no page after it.
    if (LobbyState.page * LOBBY_REPLAY_ROWS + LobbyState.cursor >= ReplayCount()) {
        LobbyState.page = 0;
        LobbyState.cursor = 0;
    } else if (LobbyState.cursor > LOBBY_REPLAY_ROWS - 1) {
        LobbyState.page += 1;
        LobbyState.cursor = 0;
    }
    PlaySE(SE_CURSOR);
    LobbyState.replayDetailAlpha = 0;
}

void ReplayNextPage()
{
    const int32_t n = ReplayCount();
    const int32_t nextPageStart = (LobbyState.page + 1) * LOBBY_REPLAY_ROWS;
    // Three cases, shown for 10 rows a page and 23 replays. From page 0, row 5, position 15 exists
    // and the row is kept. From page 1, row 5, position 25 does not exist but page 2 does, so the
    // cursor drops to its last row, 2. From page 2 there is no next page, and page 0 is shown with
    // the row kept, as a first page followed by others is full.
    if (nextPageStart + LobbyState.cursor < n) {
        LobbyState.page += 1;
    } else if (nextPageStart < n) {
        LobbyState.page += 1;
        LobbyState.cursor = (n - 1) % LOBBY_REPLAY_ROWS;
    } else {
        LobbyState.page = 0;
    }
    PlaySE(SE_CURSOR);
}

void ReplayPreviousPage()
{
    if (LobbyState.page == 0) {
        JumpToLastReplay();
    } else {
        // Each page before the last is full, so the cursor still points at a replay.
        LobbyState.page -= 1;
    }
    PlaySE(SE_CURSOR);
}

void SelectReplayRow()
{
    // Combines page and cursor into the position in replayPaths and replayHeaders. ReplayStageBack
    // takes it apart again with / and %.
    LobbyState.selectedReplay = LobbyState.page * LOBBY_REPLAY_ROWS + LobbyState.cursor;
}

void ReplayOpen()
{
    LobbyState.state = LOBBY_REPLAY_STAGE;
    // The cursor now counts stages. The place in the list survives in selectedReplay, and the
    // header stays because both replay states share it.
    LobbyState.cursor = 0;
    PlaySE(SE_DECIDE);
}

void ReplaysLeave()
{
    LobbyState.state = LOBBY_MENU;
    LobbyState.cursor = MENU_REPLAYS;
    SetHeader(LOBBY_HEADER_MENU, LOBBY_HEADER_REPLAYS);
    PlaySE(SE_CANCEL);
}

// ---- LOBBY_REPLAY_STAGE -----------------------------------------------------

void ReplayStageUp()
{
    // Unlike the other lists this one stops at its ends, without a sound.
    if (LobbyState.cursor > 0) {
        LobbyState.cursor -= 1;
        PlaySE(SE_CURSOR);
    }
}

void ReplayStageDown()
{
    if (LobbyState.cursor < STAGE_COUNT - 1) {
        LobbyState.cursor += 1;
        PlaySE(SE_CURSOR);
    }
}

// The replay is loaded here, not at the release: a file that no longer
// loads, or a stage of it without input, is refused and the lobby stays,
// so no replay ever starts without its words.
void ReplayStart()
{
    const int32_t chosen = LobbyState.selectedReplay;
    const bool listed = chosen >= 0 && chosen < ReplayCount();
    const int32_t stage = LobbyState.cursor;
    // The order of these tests matters: the position is checked before it indexes replayPaths, and
    // played is read after LoadReplay has succeeded, because it must describe this file and not
    // one loaded earlier.
    if (!listed || stage < 0 || stage >= STAGE_COUNT ||
        !LoadReplay(LobbyState.replayPaths[static_cast<size_t>(chosen)].data()) || ReplayBuffer.played[stage] == 0) {
        PlaySE(SE_ERROR);
        return;
    }
    // Set after the checks, so a refused replay leaves the mode and stage as they were.
    // LobbyRelease uses the mode to tell a replay from a new run, which would clear ReplayBuffer.
    GameMode = MODE_REPLAY;
    StageIndex = stage;
    StartLeaving(SCENE_STAGE);
    PlaySE(SE_DECIDE);
}

void ReplayStageBack()
{
    LobbyState.state = LOBBY_REPLAYS;
    LobbyState.page = LobbyState.selectedReplay / LOBBY_REPLAY_ROWS;
    LobbyState.cursor = LobbyState.selectedReplay % LOBBY_REPLAY_ROWS;
    PlaySE(SE_CANCEL);
}

// ---- The key tables -----------------------------------------------------------

constexpr int32_t NO_INPUT = -1;
// Negative like NO_INPUT, so neither can be mistaken for an index into InputTable.
constexpr int32_t EVERY_FRAME = -2;  // a row that runs without a key

// One key of a state, with a second input that does the same. The rows of a
// state are looked at in order; every row whose key is pressed this frame
// acts, even when an earlier row has changed the state.
struct LobbyKey {
    // An index into InputTable, or EVERY_FRAME.
    int32_t input;
    // NO_INPUT when there is no second key; EVERY_FRAME has no effect in this field.
    int32_t alsoInput;
    void (*act)();
};

constexpr LobbyKey TitleKeys[] = {
    {INPUT_Z, INPUT_X, TitleConfirm},
};

// Movement stands before confirmation, so when both are pressed in one frame the item just reached
// is the one opened.
constexpr LobbyKey MenuKeys[] = {
    {INPUT_UP, NO_INPUT, MenuUp},
    {INPUT_DOWN, NO_INPUT, MenuDown},
    {INPUT_Z, NO_INPUT, MenuConfirm},
    {INPUT_A, NO_INPUT, CycleWeaponAForward},
    {INPUT_S, NO_INPUT, CycleWeaponBForward},
};

constexpr LobbyKey DifficultyKeys[] = {
    {INPUT_UP, NO_INPUT, DifficultyUp},       {INPUT_DOWN, NO_INPUT, DifficultyDown},
    {INPUT_Z, NO_INPUT, DifficultyConfirm},   {INPUT_X, NO_INPUT, DifficultyBack},
    {INPUT_A, NO_INPUT, CycleWeaponAForward}, {INPUT_S, NO_INPUT, CycleWeaponBForward},
};

// Up and Right share a row, so pressing both in one frame turns the wheel by one stage, not two.
constexpr LobbyKey StageKeys[] = {
    {INPUT_UP, INPUT_RIGHT, WheelBack},       {INPUT_DOWN, INPUT_LEFT, WheelOn},
    {INPUT_Z, NO_INPUT, StageConfirm},        {INPUT_X, NO_INPUT, StageBack},
    {INPUT_A, NO_INPUT, CycleWeaponAForward}, {INPUT_S, NO_INPUT, CycleWeaponBForward},
};

constexpr LobbyKey WeaponKeys[] = {
    {INPUT_UP, NO_INPUT, WeaponRowUp},
    {INPUT_DOWN, NO_INPUT, WeaponRowDown},
    {INPUT_RIGHT, NO_INPUT, WeaponChoiceForward},
    {INPUT_LEFT, NO_INPUT, WeaponChoiceBack},
    {INPUT_X, INPUT_Z, WeaponsDone},
};

constexpr LobbyKey RankingKeys[] = {
    {INPUT_UP, NO_INPUT, RankingPageUp},
    {INPUT_DOWN, NO_INPUT, RankingPageDown},
    {INPUT_LEFT, NO_INPUT, RankingDifficultyLeft},
    {INPUT_RIGHT, NO_INPUT, RankingDifficultyRight},
    {INPUT_X, INPUT_Z, RankingLeave},
};

// SelectReplayRow must stay below the movement rows and above ReplayOpen. ReplayOpen sets the
// cursor to 0, and selectedReplay has to hold the row reached in this frame before that happens.
constexpr LobbyKey ReplayKeys[] = {
    {INPUT_UP, NO_INPUT, ReplayUp},           {INPUT_DOWN, NO_INPUT, ReplayDown},
    {INPUT_RIGHT, NO_INPUT, ReplayNextPage},  {INPUT_LEFT, NO_INPUT, ReplayPreviousPage},
    {EVERY_FRAME, NO_INPUT, SelectReplayRow}, {INPUT_Z, NO_INPUT, ReplayOpen},
    {INPUT_X, NO_INPUT, ReplaysLeave},
};

// The empty list only leaves again.
constexpr LobbyKey EmptyReplayKeys[] = {
    {INPUT_Z, INPUT_X, ReplaysLeave},
};

constexpr LobbyKey ReplayStageKeys[] = {
    {INPUT_UP, NO_INPUT, ReplayStageUp},
    {INPUT_DOWN, NO_INPUT, ReplayStageDown},
    {INPUT_Z, NO_INPUT, ReplayStart},
    {INPUT_X, NO_INPUT, ReplayStageBack},
};

// The keys of the current state; LOBBY_LEAVING and unknown states have none.
std::span<const LobbyKey> KeysOfState(int32_t state)
{
    switch (state) {
        case LOBBY_TITLE: return TitleKeys;
        case LOBBY_MENU: return MenuKeys;
        case LOBBY_DIFFICULTY: return DifficultyKeys;
        case LOBBY_STAGE: return StageKeys;
        case LOBBY_WEAPON: return WeaponKeys;
        case LOBBY_RANKING: return RankingKeys;
        case LOBBY_REPLAYS:
            // Besides leaving out useless keys, this keeps JumpToLastReplay from running with no
            // replays, where the cursor would become -1, and ReplayOpen from opening a replay that
            // does not exist.
            if (ReplayCount() == 0) return EmptyReplayKeys;
            return ReplayKeys;
        case LOBBY_REPLAY_STAGE: return ReplayStageKeys;
        default: return {};
    }
}

bool IsPressed(int32_t input)
{
    // The range test comes first and turns NO_INPUT into not pressed without reading the table.
    return input >= 0 && input < INPUT_COUNT && InputTable[input] == KEY_PRESSED;
}

void RunLobbyKeys()
{
    // The table is fetched once, before the loop, so a handler that changes the state does not
    // switch tables in mid-frame; the new state's keys are read from the next frame on. The
    // returned span views a constant array and stays valid throughout.
    for (const LobbyKey& key : KeysOfState(LobbyState.state)) {
        if (key.input == EVERY_FRAME || IsPressed(key.input) || IsPressed(key.alsoInput)) key.act();
    }
}

}  // namespace

void LobbyScene()
{
    // Comes before everything else, as the keys rely on the replay list, the cursor and the state
    // that LobbyInit sets.
    if (SceneInitFlag) LobbyInit();
    PollInput();

    // Runs before the keys, so an alpha that a handler sets to 0 reaches LobbyDraw as 0 and starts
    // to rise in the next frame.
    EasePanels();
    TurnToward(LobbyState.wheelAngle, LobbyState.wheelTarget, 0.08f);

    // The release needs a frame in which the leaving state is handled with
    // the fade already over.
    const bool fadeOverWhileLeaving = LobbyState.state == LOBBY_LEAVING && FadeState.mode == FADE_NONE;
    RunLobbyKeys();

    RearmSoundEffects();
    if (fadeOverWhileLeaving && LobbyState.state == LOBBY_LEAVING) {
        // LobbyDraw is skipped in this frame because the textures and fonts it would need have
        // just been released.
        LobbyRelease();
    } else {
        LobbyDraw();
    }
    // Stepped after drawing, so the fade's starting alpha is shown for one frame. When the step
    // ends the covering fade, the release follows in the next frame.
    StepFade();
    BgmStep();
}

void LobbyInit()
{
    // Without this the set-up would run again in every frame and create all textures anew.
    SceneInitFlag = 0;
    LobbyStateData& lobby = LobbyState;
    lobby.titleAlpha = 0;
    lobby.wheelAlpha = 0;
    lobby.wheelAngle = 0;
    lobby.wheelTarget = 0;
    lobby.menuAlpha = 0;
    lobby.menuHelpAlpha = 0;
    lobby.weaponAlpha = 0;
    lobby.loadoutAlpha = 0;
    lobby.difficultyAlpha = 0;
    lobby.replayAlpha = 0;
    lobby.replayDetailAlpha = 0;
    lobby.bestAlpha = 0;
    lobby.rankingAlpha = 0;
    // Has to come before the switch below, whose replay case checks selectedReplay against the new
    // count.
    ScanReplayList();  // empties both lists first

    // The common transition; the title case replaces it with another one further down.
    StartFade(FADE_UNCOVER_WIPE, 0.02f);

    switch (lobby.entry) {
        case LOBBY_ENTRY_RESULTS:
            // rankingHighlight and newRecord stay as the result left them.
            lobby.cursor = Difficulty;
            // Page 1 shows the records and page 0 the rankings, so an arcade run returns to the
            // rankings and a run in another mode to the records.
            lobby.page = GameMode != MODE_ARCADE ? 1 : 0;
            lobby.state = LOBBY_RANKING;
            lobby.panelTo = LOBBY_HEADER_RANKINGS;
            lobby.panelFrom = LOBBY_HEADER_MENU;
            break;
        case LOBBY_ENTRY_REPLAY:
            // The list has just been scanned again, so the position chosen before the stage may
            // now lie past its end.
            if (lobby.selectedReplay >= 0 && lobby.selectedReplay < ReplayCount()) {
                // Returns to the stage that was just replayed, ready for another one.
                lobby.cursor = StageIndex;
                lobby.page = lobby.selectedReplay / LOBBY_REPLAY_ROWS;
                lobby.state = LOBBY_REPLAY_STAGE;
            } else {
                // The replay played last is no longer listed: the list from
                // its start.
                lobby.selectedReplay = 0;
                lobby.cursor = 0;
                lobby.page = 0;
                lobby.state = LOBBY_REPLAYS;
            }
            lobby.panelTo = LOBBY_HEADER_REPLAYS;
            lobby.panelFrom = LOBBY_HEADER_MENU;
            ClearNewRecords();
            lobby.rankingHighlight = LOBBY_NO_HIGHLIGHT;
            break;
        case LOBBY_ENTRY_TITLE:
            lobby.panelFrom = LOBBY_HEADER_STAGE;
            lobby.panelTo = LOBBY_HEADER_MENU;
            lobby.page = 0;
            lobby.cursor = 0;
            ClearNewRecords();
            lobby.state = LOBBY_TITLE;
            // The title is there at full strength from the first frame instead of rising over 50.
            lobby.titleAlpha = 1;
            lobby.rankingHighlight = LOBBY_NO_HIGHLIGHT;
            StartFade(FADE_UNCOVER_ALT, 0.02f);
            break;
        // Also takes the plain return to the menu, the entry value that RankingLeave stores.
        default:
            lobby.panelFrom = LOBBY_HEADER_STAGE;
            lobby.panelTo = LOBBY_HEADER_MENU;
            lobby.page = 0;
            lobby.cursor = 0;
            lobby.state = LOBBY_MENU;
            ClearNewRecords();
            lobby.rankingHighlight = LOBBY_NO_HIGHLIGHT;
            break;
    }
    // Restarts the header slide for whichever pair of headers the case above has set.
    lobby.panelBlend = 0;

    // The 3D set-up of the sky behind everything.
    GameState.camera = CreateCamera();
    SetProjection(GameState.camera, 30, 1, 3000, 0);
    GameState.GameStateTextures.clearColor = kSkyColour;
    SetFog(0, 1000, kSkyColour);
    SetAmbientLevel(0.3f);
    SetLightColor(0, 1, 1, 1);
    SetLightDirection(0, KitVector3{-8, -20, 8});
    SetLightEnable(0, 1);

    lobby.skyModel = CreateModelPlaneXZ(1200, 600, 40, 40, 1.0f, nullptr);
    lobby.skyTexture = CreateTexture("gf\\3dbg.dat", "select_sky", 1, nullptr);
    SetTexture(lobby.skyModel, 0, lobby.skyTexture, -1, -1);
    SetLightType(lobby.skyModel, KIT_LIGHT_WHITE, -1);
    SetMaterialColor(lobby.skyModel, 1, 1, 1, 1, -1);
    // The sky plane is kept out of the fog set above, which would otherwise tint it with
    // kSkyColour.
    SetFogType(lobby.skyModel, KIT_FOG_NONE, -1);
    BuildShader(lobby.skyModel, -1);
    ApplyShaderConstants(lobby.skyModel, -1);

    lobby.lobbyTexture = CreateTexture(kSystemArchive, "lobby", 1, nullptr);
    lobby.stageSelectTexture = CreateTexture(kSystemArchive, "stage_select", 1, nullptr);
    for (int32_t i = 0; i < STAGE_COUNT; ++i) {
        // Entry names count from 1 while stage numbers count from 0: stage 0 loads "st1_intro".
        const std::string entry = "st" + std::to_string(i + 1) + "_intro";
        lobby.introTextures[i] = CreateTexture(kSystemArchive, entry.c_str(), 1, nullptr);
    }
    lobby.heroTexture = CreateTexture(kSystemArchive, "weapon_nerika", 1, nullptr);
    lobby.weaponFontTexture = CreateTexture(kSystemArchive, "weapon_font", 1, nullptr);
    lobby.rankingFontTexture = CreateTexture(kSystemArchive, "ranking_font", 1, nullptr);
    lobby.recordFontTexture = CreateTexture(kSystemArchive, "record_font", 1, nullptr);
    lobby.titleTexture = CreateTexture(kSystemArchive, "title", 1, nullptr);
    lobby.weaponPicture =
        CreateTexture("gf\\weapon.dat", LobbyWeaponPictures[GetWeaponIndex(SystemRecord.weaponA)], 1, nullptr);
    // Stays blank until ShowWeaponInfo draws a description into it, which MenuConfirm triggers on
    // opening the weapon panel.
    lobby.descriptionTexture = CreateTextureBlank(256, 256, 1);
    lobby.font16 = CreateFont(kFontFace, 16, false, false);
    lobby.font12 = CreateFont(kFontFace, 12, false, false);

    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetRenderState(KIT_RS_CULLMODE, 1);
    SetFillMode(3);
    RequestBgm(1);
}

void ShowWeaponInfo()
{
    LobbyStateData& lobby = LobbyState;
    // Every call loads a new picture, so the old one has to be released first or each cursor step
    // would leave one behind.
    ReleaseTexture(lobby.weaponPicture);
    const char* text = nullptr;
    if (lobby.cursor == 0 || lobby.cursor == 1) {
        const int32_t index = GetWeaponIndex(lobby.cursor == 0 ? SystemRecord.weaponA : SystemRecord.weaponB);
        lobby.weaponPicture = CreateTexture("gf\\weapon.dat", LobbyWeaponPictures[index], 1, nullptr);
        text = LobbyWeaponDescriptions[index];
    } else if (SystemRecord.option >= 0 && SystemRecord.option < OPTION_COUNT) {
        lobby.weaponPicture = CreateTexture("gf\\weapon.dat", LobbyOptionPictures[SystemRecord.option], 1, nullptr);
        text = LobbyOptionDescriptions[SystemRecord.option];
    }
    // If drawing cannot begin, the new picture is already in place but the previous description
    // stays.
    if (!Begin(lobby.font16)) return;
    SetTarget(lobby.font16, KIT_FONT_TARGET_TEXTURE, lobby.descriptionTexture);
    // Wipes the previous description, whose longer lines would otherwise show behind the new text.
    FillColor(lobby.descriptionTexture, 0);
    if (text) DrawTextSmooth(lobby.font16, 0, 5, 0xFFFFFFFF, text);
    End(lobby.font16);
    // Comes after End, so that the finished text is what gets uploaded.
    UploadBackup(lobby.descriptionTexture);
}

void LobbyRelease()
{
    LobbyStateData& lobby = LobbyState;
    ClearNewRecords();
    CurrentScene = static_cast<uint32_t>(lobby.nextScene);
    // Asks for a set-up in the next scene, in the same way that LobbyScene reads this flag at its
    // top.
    SceneInitFlag = 1;

    if (lobby.nextScene == SCENE_QUIT) {
        QuitSequence();
    } else if (lobby.nextScene == SCENE_STAGE && GameMode < 10) {
        PlayerState.weaponA = SystemRecord.weaponA;
        PlayerState.weaponB = SystemRecord.weaponB;
        PlayerState.option = SystemRecord.option;
        Difficulty = SystemRecord.difficulty;
        ClearReplayBuffer();
    } else if (lobby.nextScene == SCENE_STAGE) {
        // ReplayBuffer holds the replay loaded when its stage was chosen.
        GameMode = MODE_REPLAY;
        const int32_t chosen = lobby.selectedReplay;
        // Checked again before the header is indexed; if it fails, the player's loadout and
        // Difficulty keep their values.
        if (chosen >= 0 && chosen < ReplayCount() && StageIndex >= 0 && StageIndex < STAGE_COUNT) {
            const ReplayHeader& header = lobby.replayHeaders[static_cast<size_t>(chosen)];
            // A replay runs with its recorded difficulty and the loadout recorded for this stage.
            // They go to the run's own variables and not to SystemRecord, so the player's choices
            // are back on the next visit and are not overwritten by the save below.
            Difficulty = header.difficulty;
            PlayerState.weaponA = GetWeaponState(header.weapons[StageIndex].weaponA);
            PlayerState.weaponB = GetWeaponState(header.weapons[StageIndex].weaponB);
            PlayerState.option = header.option[StageIndex];
        }
    }

    // The camera lives in GameState, not in LobbyState, so it is emptied here for the next scene.
    if (GameState.camera) {
        Release(GameState.camera);
        GameState.camera = KitCamera{};
    }
    ReleaseTexture(lobby.skyTexture);
    Release(lobby.skyModel);
    lobby.skyModel = KitModel{};
    ReleaseTexture(lobby.lobbyTexture);
    ReleaseTexture(lobby.stageSelectTexture);
    ReleaseTexture(lobby.heroTexture);
    // This is whichever picture was loaded last, by LobbyInit or by ShowWeaponInfo; it may be
    // empty.
    ReleaseTexture(lobby.weaponPicture);
    ReleaseTexture(lobby.weaponFontTexture);
    ReleaseTexture(lobby.rankingFontTexture);
    ReleaseTexture(lobby.recordFontTexture);
    ReleaseTexture(lobby.descriptionTexture);
    Release(lobby.font16);
    lobby.font16 = KitFont{};
    Release(lobby.font12);
    lobby.font12 = KitFont{};
    ReleaseTexture(lobby.titleTexture);
    for (KitTexture& intro : lobby.introTextures) ReleaseTexture(intro);

    // The one place in the lobby where the record is saved: difficulty, weapons and option changed
    // since LobbyInit are kept in memory until then.
    SaveSystemRecord();
}
