// DrawPlayer through the headless draw log.
#include "stage/player_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/input.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "support/headless_game.h"
#include "support/sprite_tables.h"
#include "support/stage_reset.h"

namespace {

// Both values are exact in a float and not whole numbers, so the expected rectangles also pin how
// DrawPlayer converts to integers. For a 50 wide sprite the edges 275.5 and 325.5 must come out as
// 275 and 325.
constexpr float X = 300.5f;
constexpr float Y = 200.25f;
constexpr float PI = 3.14159274f;

// The draw log reports a texture as folder, a bar and name, so these strings must match the
// CreateTexture arguments in SetUp.
const std::string PLAYER = "sheets|player";
const std::string WEAPON_A = "sheets|weapon A";
const std::string WEAPON_B = "sheets|weapon B";

// A w x h sprite centred on (300.5, 200.25), each side truncated; flipped
// exchanges top and bottom, mirrored left and right.
KitRect Centred(int32_t w, int32_t h, bool flipped = false, bool mirrored = false)
{
    // w / 2 and h / 2 are integer divisions, which lose nothing here because the sizes in the
    // tables are even. For 120 x 120 the result is {240, 140, 360, 260}.
    KitRect r{static_cast<int32_t>(X - w / 2), static_cast<int32_t>(Y - h / 2), static_cast<int32_t>(X + w / 2),
              static_cast<int32_t>(Y + h / 2)};
    // A flip shows only as top > bottom in the rectangle, and a mirror as left > right. A turn by
    // about pi leaves a sprite upside down, and this exchange sets it upright again, so it goes
    // with leftward aims.
    if (flipped) std::swap(r.top, r.bottom);
    if (mirrored) std::swap(r.left, r.right);
    return r;
}

KitRect CellOf(int32_t left, int32_t top, int32_t w, int32_t h)
{
    // Source cells include their last pixel: CellOf(200, 50, 50, 50) is {200, 50, 249, 99}.
    // Destinations from Centred span the full width instead, 275 to 325, so the two kinds of
    // rectangle must not be built with the same helper.
    return KitRect{left, top, left + w - 1, top + h - 1};
}

// DrawPlayer reads global state, so the fixture puts those globals into a known condition and the
// tests change only what they examine. Rows of a table share one fixture: whatever a row sets
// stays set for the next one unless that row overwrites it.
class PlayerDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStagePools();
        ClearSpriteTables();
        ClearInput();
        // Slow motion replaces the free flight poses with the dash animation, so a value left by
        // another test would change the expected cells.
        SetSlowMotion(0);
        PauseState = PauseStateData{};
        GameStateTexturesData& t = GameState.GameStateTextures;
        // The three sheets get different names so that a test can tell from the log which one was
        // drawn.
        t.playerSheet = CreateTexture("sheets", "player", 1, nullptr);
        t.weaponASheet = CreateTexture("sheets", "weapon A", 1, nullptr);
        t.weaponBSheet = CreateTexture("sheets", "weapon B", 1, nullptr);
        PlayerState = PlayerStateData{};
        PlayerState.active = 1;
        PlayerState.x = X;
        PlayerState.y = Y;
        // Target ids from 0 up index the enemies, so a zero here would name enemy slot 0 and could
        // add a marker to the draws. -1 names no target.
        PlayerState.lockTarget = -1;
        PlayerState.weaponA = WEAPON_BEAM_RIFLE;
        PlayerState.weaponB = WEAPON_SWORD;
    }

    // The texture handles were made while this test's kit_ existed, and kit_ is destroyed after
    // TearDown. Clearing them keeps the global from carrying them into later tests.
    void TearDown() override { GameState.GameStateTextures = GameStateTexturesData{}; }

    // The draws of one DrawPlayer call, made under the generator lock.
    std::vector<KitDrawRecord> DrawState(int32_t state)
    {
        // The state goes in twice, through PlayerState and as the argument, so the two agree
        // whichever one the drawing reads.
        PlayerState.state = state;
        // Without this the result would also hold the draws of earlier rows, and the size checks
        // would fail.
        kit_.Record().draws.clear();
        {
            // The inner block ends the lock right after DrawPlayer, before the records are
            // returned.
            RandomLockScope noDraws;
            DrawPlayer(state);
        }
        return kit_.Draws();
    }

    // The one sprite of a frame without marker and shield.
    KitDrawRecord SpriteOf(int32_t state)
    {
        std::vector<KitDrawRecord> draws = DrawState(state);
        // EXPECT is needed because the ASSERT macros work only in functions returning void. The
        // test therefore goes on after a wrong count, and the fallback below keeps draws[0] from
        // being read out of an empty vector.
        EXPECT_EQ(draws.size(), 1u) << "state " << state;
        return draws.empty() ? KitDrawRecord{} : draws[0];
    }

    // As a member it is constructed before SetUp runs, so the kit exists when the textures are
    // created.
    HeadlessKit kit_;
};

TEST_F(PlayerDraw, StateTableCells)
{
    struct Case {
        const char* name;
        int32_t state;
        int32_t t;
        int32_t fc;
        float aim;
        // A reference is enough because the sheet names are constants at namespace scope and
        // outlive the table.
        const std::string& sheet;
        KitRect src;
        KitRect dst;
        const char* call;
        int32_t angle;  // -1: the aim's
    };
    // Timers sit on both sides of a cell change where they can. Stun at t 20 gives 20 / 7 = 2, so
    // left is 100 + 2 * 50 = 200; t 21 gives 3 mod 3 = 0 and left 100. The dash animation has four
    // cells a row and advances every 2 frames: counter 6 is cell 3 at left 180, counter 9 is cell
    // 4, the first of the row at 150. Entry and exit compare the aim unwrapped, so 2 and -2 pick
    // different pictures though both point left.
    const Case cases[] = {
        {"stun: Draw, k = (t / 7) mod 3", 1, 20, 0, PI, PLAYER, CellOf(200, 50, 50, 50), Centred(50, 50), "Draw", 0},
        {"stun wraps", 1, 21, 0, 0, PLAYER, CellOf(100, 50, 50, 50), Centred(50, 50), "Draw", 0},
        {"rifle t 3", 3, 3, 0, 0.5f, WEAPON_A, CellOf(0, 0, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"rifle t 4", 3, 4, 0, 0.5f, WEAPON_A, CellOf(120, 0, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"rifle t 7", 3, 7, 0, 0.5f, WEAPON_A, CellOf(0, 120, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"rifle hyper t 4", 4, 4, 0, 0, WEAPON_A, CellOf(0, 0, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"rifle hyper t 5", 4, 5, 0, 0, WEAPON_A, CellOf(120, 0, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"rifle facing left", 3, 0, 0, 2.0f, WEAPON_A, CellOf(0, 0, 120, 120), Centred(120, 120, true), "DrawRotate",
         -1},
        {"rifle at -pi/2 faces left", 3, 0, 0, -1.5707964f, WEAPON_A, CellOf(0, 0, 120, 120), Centred(120, 120, true),
         "DrawRotate", -1},
        {"bazooka hyper t 14", 7, 14, 0, 0, WEAPON_B, CellOf(50, 80, 50, 50), Centred(50, 50), "DrawRotate", -1},
        {"sword hyper t 29", 9, 29, 0, 0, WEAPON_B, CellOf(0, 360, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"dash swing t 18", 12, 18, 0, 0, WEAPON_B, CellOf(360, 240, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"vulcan fc 3", 13, 0, 3, 0, WEAPON_B, CellOf(60, 0, 60, 60), Centred(60, 60), "DrawRotate", -1},
        {"highmat t 12", 18, 12, 0, 0, WEAPON_B, CellOf(0, 0, 80, 80), Centred(80, 80), "DrawRotate", -1},
        {"highmat t 13", 18, 13, 0, 0, WEAPON_B, CellOf(80, 0, 80, 80), Centred(80, 80), "DrawRotate", -1},
        {"highmat t 100", 19, 100, 0, 0, WEAPON_B, CellOf(160, 0, 80, 80), Centred(80, 80), "DrawRotate", -1},
        {"spread k 2", 21, 6, 0, 0, WEAPON_B, CellOf(0, 120, 120, 120), Centred(120, 120), "DrawRotate", -1},
        {"hyper rifle follow", 27, 9, 0, 0, WEAPON_B, CellOf(300, 0, 150, 150), Centred(150, 150), "DrawRotate", -1},
        {"missile k 4", 29, 30, 0, 0, WEAPON_B, CellOf(200, 0, 50, 50), Centred(50, 50), "DrawRotate", -1},
        {"trap t / 4", 31, 7, 0, 0, WEAPON_B, CellOf(50, 0, 50, 50), Centred(50, 50), "DrawRotate", -1},
        {"trap hyper t / 5", 32, 9, 0, 0, WEAPON_B, CellOf(50, 0, 50, 50), Centred(50, 50), "DrawRotate", -1},
        {"blade: dash animation, never flipped", 35, 0, 6, PI, PLAYER, CellOf(180, 100, 60, 50), Centred(60, 50),
         "DrawRotate", -1},
        {"blade, second row", 36, 0, 9, 0, PLAYER, CellOf(0, 150, 60, 50), Centred(60, 50), "DrawRotate", -1},
        {"entry, raw aim 2", 38, 0, 5, 2.0f, PLAYER, CellOf(50, 50, 50, 50), Centred(50, 50), "DrawRotate", -1},
        {"exit, raw aim -2: dash animation", 39, 0, 5, -2.0f, PLAYER, CellOf(120, 100, 60, 50), Centred(60, 50),
         "DrawRotate", -1},
        {"exit, raw aim 4.8: dash animation", 40, 0, 0, 4.8f, PLAYER, CellOf(0, 100, 60, 50), Centred(60, 50),
         "DrawRotate", -1},
        {"sink, angle 0", 41, 0, 8, 0, PLAYER, CellOf(350, 100, 50, 50), Centred(50, 50), "DrawRotate", 0},
    };
    // Weapon B is the spread, yet the bazooka, sword and vulcan rows expect its sheet too: a
    // weapon state that does not belong to weapon A takes the sheet of slot B without a check
    // against weaponB.
    PlayerState.weaponA = WEAPON_BEAM_RIFLE;
    PlayerState.weaponB = WEAPON_SPREAD;
    for (const Case& c : cases) {
        PlayerState.stateTimer = c.t;
        PlayerState.frameCounter = c.fc;
        PlayerState.aim = c.aim;
        // The bazooka, sword, vulcan and the rest are not weapon A.
        const KitDrawRecord d = SpriteOf(c.state);
        EXPECT_EQ(d.name, c.sheet) << c.name;
        EXPECT_EQ(d.src, c.src) << c.name;
        EXPECT_EQ(d.dst, c.dst) << c.name;
        EXPECT_STREQ(d.call, c.call) << c.name;
        // For -1 the expected angle comes from the same RadianToAngle conversion, so this checks
        // that the aim is passed on unaltered, not the conversion itself.
        EXPECT_EQ(d.angle, c.angle < 0 ? RadianToAngle(c.aim) : c.angle) << c.name;
        // Opaque white leaves the sheet's own colours unchanged.
        EXPECT_EQ(d.color, 0xFFFFFFFFu) << c.name;
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA) << c.name;
    }
}

TEST_F(PlayerDraw, WeaponSheetBySlot)
{
    struct Case {
        const char* name;
        int32_t weaponA;
        int32_t weaponB;
        const std::string& sheet;
    };
    // With the sword in both slots either sheet would fit; the last row pins that slot A is asked
    // first.
    const Case cases[] = {
        {"sword as weapon B", WEAPON_BEAM_RIFLE, WEAPON_SWORD, WEAPON_B},
        {"sword as weapon A", WEAPON_SWORD, WEAPON_BEAM_RIFLE, WEAPON_A},
        {"the sword on both sides", WEAPON_SWORD, WEAPON_SWORD, WEAPON_A},
    };
    for (const Case& c : cases) {
        PlayerState.weaponA = c.weaponA;
        PlayerState.weaponB = c.weaponB;
        // The loop relies on the sword states being consecutive numbers, so a state inserted
        // between these two would be tested as a sword as well.
        for (int32_t state = PLAYER_SWORD; state <= PLAYER_SWORD_ALT; ++state) {
            EXPECT_EQ(SpriteOf(state).name, c.sheet) << c.name << ", state " << state;
        }
    }
}

TEST_F(PlayerDraw, FreeFlightPoses)
{
    struct Case {
        const char* name;
        uint8_t boss;
        // She is at x 300.5, so 500 is on her right and 100 on her left. Rows without a boss put
        // the active actor at 0, also on her left, and still expect no mirroring: the actor alone
        // is not enough.
        float rivalX;  // actor slot 0, active
        int input;     // -1 none
        bool menuOpen;
        uint8_t slowMotion;
        KitRect src;
        bool mirrored;
    };
    // Frame counter 9: k = 2 of 4, 0 of 2 (cycle 2), 2 of 3.
    const Case cases[] = {
        {"neutral", 0, 0, -1, false, 0, CellOf(100, 0, 50, 50), false},
        {"up", 0, 0, INPUT_UP, false, 0, CellOf(0, 200, 50, 50), false},
        {"down", 0, 0, INPUT_DOWN, false, 0, CellOf(100, 200, 50, 50), false},
        {"up, the menu open", 0, 0, INPUT_UP, true, 0, CellOf(100, 0, 50, 50), false},
        {"slow motion: the dash animation", 0, 0, INPUT_UP, false, 1, CellOf(0, 150, 60, 50), false},
        {"rival on her right, left held: away", 1, 500, INPUT_LEFT, false, 0, CellOf(350, 100, 50, 50), false},
        {"rival on her right, right held: toward", 1, 500, INPUT_RIGHT, false, 0, CellOf(350, 50, 50, 50), false},
        {"rival on her left, left held: toward, mirrored", 1, 100, INPUT_LEFT, false, 0, CellOf(350, 50, 50, 50), true},
        {"rival on her left, right held: away, mirrored", 1, 100, INPUT_RIGHT, false, 0, CellOf(350, 100, 50, 50),
         true},
        {"rival fight, the menu open: neutral", 1, 100, INPUT_DOWN, true, 0, CellOf(350, 0, 50, 50), true},
        {"rival fight, nothing held", 1, 500, -1, false, 0, CellOf(350, 0, 50, 50), false},
    };
    for (const Case& c : cases) {
        ClearInput();
        // One input at most is held in a row, which is why the table is cleared first; otherwise
        // the arrow of the previous row would still count.
        if (c.input >= 0) InputTable[c.input] = KEY_HELD;
        PauseState.PauseOpen = c.menuOpen ? 1 : 0;
        SetSlowMotion(c.slowMotion);
        PlayerState.bossPresent = c.boss;
        Actors[0].active = 1;
        Actors[0].x = c.rivalX;
        PlayerState.frameCounter = 9;
        PlayerState.aim = 1.0f;  // free flight is never turned
        const KitDrawRecord d = SpriteOf(PLAYER_FREE);
        EXPECT_EQ(d.src, c.src) << c.name;
        // Cells of the dash animation are 60 wide, those of the other poses 50.
        const int32_t w = c.slowMotion ? 60 : 50;
        EXPECT_EQ(d.dst, Centred(w, 50, false, c.mirrored)) << c.name;
        EXPECT_EQ(d.angle, 0) << c.name;
    }
    // A rival slot that is not active leaves her unmirrored.
    ClearInput();
    PauseState.PauseOpen = 0;
    SetSlowMotion(0);
    PlayerState.bossPresent = 1;
    // Only the value 1 counts as active. With 1 the actor at x 100 would mirror her, as the rows
    // above show, so the plain rectangle proves that 2 is refused.
    Actors[0].active = 2;
    Actors[0].x = 100;
    EXPECT_EQ(SpriteOf(PLAYER_FREE).dst, Centred(50, 50));
}

// The rival's side sets the flip, and the aim picks the picture relative to that side: toward the
// rival is the dash animation, away from him the back pose. An aim of 0.5 therefore gives the dash
// animation with the rival on her right and the flipped back pose with him on her left.
TEST_F(PlayerDraw, DashFacesTheRival)
{
    struct Case {
        const char* name;
        bool rivalOnLeft;
        float aim;
        KitRect src;
        bool flipped;
    };
    // Frame counter 5: the back pose's k = 1, the dash animation's f = 2.
    const Case cases[] = {
        {"aim right", false, 0.5f, CellOf(120, 100, 60, 50), false},
        {"aim left", false, 2.5f, CellOf(50, 50, 50, 50), false},
        {"aim exactly pi/2 counts as right", false, 1.5707964f, CellOf(120, 100, 60, 50), false},
        {"rival on her left, aim right", true, 0.5f, CellOf(50, 50, 50, 50), true},
        {"rival on her left, aim left", true, 2.5f, CellOf(120, 100, 60, 50), true},
    };
    for (const Case& c : cases) {
        PlayerState.bossPresent = 1;
        Actors[0].active = 1;
        Actors[0].x = c.rivalOnLeft ? 100.0f : 500.0f;
        PlayerState.frameCounter = 5;
        PlayerState.aim = c.aim;
        const KitDrawRecord d = SpriteOf(PLAYER_DASH);
        EXPECT_EQ(d.src, c.src) << c.name;
        // The source rectangle includes its last pixel, so the width needs the + 1: 179 - 120 + 1
        // = 60.
        const int32_t w = c.src.right - c.src.left + 1;
        EXPECT_EQ(d.dst, Centred(w, 50, c.flipped)) << c.name;
        EXPECT_EQ(d.angle, RadianToAngle(c.aim)) << c.name;
    }
}

TEST_F(PlayerDraw, DyingFlashesFor40Frames)
{
    struct Case {
        int32_t t;
        size_t draws;
        KitRect src;
        int blend;
    };
    // The rows fit a flash on every second pair of frames: t / 2 is 0 and 18 for the plain
    // picture, 1 and 19 for the added one. 39 and 40 enclose the end, after which nothing is
    // drawn.
    const Case cases[] = {
        {0, 1, CellOf(100, 50, 50, 50), KIT_BLEND_ALPHA},
        {2, 1, CellOf(250, 360, 50, 50), KIT_BLEND_ADD},
        {37, 1, CellOf(100, 50, 50, 50), KIT_BLEND_ALPHA},
        {39, 1, CellOf(250, 360, 50, 50), KIT_BLEND_ADD},
        {40, 0, {}, 0},
    };
    for (const Case& c : cases) {
        PlayerState.stateTimer = c.t;
        PlayerState.invulnerability = 50;  // no shield while dying
        // An aim to the left makes the flip visible, which both the plain and the flash picture
        // must carry.
        PlayerState.aim = PI;
        // SpriteOf would not do here, since it expects exactly one draw and the last row has none.
        const std::vector<KitDrawRecord> draws = DrawState(PLAYER_DYING);
        ASSERT_EQ(draws.size(), c.draws) << c.t;
        if (c.draws == 0) continue;
        EXPECT_EQ(draws[0].src, c.src) << c.t;
        EXPECT_EQ(draws[0].blend, c.blend) << c.t;
        EXPECT_EQ(draws[0].dst, Centred(50, 50, true)) << c.t;
    }
}

TEST_F(PlayerDraw, ShieldShrinksWithTheInvulnerability)
{
    struct Case {
        const char* name;
        int32_t invulnerability;
        int32_t r;
        uint32_t colour;
    };
    // The radius is twice the distance from 0, and the sign picks the colour: 99 gives 198 in
    // white, -49 gives 98 in red. Both colours have alpha 0x80.
    const Case cases[] = {
        {"hyper start: white 200", 100, 200, 0x80FFFFFFu},
        {"a frame later", 99, 198, 0x80FFFFFFu},
        {"after a hit: red 100", -50, 100, 0x80FF0000u},
        {"a frame later", -49, 98, 0x80FF0000u},
    };
    for (const Case& c : cases) {
        PlayerState.invulnerability = c.invulnerability;
        const std::vector<KitDrawRecord> draws = DrawState(PLAYER_FREE);
        ASSERT_EQ(draws.size(), 2u) << c.name;
        // The shield comes after the sprite, so it is the second record while no target is locked.
        const KitDrawRecord& d = draws[1];
        EXPECT_STREQ(d.call, "Draw");
        EXPECT_EQ(d.name, PLAYER);
        EXPECT_EQ(d.src, (KitRect{250, 200, 349, 299}));
        // Top and bottom exchanged.
        EXPECT_EQ(d.dst, (KitRect{static_cast<int32_t>(X - c.r), static_cast<int32_t>(Y + c.r),
                                  static_cast<int32_t>(X + c.r), static_cast<int32_t>(Y - c.r)}))
            << c.name;
        EXPECT_EQ(d.color, c.colour) << c.name;
        EXPECT_EQ(d.blend, KIT_BLEND_ADD);
    }
}

TEST_F(PlayerDraw, LockMarker)
{
    Actors[0].x = 400;
    Actors[0].y = 100;
    // The half pixel shows that negative edges truncate toward zero. At timer 2 the left edge is
    // 50.5 - 66 = -15.5 and must become -15, not -16.
    Enemies[7].x = 50.5f;
    Enemies[7].y = 60;
    struct Case {
        const char* name;
        int32_t target;
        int32_t timer;
        bool drawn;
        KitRect dst;
        uint32_t alpha;
    };
    // The half size is 50 + 8 * timer and the alpha 255 - 25 * timer: timer 2 gives 66 and 205,
    // timer 10 gives 130 and 5. Ids below the enemy count index Enemies, and ids from 1000 index
    // Actors after subtracting 1000. The remaining ids must draw no marker instead of reading past
    // a pool.
    const Case cases[] = {
        {"a new pick: h 130 at alpha 5", 1000, 10, true, {270, -30, 530, 230}, 5},
        {"settled: h 50 at full strength", 1000, 0, true, {350, 50, 450, 150}, 255},
        {"an enemy", 7, 2, true, {-15, -6, 116, 126}, 205},
        {"none", -1, 0, false, {}, 0},
        {"an id between the enemies and the actors", 500, 0, false, {}, 0},
        {"past the last actor", 1030, 0, false, {}, 0},
        {"past the last enemy", 200, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        PlayerState.lockTarget = c.target;
        PlayerState.markerTimer = c.timer;
        const std::vector<KitDrawRecord> draws = DrawState(PLAYER_FREE);
        // The sprite is drawn in every row, so a missing marker leaves one record, not none.
        ASSERT_EQ(draws.size(), c.drawn ? 2u : 1u) << c.name;
        if (!c.drawn) continue;
        const KitDrawRecord& d = draws[1];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.src, (KitRect{120, 250, 199, 329}));
        EXPECT_EQ(d.dst, c.dst) << c.name;
        EXPECT_EQ(d.angle, 0);
        // The shift binds tighter than the or, so the alpha lands in the top byte above the fixed
        // colour. It is unsigned, which keeps 255 << 24 from overflowing.
        EXPECT_EQ(d.color, c.alpha << 24 | 0x00FF64u) << c.name;
        EXPECT_EQ(d.blend, KIT_BLEND_ADD);
    }
}

TEST_F(PlayerDraw, StatesWithoutAPictureDrawOnlyMarkerAndShield)
{
    Actors[0].x = 400;
    Actors[0].y = 100;
    PlayerState.lockTarget = 1000;
    PlayerState.invulnerability = 20;
    // -1 and 1000 lie outside the state table, so the lookup has to check both ends. The numbers
    // between them are states that have no picture.
    for (int32_t state : {15, 16, 17, 30, 42, -1, 1000}) {
        const std::vector<KitDrawRecord> draws = DrawState(state);
        ASSERT_EQ(draws.size(), 2u) << state;
        EXPECT_EQ(draws[0].src, (KitRect{120, 250, 199, 329})) << state;  // the marker
        EXPECT_EQ(draws[1].src, (KitRect{250, 200, 349, 299})) << state;  // the shield
    }
}

TEST_F(PlayerDraw, NonFinitePositionDrawsNoSprite)
{
    Actors[0].x = 400;
    Actors[0].y = 100;
    PlayerState.lockTarget = 1000;
    PlayerState.invulnerability = 20;
    // 3e9 is finite but larger than an int32_t can hold, and converting such a float is undefined
    // in C++. A test for NaN and infinity alone would let it through.
    for (float bad : {NAN, INFINITY, -INFINITY, 3e9f}) {
        PlayerState.x = bad;
        const std::vector<KitDrawRecord> draws = DrawState(PLAYER_FREE);
        // Sprite and shield both depend on her position and must vanish together.
        ASSERT_EQ(draws.size(), 1u) << bad;  // the marker, at the target
        EXPECT_EQ(draws[0].src, (KitRect{120, 250, 199, 329}));
    }
    // With her position valid again the sprite and shield return, and the NaN now in the target's
    // y removes the marker alone.
    PlayerState.x = X;
    Actors[0].y = NAN;
    EXPECT_EQ(DrawState(PLAYER_FREE).size(), 2u);  // no marker
}

}  // namespace
