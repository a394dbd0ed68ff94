/*
 * Drives the lobby with simulated key presses and checks the state, cursor, sounds, settings and
 * scene that follow. A case builds a FrontEndKit, resets the globals, puts replay files and
 * settings in place and then calls EnterLobby, which reads them; after that some cases write state
 * or cursor directly to start in the middle of the menus. Press and Frame run the lobby step, and
 * the results are read back from shared globals such as LobbyState, SystemRecord and ReplayBuffer.
 * The cases cover entry, movement in the lists, starting a run and the fade and release on the way
 * out.
 */
#include "shell/frontend/lobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "frontend_fixture.h"
#include "kit/context.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/main.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "support/replay_writer.h"

namespace {

// Files are numbered from 000, so list entry i is file i, and a count of 0 leaves the folder
// without replays. Call it before EnterLobby, which reads the list; a file written later is not in
// it.
void WriteReplays(TempFolder& folder, int count, const ReplayFixture& fixture = ReplayFixture::Played({0}, 5))
{
    for (int i = 0; i < count; ++i) {
        char name[64];
        snprintf(name, sizeof name, "replay\\nkrpl%03d.rpl", i);
        folder.Write(name, BuildReplayFile(fixture));
    }
}

// A handle that finds no object gives an empty string, so a picture that was not loaded shows up
// as a failed comparison and not as a null access.
std::string TextureName(KitTexture texture)
{
    TextureObject* object = Kit().textures.Find(texture.id);
    return object ? object->name : std::string();
}

void Lobby()
{
    LobbyScene();
}

TEST(LobbyInit, TheEntryPicksTheFirstState)
{
    struct Case {
        const char* what;
        int32_t entry;
        int32_t gameMode;
        int replays;
        int32_t selectedReplay;
        int32_t state;
        // The cursor means something else in each state: the difficulty in the rankings (2, from
        // Difficulty) and the stage in a replay's stage list (4, from StageIndex). The page
        // follows too: replay 13 lies on page 13 / 10 = 1, while in the rankings an arcade run
        // opens page 0 and a practice run page 1.
        int32_t cursor;
        int32_t page;
        int32_t panelTo;
        int32_t panelFrom;
        uint8_t fadeMode;
        bool keepsMarks;  // newRecord and rankingHighlight as the result left them
    };
    // StageIndex 4, Difficulty 2 throughout; the result left highlight 21
    // and the mark of stage 3 on HARD.
    const Case cases[] = {
        {"title", LOBBY_ENTRY_TITLE, MODE_ARCADE, 0, 0, LOBBY_TITLE, 0, 0, 0, 1, FADE_UNCOVER_ALT, false},
        {"menu", LOBBY_ENTRY_MENU, MODE_ARCADE, 0, 0, LOBBY_MENU, 0, 0, 0, 1, FADE_UNCOVER_WIPE, false},
        {"any other value", 7, MODE_ARCADE, 0, 0, LOBBY_MENU, 0, 0, 0, 1, FADE_UNCOVER_WIPE, false},
        {"after an arcade run", LOBBY_ENTRY_RESULTS, MODE_ARCADE, 0, 0, LOBBY_RANKING, 2, 0, 4, 0, FADE_UNCOVER_WIPE,
         true},
        {"after a practice run", LOBBY_ENTRY_RESULTS, MODE_PRACTICE, 0, 0, LOBBY_RANKING, 2, 1, 4, 0, FADE_UNCOVER_WIPE,
         true},
        {"after a replay", LOBBY_ENTRY_REPLAY, MODE_REPLAY, 15, 13, LOBBY_REPLAY_STAGE, 4, 1, 3, 0, FADE_UNCOVER_WIPE,
         false},
        // The replay played last is gone: the list opens at its start.
        {"a stale replay index", LOBBY_ENTRY_REPLAY, MODE_REPLAY, 15, 15, LOBBY_REPLAYS, 0, 0, 3, 0, FADE_UNCOVER_WIPE,
         false},
        {"no replays left", LOBBY_ENTRY_REPLAY, MODE_REPLAY, 0, 3, LOBBY_REPLAYS, 0, 0, 3, 0, FADE_UNCOVER_WIPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        WriteReplays(kit.Folder(), c.replays);
        // The globals are set after the reset, which would undo them, and before EnterLobby, which
        // picks the state, cursor and page from them.
        GameMode = c.gameMode;
        StageIndex = 4;
        Difficulty = DIFFICULTY_HARD;
        LobbyState.selectedReplay = c.selectedReplay;
        LobbyState.rankingHighlight = 21;
        // Marks are stored by difficulty and then by stage, seven to a difficulty: HARD is 2, so
        // stage 3 has index 2 * 7 + 3 = 17.
        LobbyState.newRecord[17] = 1;
        EnterLobby(kit, c.entry);
        EXPECT_EQ(LobbyState.state, c.state);
        EXPECT_EQ(LobbyState.cursor, c.cursor);
        EXPECT_EQ(LobbyState.page, c.page);
        EXPECT_EQ(LobbyState.panelTo, c.panelTo);
        EXPECT_EQ(LobbyState.panelFrom, c.panelFrom);
        EXPECT_FLOAT_EQ(LobbyState.panelBlend, 0.05f);  // from 0, eased once
        EXPECT_EQ(FadeState.mode, c.fadeMode);
        // Of these entries the results alone keep the marks, since the rankings they open have to
        // show them. The others must clear them, or an old highlight would turn up on a later
        // visit.
        EXPECT_EQ(LobbyState.rankingHighlight, c.keepsMarks ? 21 : LOBBY_NO_HIGHLIGHT);
        EXPECT_EQ(LobbyState.newRecord[17], c.keepsMarks ? 1 : 0);
        // The headers are read on each way in, even where the lobby opens on another panel, which
        // is why tests can jump straight to the replay list.
        EXPECT_EQ(LobbyState.replayHeaders.size(), static_cast<size_t>(c.replays));
        if (c.state == LOBBY_REPLAYS) {
            EXPECT_EQ(LobbyState.selectedReplay, 0);
        }
        EXPECT_FLOAT_EQ(LobbyState.titleAlpha, c.state == LOBBY_TITLE ? 1.0f : 0.0f);
        // The sky: the camera in the game state's slot, and the clear colour.
        EXPECT_TRUE(GameState.camera);
        EXPECT_EQ(GameState.GameStateTextures.clearColor, 0xFF001432u);
        EXPECT_EQ(TextureName(LobbyState.skyTexture), "gf\\3dbg.dat|select_sky");
        EXPECT_EQ(TextureName(LobbyState.weaponPicture), "gf\\weapon.dat|beamrifle");
    }
}

TEST(LobbyKeys, ReplayListPaging)
{
    // A page holds ten entries, so 21 replays make pages of 10, 10 and 1. Up and Down step through
    // the whole list and wrap at its ends. Left and Right keep the row where they can: with 15
    // replays, row 7 of page 0 would become entry 17, past the last index 14, so the cursor goes
    // to row 4.
    struct Case {
        int replays;
        int32_t page;
        int32_t cursor;
        int key;
        int32_t pageAfter;
        int32_t cursorAfter;
    };
    const Case cases[] = {
        {21, 1, 3, KIT_VK_RIGHT, 2, 0},  // to the only entry of page 3
        {21, 2, 0, KIT_VK_RIGHT, 0, 0},  // and round again
        {21, 0, 5, KIT_VK_RIGHT, 1, 5}, {21, 0, 9, KIT_VK_DOWN, 1, 0},
        {21, 1, 0, KIT_VK_UP, 0, 9},    {21, 2, 0, KIT_VK_DOWN, 0, 0},  // past the last entry: the first
        {15, 0, 0, KIT_VK_UP, 1, 4},                                    // before the first: the last, entry 15
        {15, 1, 4, KIT_VK_DOWN, 0, 0},                                  // and back to entry 1
        {15, 0, 7, KIT_VK_RIGHT, 1, 4},                                 // page 2 has no row 8: its last row
        {15, 0, 5, KIT_VK_LEFT, 1, 4},                                  // from page 1: the last entry
        {15, 1, 2, KIT_VK_LEFT, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.replays << " replays, page " << c.page << " row " << c.cursor << " key "
                                        << c.key);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        WriteReplays(kit.Folder(), c.replays);
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        // The list is opened by writing the state, so the key under test is the first one pressed
        // and its sound is the one checked.
        LobbyState.state = LOBBY_REPLAYS;
        LobbyState.page = c.page;
        LobbyState.cursor = c.cursor;
        kit.Press(Lobby, {c.key});
        EXPECT_EQ(LobbyState.page, c.pageAfter);
        EXPECT_EQ(LobbyState.cursor, c.cursorAfter);
        // selectedReplay has to move with the page and cursor: page 1, row 4 is index 14. A later
        // replay entry uses it to find its page again.
        EXPECT_EQ(LobbyState.selectedReplay, c.pageAfter * 10 + c.cursorAfter);
        EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_CURSOR});
    }
}

TEST(LobbyKeys, WeaponAndOptionRows)
{
    struct Case {
        const char* what;
        // These are indexes into weaponAvailable, a different numbering from the weapon states in
        // weaponA and weaponB: indexes 1 and 3 here belong to states 3 and 6.
        std::vector<int> onlyWeapons;  // empty: the defaults
        int32_t weaponA, weaponB, option;
        std::array<uint8_t, 4> options;
        int32_t row;
        int key;
        int32_t weaponAAfter, weaponBAfter, optionAfter;
        const char* picture;
        const char* description;  // its first line
    };
    const std::array<uint8_t, 4> all = {1, 1, 1, 1};
    // From option 1, Right passes over 2 and 3, which are not available, and wraps to 0. With the
    // set below, the search comes all the way round to option 1 again, so the choice stays.
    const std::array<uint8_t, 4> two = {1, 1, 0, 0};
    const std::array<uint8_t, 4> one = {0, 1, 0, 0};
    const char* const rifle = "このゲームの基本攻撃。";
    const char* const none = "－";
    // clang-format off
    const Case cases[] = {
        {"A skips B's weapon", {}, 3, 6, 0, all, 0, KIT_VK_RIGHT, 13, 6, 0, "barukan", "押しっぱなしにより連射ができ、"},
        {"only two weapons: A stays", {1, 3}, 3, 6, 0, all, 0, KIT_VK_RIGHT, 3, 6, 0, "beamrifle", rifle},
        {"B backward past A and the gaps", {}, 3, 6, 0, all, 1, KIT_VK_LEFT, 3, 35, 0, "blade", "ビームの刃を纏ってダッシュ攻撃"},
        {"option 3 forward", {}, 3, 6, 3, all, 2, KIT_VK_RIGHT, 3, 6, 0, "beamrifle", none},
        {"option 0 backward", {}, 3, 6, 0, all, 2, KIT_VK_LEFT, 3, 6, 3, "bazzoka", "リングによるハイパーゲージの"},
        {"options not to be chosen are skipped", {}, 3, 6, 1, two, 2, KIT_VK_RIGHT, 3, 6, 0, "beamrifle", none},
        {"no other option: it stays", {}, 3, 6, 1, one, 2, KIT_VK_RIGHT, 3, 6, 1, "pod", "ヒートゲージが０％の場合、"},
        {"Up moves the cursor only", {}, 3, 6, 2, all, 0, KIT_VK_UP, 3, 6, 2, "handgun", "ヒートゲージの上昇を"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        if (!c.onlyWeapons.empty()) {
            // The list replaces the defaults entirely, so all flags are cleared before the named
            // ones are set. With two weapons left, the one that A could move to is held by B, and
            // A keeps its own.
            for (uint8_t& byte : SystemRecord.weaponAvailable) byte = 0;
            for (int index : c.onlyWeapons) SystemRecord.weaponAvailable[index] = 1;
        }
        SystemRecord.weaponA = c.weaponA;
        SystemRecord.weaponB = c.weaponB;
        SystemRecord.option = c.option;
        for (int o = 0; o < 4; ++o) SystemRecord.optionAvailable[o] = c.options[static_cast<size_t>(o)];
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        LobbyState.cursor = MENU_WEAPONS;
        // The panel is opened through the menu item, and its row is set only after that, once the
        // state is known to be right.
        kit.Press(Lobby, {KIT_VK_Z});
        ASSERT_EQ(LobbyState.state, LOBBY_WEAPON);
        LobbyState.cursor = c.row;
        kit.Press(Lobby, {c.key});
        EXPECT_EQ(SystemRecord.weaponA, c.weaponAAfter);
        EXPECT_EQ(SystemRecord.weaponB, c.weaponBAfter);
        EXPECT_EQ(SystemRecord.option, c.optionAfter);
        // The picture of the row now under the cursor.
        EXPECT_EQ(TextureName(LobbyState.weaponPicture), std::string("gf\\weapon.dat|") + c.picture);
        // Its description, rendered into the blank texture, lines split by LF.
        const std::vector<KitDrawRecord>& draws = kit.Kit().Draws();
        // The search runs from the back, because opening the panel may have rendered a text before
        // the key did; the last one belongs to the row now chosen.
        const auto text =
            std::find_if(draws.rbegin(), draws.rend(), [](const KitDrawRecord& d) { return d.op == KitDrawOp::Text; });
        ASSERT_NE(text, draws.rend());
        EXPECT_TRUE(text->toTexture);
        EXPECT_TRUE(text->smooth);
        // A description without a line feed is compared whole, as find then gives npos and substr
        // takes everything.
        EXPECT_EQ(text->text.substr(0, text->text.find('\n')), c.description);
        // The cursor sound is expected even where the choice could not move.
        EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_CURSOR});
    }
}

TEST(LobbyKeys, TheStageWheel)
{
    struct Case {
        int32_t cursor;
        int key;
        int32_t after;
    };
    // Up or Right turns back a stage, Down or Left on, over 0..6.
    const Case cases[] = {
        {0, KIT_VK_UP, 6},   {0, KIT_VK_RIGHT, 6}, {6, KIT_VK_DOWN, 0},
        {6, KIT_VK_LEFT, 0}, {3, KIT_VK_UP, 2},    {3, KIT_VK_LEFT, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.cursor << " key " << c.key);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        LobbyState.state = LOBBY_STAGE;
        LobbyState.cursor = c.cursor;
        kit.Press(Lobby, {c.key});
        EXPECT_EQ(LobbyState.cursor, c.after);
        // StageIndex follows the cursor at once, without waiting for Z or for the wheel to finish
        // turning.
        EXPECT_EQ(StageIndex, c.after);
        // The target is the plain product and is not wrapped: stage 6 gives about 5.386, more than
        // half a turn, and going on from 6 to 0 gives a target of 0.
        EXPECT_FLOAT_EQ(LobbyState.wheelTarget, static_cast<float>(c.after * 0.8975979));
        EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_CURSOR});
    }
}

TEST(LobbyKeys, PracticeAndArcadeStarts)
{
    // Practice: the wheel opens on StageIndex without turning.
    {
        FrontEndKit kit;
        ResetFrontEndGlobals();
        StageIndex = 4;
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        kit.Press(Lobby, {KIT_VK_Z});  // practice
        EXPECT_EQ(GameMode, MODE_PRACTICE);
        EXPECT_EQ(LobbyState.state, LOBBY_DIFFICULTY);
        EXPECT_EQ(LobbyState.cursor, DIFFICULTY_NORMAL);
        EXPECT_EQ(LobbyState.panelTo, LOBBY_HEADER_DIFFICULTY);
        kit.Press(Lobby, {KIT_VK_DOWN});
        kit.Press(Lobby, {KIT_VK_Z});  // HARD
        EXPECT_EQ(Difficulty, DIFFICULTY_HARD);
        // Z stores the choice twice: in Difficulty for the run and in SystemRecord for the
        // settings. The steps back with X below show the two apart.
        EXPECT_EQ(SystemRecord.difficulty, DIFFICULTY_HARD);
        EXPECT_EQ(LobbyState.state, LOBBY_STAGE);
        EXPECT_EQ(LobbyState.cursor, 4);
        // The angle is kept within a half turn either way: the same place.
        const float opened = static_cast<float>(4 * 0.8975979);
        float wrapped = opened;
        WrapAngle(wrapped);
        EXPECT_EQ(LobbyState.wheelAngle, wrapped);
        EXPECT_EQ(LobbyState.wheelTarget, opened);
        EXPECT_EQ(LobbyState.panelTo, LOBBY_HEADER_STAGE);
        EXPECT_EQ(LobbyState.panelFrom, LOBBY_HEADER_MENU);
        // X goes back to the difficulties, X again to the menu's practice item.
        kit.Press(Lobby, {KIT_VK_X});
        EXPECT_EQ(LobbyState.state, LOBBY_DIFFICULTY);
        EXPECT_EQ(LobbyState.cursor, DIFFICULTY_HARD);
        kit.Press(Lobby, {KIT_VK_UP});
        kit.Press(Lobby, {KIT_VK_X});
        EXPECT_EQ(SystemRecord.difficulty, DIFFICULTY_NORMAL);  // kept by X
        EXPECT_EQ(Difficulty, DIFFICULTY_HARD);                 // set only by Z
        EXPECT_EQ(LobbyState.state, LOBBY_MENU);
        EXPECT_EQ(LobbyState.cursor, MENU_PRACTICE);
        EXPECT_EQ(LobbyState.panelTo, LOBBY_HEADER_MENU);
        EXPECT_EQ(LobbyState.panelFrom, LOBBY_HEADER_DIFFICULTY);
        EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_CANCEL});
    }
    // Arcade: the first stage at once.
    {
        FrontEndKit kit;
        ResetFrontEndGlobals();
        StageIndex = 4;
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        kit.Press(Lobby, {KIT_VK_DOWN});
        kit.Press(Lobby, {KIT_VK_Z});
        EXPECT_EQ(GameMode, MODE_ARCADE);
        // An arcade run has no stage choice: Z on a difficulty leaves the lobby at once and sets
        // StageIndex to 0 over the 4 planted above.
        kit.Press(Lobby, {KIT_VK_Z});
        EXPECT_EQ(LobbyState.state, LOBBY_LEAVING);
        EXPECT_EQ(LobbyState.nextScene, 1);
        EXPECT_EQ(StageIndex, 0);
        EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE);
    }
}

TEST(LobbyKeys, ReplayStagesDoNotWrap)
{
    struct Case {
        int32_t cursor;
        int key;
        int32_t after;
        bool sound;
    };
    const Case cases[] = {
        {0, KIT_VK_UP, 0, false}, {6, KIT_VK_DOWN, 6, false}, {3, KIT_VK_UP, 2, true}, {3, KIT_VK_DOWN, 4, true}};
    for (const Case& c : cases) {
        FrontEndKit kit;
        ResetFrontEndGlobals();
        WriteReplays(kit.Folder(), 1);
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        LobbyState.state = LOBBY_REPLAY_STAGE;
        LobbyState.cursor = c.cursor;
        kit.Press(Lobby, {c.key});
        EXPECT_EQ(LobbyState.cursor, c.after) << c.cursor;
        EXPECT_EQ(kit.PressSounds(), c.sound ? std::set<int32_t>{SE_CURSOR} : std::set<int32_t>{}) << c.cursor;
    }
}

TEST(LobbyKeys, LeavingTheRankingsPutsTheCursorByEntryAndMode)
{
    struct Case {
        const char* what;
        int32_t entry;
        int32_t gameMode;
        int32_t cursor;
    };
    const Case cases[] = {
        {"after an arcade run", LOBBY_ENTRY_RESULTS, MODE_ARCADE, MENU_ARCADE},
        {"after a practice run", LOBBY_ENTRY_RESULTS, MODE_PRACTICE, MENU_PRACTICE},
        {"opened from the menu", LOBBY_ENTRY_MENU, MODE_ARCADE, MENU_RANKINGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        GameMode = c.gameMode;
        // Both marks are planted before entry. After a run they survive until X closes the
        // rankings; opened from the menu, they are already gone by then.
        LobbyState.rankingHighlight = 13;
        LobbyState.newRecord[9] = 1;
        EnterLobby(kit, c.entry);
        // A results entry opens the rankings by itself, while from the menu they have to be chosen
        // first.
        if (c.entry == LOBBY_ENTRY_MENU) {
            LobbyState.cursor = MENU_RANKINGS;
            kit.Press(Lobby, {KIT_VK_Z});
        }
        ASSERT_EQ(LobbyState.state, LOBBY_RANKING);
        // Pages and difficulties wrap.
        const int32_t page = LobbyState.page;
        kit.Press(Lobby, {KIT_VK_UP});
        // There are two pages, so a step either way gives 1 - page. This holds for both starting
        // pages, 0 after an arcade run and 1 after a practice run.
        EXPECT_EQ(LobbyState.page, 1 - page);
        kit.Press(Lobby, {KIT_VK_DOWN});
        EXPECT_EQ(LobbyState.page, page);
        LobbyState.cursor = 2;
        kit.Press(Lobby, {KIT_VK_RIGHT});
        EXPECT_EQ(LobbyState.cursor, 0);
        kit.Press(Lobby, {KIT_VK_LEFT});
        EXPECT_EQ(LobbyState.cursor, 2);

        kit.Press(Lobby, {KIT_VK_X});
        EXPECT_EQ(LobbyState.state, LOBBY_MENU);
        EXPECT_EQ(LobbyState.cursor, c.cursor);
        // The entry turns into a plain menu entry once the rankings are left. Otherwise a later
        // visit from the menu would again put the cursor on the run's item and not on the
        // rankings.
        EXPECT_EQ(LobbyState.entry, LOBBY_ENTRY_MENU);
        EXPECT_EQ(LobbyState.rankingHighlight, LOBBY_NO_HIGHLIGHT);
        EXPECT_EQ(LobbyState.newRecord[9], 0);
        EXPECT_EQ(LobbyState.panelTo, LOBBY_HEADER_MENU);
        EXPECT_EQ(LobbyState.panelFrom, LOBBY_HEADER_RANKINGS);
    }
}

TEST(LobbyKeys, SeveralKeysInOneFrameAllActInOrder)
{
    struct Case {
        const char* what;
        int32_t state;
        int32_t cursor;
        std::initializer_list<int> keys;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Down moves to arcade, then Z opens it.
        {"menu: Down and Z",
         LOBBY_MENU,
         MENU_PRACTICE,
         {KIT_VK_DOWN, KIT_VK_Z},
         [] {
             EXPECT_EQ(LobbyState.state, LOBBY_DIFFICULTY);
             EXPECT_EQ(GameMode, MODE_ARCADE);
         }},
        // A first (skipping B's 6), then S (skipping A's new 13).
        {"menu: A and S",
         LOBBY_MENU,
         MENU_PRACTICE,
         {KIT_VK_A, KIT_VK_S},
         [] {
             // The numbers prove the order. A goes from 3 past B's 6 to 13, then B goes from 6
             // past 13 to 25. With S handled first, B would take 13 and A would get 6.
             EXPECT_EQ(SystemRecord.weaponA, 13);
             EXPECT_EQ(SystemRecord.weaponB, 25);
         }},
        {"wheel: Up and Down", LOBBY_STAGE, 3, {KIT_VK_UP, KIT_VK_DOWN}, [] { EXPECT_EQ(LobbyState.cursor, 3); }},
        // One row for "Z or X": it acts once.
        {"title: Z and X",
         LOBBY_TITLE,
         0,
         {KIT_VK_Z, KIT_VK_X},
         [] {
             EXPECT_EQ(LobbyState.state, LOBBY_MENU);
             EXPECT_EQ(LobbyState.cursor, 0);
         }},
        // Z opens the replay's stages, X then still acts: back to the menu.
        {"replays: Z and X",
         LOBBY_REPLAYS,
         0,
         {KIT_VK_Z, KIT_VK_X},
         [] {
             EXPECT_EQ(LobbyState.state, LOBBY_MENU);
             EXPECT_EQ(LobbyState.cursor, MENU_REPLAYS);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        // Z in the replay case needs an entry to open, so the files exist before the list is read.
        WriteReplays(kit.Folder(), 3);
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        LobbyState.state = c.state;
        LobbyState.cursor = c.cursor;
        // Frame puts all the keys into one lobby step; separate Press calls would spread them over
        // several and leave the order within a step untested.
        kit.Frame(Lobby, c.keys);
        c.check();
    }
}

TEST(LobbyKeys, AReplayStageStartsOnlyWhenItLoadsWithWords)
{
    struct Case {
        const char* what;
        int32_t stage;
        // The damage is done with the stage list already open, so the header in memory still
        // describes a good replay. The choice is refused only if the file is loaded again when Z
        // is pressed.
        std::function<void(TempFolder&)> damage;  // after the list was read
        bool starts;
    };
    const Case cases[] = {
        {"a played stage", 1, [](TempFolder&) {}, true},
        {"a stage not played", 0, [](TempFolder&) {}, false},
        {"the file removed", 1,
         [](TempFolder& folder) { std::remove(folder.HostPath("replay\\nkrpl000.rpl").c_str()); }, false},
        {"the file now of another version", 1,
         [](TempFolder& folder) {
             // The stages and length equal those of the first file, so the version is what makes
             // this one fail.
             ReplayFixture other = ReplayFixture::Played({1, 2}, 40);
             other.version = 1000;
             folder.Write("replay\\nkrpl000.rpl", BuildReplayFile(other));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        // Stages 1 and 2 are played with 40 input words each, which leaves stage 0 as the one
        // without any.
        ReplayFixture replay = ReplayFixture::Played({1, 2}, 40);
        replay.difficulty = DIFFICULTY_EASY;
        replay.weaponA[1] = 4;  // barukan, state 13
        replay.weaponB[1] = 7;  // super, state 25
        replay.option[1] = 2;
        WriteReplays(kit.Folder(), 1, replay);
        GameMode = MODE_PRACTICE;
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        LobbyState.cursor = MENU_REPLAYS;
        // The first Z opens the replay list, the second the stages of its first entry.
        kit.Press(Lobby, {KIT_VK_Z});
        kit.Press(Lobby, {KIT_VK_Z});
        ASSERT_EQ(LobbyState.state, LOBBY_REPLAY_STAGE);
        LobbyState.cursor = c.stage;
        c.damage(kit.Folder());
        kit.Press(Lobby, {KIT_VK_Z});
        if (!c.starts) {
            EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_ERROR});
            EXPECT_EQ(LobbyState.state, LOBBY_REPLAY_STAGE);
            // A refused choice must leave GameMode alone: the mode changes to replay only once the
            // file has loaded.
            EXPECT_EQ(GameMode, MODE_PRACTICE);
            continue;
        }
        EXPECT_EQ(kit.PressSounds(), std::set<int32_t>{SE_DECIDE});
        EXPECT_EQ(LobbyState.state, LOBBY_LEAVING);
        EXPECT_EQ(GameMode, MODE_REPLAY);
        EXPECT_EQ(StageIndex, 1);
        // These frames carry the fade to its end and through the release, where the scene changes.
        kit.Frames(Lobby, 50);
        EXPECT_EQ(CurrentScene, SCENE_STAGE);
        // The release uses the replay loaded at the choice.
        EXPECT_EQ(ReplayBuffer.input[1].size(), 40u);
        EXPECT_EQ(ReplayBuffer.input[1][3], 1003u);
        // Difficulty, weapons and option come from the replay, not from the settings. The file's
        // weapon numbers 4 and 7 arrive as states 13 and 25.
        EXPECT_EQ(Difficulty, DIFFICULTY_EASY);
        EXPECT_EQ(PlayerState.weaponA, 13);
        EXPECT_EQ(PlayerState.weaponB, 25);
        EXPECT_EQ(PlayerState.option, 2);
    }
}

TEST(LobbyScene, LeavingDrawsEveryFadeFrameThenReleasesOnceWithoutDrawing)
{
    // The press frame starts the 51-step fade and is drawn; so is every frame
    // until the fade ends; the next frame releases instead of drawing.
    struct Case {
        const char* what;
        std::initializer_list<int> toChoice;  // presses before the last Z
        uint32_t scene;
    };
    const Case cases[] = {
        {"the quit item", {KIT_VK_UP}, SCENE_QUIT},
        {"an arcade start", {KIT_VK_DOWN, KIT_VK_Z}, SCENE_STAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEndKit kit;
        ResetFrontEndGlobals();
        // Counted before the lobby loads anything, so that the same count after the release shows
        // that its textures are gone, without assuming that none existed before.
        const size_t texturesBefore = Kit().textures.Count();
        EnterLobby(kit, LOBBY_ENTRY_MENU);
        for (int key : c.toChoice) kit.Press(Lobby, {key});
        SystemRecord.resultsCount = 77;  // to find in the saved file
        // This flag and the weapon 99 below are planted so that a live run has something to
        // overwrite; without them, the checks at the end could pass on values that were there from
        // the start.
        ReplayBuffer.played[2] = 1;
        PlayerState.weaponA = 99;
        // Frame is used in place of Press, because the frame with the key is itself the first of
        // the fade: it and the 50 below make the 51 expected.
        kit.Frame(Lobby, {KIT_VK_Z});
        ASSERT_EQ(LobbyState.state, LOBBY_LEAVING);
        int drawn = kit.LastFramePresented() ? 1 : 0;
        for (int i = 0; i < 50; ++i) {
            kit.Frame(Lobby);
            drawn += kit.LastFramePresented() ? 1 : 0;
            EXPECT_EQ(CurrentScene, SCENE_LOBBY) << i;
        }
        EXPECT_EQ(drawn, 51);
        // The fade is over, yet the scene is unchanged and nothing is saved. Releasing waits for
        // the next frame, so the fully covered picture is still shown.
        EXPECT_EQ(FadeState.mode, FADE_NONE);
        EXPECT_FALSE(kit.Folder().Exists("system.dat"));

        kit.Frame(Lobby);
        EXPECT_FALSE(kit.LastFramePresented());
        EXPECT_FALSE(kit.LastFrameDrew());
        EXPECT_EQ(CurrentScene, c.scene);
        EXPECT_EQ(SceneInitFlag, 1);
        // Everything the lobby made is released; the camera slot is empty.
        EXPECT_EQ(Kit().textures.Count(), texturesBefore);
        EXPECT_EQ(Kit().fonts.Count(), 0u);
        EXPECT_EQ(Kit().models.Count(), 0u);
        EXPECT_EQ(Kit().cameras.Count(), 0u);
        EXPECT_FALSE(GameState.camera);
        // system.dat is saved on every way out, the quit included.
        std::vector<uint8_t> saved = kit.Folder().Read("system.dat");
        ASSERT_EQ(saved.size(), 76u);
        // The count lies at offset 0x48 = 72, in the last four of the 76 bytes. 77 fits into the
        // lowest byte, which is the first one, so one byte is enough to find it.
        EXPECT_EQ(saved[0x48], 77);
        // A live run takes the weapons and option of the settings and starts
        // with an empty replay buffer.
        if (c.scene == SCENE_STAGE) {
            EXPECT_EQ(PlayerState.weaponA, SystemRecord.weaponA);
            EXPECT_EQ(PlayerState.weaponB, SystemRecord.weaponB);
            EXPECT_EQ(PlayerState.option, SystemRecord.option);
            EXPECT_EQ(Difficulty, SystemRecord.difficulty);
            EXPECT_EQ(ReplayBuffer.played[2], 0);
        }
        // The quit ran the quit sequence: the pump stops.
        EXPECT_EQ(FramePump() == 0, c.scene == SCENE_QUIT);
    }
}

}  // namespace
