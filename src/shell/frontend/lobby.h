// Scene 4, the lobby: the title screen, the main menu, the choice of
// difficulty, practice stage, weapons and option, the rankings and stage
// records, and the list of saved replays. It is left to start a stage
// (arcade, practice or replay playback) or to quit the program. LobbyScene
// runs one frame; LobbyDraw (lobby_draw.cpp) draws it from LobbyState.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kit/kit.h"
#include "shell/replay.h"
#include "stage/game_state.h"

// Why the lobby is entered; written by whoever sends the player here. Any
// other value starts in the menu as 0 does.
enum LobbyEntry : int32_t {
    LOBBY_ENTRY_MENU = 0,     // a quit from a stage, the ranking page when it is left
    LOBBY_ENTRY_RESULTS = 4,  // the result scene after an arcade or practice run
    LOBBY_ENTRY_REPLAY = 5,   // after a replay: its stage choice
    LOBBY_ENTRY_TITLE = 10,   // the start-up logos
};

enum LobbyStateValue : int32_t {
    LOBBY_MENU = 10,          // main menu, six items
    LOBBY_DIFFICULTY = 15,    // EASY, NORMAL, HARD
    LOBBY_STAGE = 20,         // practice stage wheel
    LOBBY_WEAPON = 30,        // weapon A, weapon B and option rows
    LOBBY_RANKING = 40,       // rankings (page 0) or stage records (page 1) of one difficulty
    LOBBY_REPLAYS = 50,       // replay list, ten rows a page
    LOBBY_REPLAY_STAGE = 55,  // stage choice within the selected replay
    LOBBY_LEAVING = 99,       // fading out before the release
    LOBBY_TITLE = 100,        // title screen
};

// Header strips: rows of 50 pixels in the "lobby" texture.
enum LobbyHeader : int32_t {
    LOBBY_HEADER_MENU = 0,
    LOBBY_HEADER_STAGE = 1,
    LOBBY_HEADER_WEAPONS = 2,
    LOBBY_HEADER_REPLAYS = 3,
    LOBBY_HEADER_RANKINGS = 4,
    LOBBY_HEADER_DIFFICULTY = 6,
};

enum LobbyMenuItem : int32_t {
    MENU_PRACTICE = 0,
    MENU_ARCADE = 1,
    MENU_WEAPONS = 2,
    MENU_RANKINGS = 3,
    MENU_REPLAYS = 4,
    MENU_QUIT = 5,
    MENU_ITEM_COUNT = 6,
};

constexpr int32_t LOBBY_NEW_RECORD_COUNT = 21;  // difficulty * 7 + stage
constexpr int32_t LOBBY_NO_HIGHLIGHT = 9;
constexpr int32_t LOBBY_REPLAY_ROWS = 10;  // rows of a replay page
// One stage of the wheel: 2 pi / 7 in single precision.
constexpr float LOBBY_WHEEL_STEP = 0.8975979f;

// The path of a listed replay file, "replay\" + its name.
using ReplayPathRow = std::array<char, 256>;

struct LobbyStateData {
    KitModel skyModel;                          // the scrolling sky plane
    KitTexture skyTexture;                      // "select_sky" of gf\3dbg.dat
    KitTexture lobbyTexture;                    // "lobby": headers, labels, bars, captions, arrows
    KitTexture stageSelectTexture;              // "stage_select": the wheel cells
    KitTexture introTextures[STAGE_COUNT];      // "st1_intro" .. "st7_intro"
    KitTexture heroTexture;                     // "weapon_nerika"
    KitTexture weaponPicture;                   // the weapon or option under the weapon cursor
    KitTexture weaponFontTexture;               // "weapon_font": weapon and option names
    KitTexture descriptionTexture;              // 256 x 256 blank: the description text
    KitTexture rankingFontTexture;              // "ranking_font": name glyphs, digits, grades
    KitTexture recordFontTexture;               // "record_font": captions and rank labels
    KitTexture titleTexture;                    // "title": the logo and its prompt line
    KitFont font16;                             // the description text
    KitFont font12;                             // the version text
    int32_t entry;                              // LobbyEntry
    int32_t state;                              // LobbyStateValue
    int32_t cursor;                             // the current state's cursor
    int32_t page;                               // replay page, or ranking page (0 rankings, 1 stage records)
    int32_t rankingHighlight;                   // difficulty * 10 + row of the entry just made; 9 none
    uint8_t newRecord[LOBBY_NEW_RECORD_COUNT];  // by difficulty * 7 + stage: just set
    int32_t nextScene;                          // 0 quit, 1 stage play
    int32_t panelTo;                            // LobbyHeader shown
    int32_t panelFrom;                          // LobbyHeader sliding out
    float panelBlend;                           // 0..1 between the two headers
    float titleAlpha;
    float wheelAlpha;
    float wheelAngle;   // radians
    float wheelTarget;  // stage * LOBBY_WHEEL_STEP
    float menuAlpha;
    float menuHelpAlpha;
    float weaponAlpha;
    float loadoutAlpha;
    float difficultyAlpha;
    float replayAlpha;
    float replayDetailAlpha;
    int32_t selectedReplay;  // page * 10 + row
    float bestAlpha;
    float rankingAlpha;
    float dimAlpha;
    // Filled by ScanReplayList: header i was read from replayPaths[i].
    std::vector<ReplayHeader> replayHeaders;
    std::vector<ReplayPathRow> replayPaths;
};

extern LobbyStateData LobbyState;

// The drawing's own free-running phases; never reset.
struct LobbyDrawPhasesData {
    float skyScroll;   // texture offset of the sky, 0..1
    float wheelPulse;  // radians, 0..2 pi
    float arrowPulse;  // radians, 0..2 pi
};

extern LobbyDrawPhasesData LobbyDrawPhases;

// One frame of scene 4; the main loop's routine for SCENE_LOBBY.
void LobbyScene();
void LobbyInit();
// Leaves the lobby once its fade-out has finished: quits, or sets up the
// stage, then releases everything and saves system.dat.
void LobbyRelease();
void LobbyDraw();
// Reloads the weapon picture and renders the description for the row under
// the weapon cursor.
void ShowWeaponInfo();

// The weapon panel's tables, by WeaponIndex (22 rows) and by option.
constexpr int32_t LOBBY_WEAPON_ROWS = 22;
extern const char* const LobbyWeaponPictures[LOBBY_WEAPON_ROWS];
extern const char* const LobbyOptionPictures[4];
extern const char* const LobbyWeaponDescriptions[LOBBY_WEAPON_ROWS];
extern const char* const LobbyOptionDescriptions[4];
