#include "stage/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "enemies/enemy_pool.h"
#include "rivals/actor_pool.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"
#include "support/stage_reset.h"

namespace {

class Player : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStagePools();
        FadeState.mode = FADE_NONE;
        SlowMotion = 0;
        ClearLockList();
        ClearInput();
        PlayerState = PlayerStateData{};
        PlayerState.weaponA = WEAPON_BEAM_RIFLE;
        PlayerState.weaponB = WEAPON_BAZOOKA;
        ResetPlayer();
    }

    // One frame of UpdatePlayer with these inputs down (their states step
    // as a poll would).
    static void Frame(std::initializer_list<int> down = {})
    {
        StepInputs(down);
        RearmSoundEffects();
        UpdatePlayer();
    }

    // Whether a sound effect started in the last frame.
    static bool Sounded(int32_t id) { return SEBank.ids[id].mayPlay == 0; }

    static void TalkFrame(std::initializer_list<int> down = {})
    {
        StepInputs(down);
        UpdatePlayerInTalk();
    }

    static void StepInputs(std::initializer_list<int> down)
    {
        for (int i = 0; i < INPUT_COUNT; ++i) {
            bool isDown = false;
            for (int d : down) isDown = isDown || d == i;
            InputTable[i] = NextKeyState(InputTable[i], isDown);
        }
    }

    // Free flight in the middle of the field, hittable, no momentum.
    static void Fly(float x = 320, float y = 240)
    {
        PlayerState.state = PLAYER_FREE;
        PlayerState.stateTimer = 0;
        PlayerState.invulnerability = 0;
        PlayerState.x = x;
        PlayerState.y = y;
    }

    static int CountPopups()
    {
        int n = 0;
        for (const PopupSlot& p : Popups) n += p.active == 1;
        return n;
    }
};

TEST_F(Player, StageStartRecord)
{
    PlayerState.weaponA = WEAPON_SWORD;
    PlayerState.weaponB = WEAPON_BLADE;
    PlayerState.option = 2;
    PlayerState.hp = 3;
    PlayerState.heat = 2;
    ResetPlayer();
    const PlayerStateData& p = PlayerState;
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.state, PLAYER_ENTRY);
    EXPECT_EQ(p.x, -100.0f);
    EXPECT_EQ(p.y, 240.0f);
    EXPECT_EQ(p.prevX, -100.0f);
    EXPECT_EQ(p.prevY, 240.0f);
    EXPECT_EQ(p.hp, 1000);
    EXPECT_EQ(p.shownHp, 1000);
    EXPECT_EQ(p.maxHp, 1000);
    EXPECT_EQ(p.invulnerability, 20);
    EXPECT_EQ(p.lockTarget, -1);
    EXPECT_EQ(p.lockMode, 1);
    EXPECT_EQ(p.heat, 0.0f);
    EXPECT_EQ(p.maySwitch, 1);
    // The run's weapons and option stay.
    EXPECT_EQ(p.weaponA, WEAPON_SWORD);
    EXPECT_EQ(p.weaponB, WEAPON_BLADE);
    EXPECT_EQ(p.option, 2);
}

TEST_F(Player, EntryTrace)
{
    struct Row {
        int frame;  // frames run so far
        int32_t state;
        float x;
    };
    const Row rows[] = {
        {1, PLAYER_ENTRY, -100},        {80, PLAYER_ENTRY, -100},
        {81, PLAYER_ENTRY, -88},        {125, PLAYER_ENTRY, 176},   // the farthest point, at stateTimer 124
        {127, PLAYER_ENTRY, 175.7333f}, {152, PLAYER_FREE, 82.4f},  // handed over after stateTimer 151
    };
    int frame = 0;
    for (const Row& row : rows) {
        while (frame < row.frame) {
            // Arrows and weapons do nothing during the entry.
            Frame({INPUT_RIGHT, INPUT_Z});
            ++frame;
        }
        EXPECT_EQ(PlayerState.state, row.state) << row.frame;
        EXPECT_NEAR(PlayerState.x, row.x, 1e-3) << row.frame;
        EXPECT_EQ(PlayerState.y, 240.0f) << row.frame;
        // The entry sound as she sets off, at stateTimer 80.
        EXPECT_EQ(Sounded(SE_POWER36), row.frame == 81) << row.frame;
    }
    EXPECT_EQ(PlayerState.invulnerability, 0);
}

TEST_F(Player, DashLastsTwentyFrames)
{
    Fly();
    Frame({INPUT_C});
    EXPECT_EQ(PlayerState.state, PLAYER_DASH);
    EXPECT_TRUE(Sounded(SE_AIR01));
    EXPECT_EQ(PlayerState.frameCounter, 0);
    EXPECT_EQ(PlayerState.heat, static_cast<float>(0.25f));
    for (int frame = 2; frame <= 20; ++frame) {
        Frame();
        EXPECT_EQ(PlayerState.state, PLAYER_DASH) << frame;
    }
    // The 21st frame moves with a speed a hair below 0 and settles.
    EXPECT_LT(PlayerState.speed, 0.0);
    EXPECT_GT(PlayerState.speed, -1e-6);
    Frame();
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(PlayerState.speed, 0.0);
    // 16 + 15.2 + ... + 0.8 pixels to the right.
    EXPECT_NEAR(PlayerState.x, 320 + 168, 1e-3);
    EXPECT_EQ(PlayerState.y, 240.0f);
}

TEST_F(Player, DashDirections)
{
    struct Case {
        std::initializer_list<int> arrows;
        float aim;
    };
    const Case cases[] = {
        {{}, 0.0f},
        {{INPUT_LEFT, INPUT_RIGHT}, 0.0f},  // right wins over left
        {{INPUT_RIGHT}, 0.0f},
        {{INPUT_LEFT}, 3.1415927f},
        {{INPUT_UP}, 4.712389f},
        {{INPUT_DOWN}, 1.5707964f},
        {{INPUT_UP, INPUT_DOWN}, 4.712389f},  // up wins over down
        {{INPUT_UP, INPUT_LEFT}, 3.926991f},
        {{INPUT_UP, INPUT_RIGHT}, 5.4977875f},
        {{INPUT_DOWN, INPUT_LEFT}, 2.3561945f},
        {{INPUT_DOWN, INPUT_RIGHT}, 0.7853982f},
        // With a vertical arrow, left is asked before right.
        {{INPUT_UP, INPUT_LEFT, INPUT_RIGHT}, 3.926991f},
        {{INPUT_DOWN, INPUT_LEFT, INPUT_RIGHT}, 2.3561945f},
        {{INPUT_UP, INPUT_DOWN, INPUT_LEFT, INPUT_RIGHT}, 3.926991f},
    };
    for (const Case& c : cases) {
        SetUp();
        Fly();
        StepInputs(c.arrows);
        EXPECT_EQ(GetEightWayDirection(), c.aim);
        // The dash start takes the arrows held on the frame of the press;
        // the boost of the same frame steers onto that direction, which
        // leaves it wrapped into [-pi, pi].
        InputTable[INPUT_C] = KEY_PRESSED;
        UpdatePlayer();
        float wrapped = c.aim;
        WrapAngle(wrapped);
        EXPECT_EQ(PlayerState.aim, c.arrows.size() == 0 ? 0.0f : wrapped);
        EXPECT_EQ(PlayerState.moveAngle, static_cast<double>(PlayerState.aim));
        EXPECT_EQ(PlayerState.state, PLAYER_DASH);
    }
}

TEST_F(Player, BoostHeat)
{
    Fly(100, 240);
    Frame({INPUT_C});
    // The dash slows to 10 and then holds it while C is held; each boost
    // frame adds 0.014 heat against the 0.01 decay.
    for (int i = 0; i < 8; ++i) Frame({INPUT_C});
    EXPECT_EQ(PlayerState.state, PLAYER_DASH);
    for (int i = 0; i < 30; ++i) {
        const float before = PlayerState.heat;
        Frame({INPUT_C});
        EXPECT_NEAR(PlayerState.heat - before, 0.014 - 0.01, 1e-6) << i;
        EXPECT_NEAR(PlayerState.speed, 10.0 - 0.800000011920929, 1e-12) << i;
        EXPECT_EQ(PlayerState.state, PLAYER_DASH);
    }
    // Steering turns the aim by 0.08 a frame toward the arrows.
    const float aim = PlayerState.aim;
    Frame({INPUT_C, INPUT_DOWN});
    EXPECT_FLOAT_EQ(PlayerState.aim, aim + 0.08f);
    EXPECT_EQ(PlayerState.moveAngle, static_cast<double>(PlayerState.aim));

    // Near the cap the boost never takes the heat above 3.0.
    PlayerState.heat = 2.998f;
    for (int i = 0; i < 20; ++i) {
        Frame({INPUT_C});
        EXPECT_LE(PlayerState.heat, 3.0f) << i;
        EXPECT_EQ(PlayerState.state, PLAYER_DASH) << i;  // overheating does not end the dash
    }
    EXPECT_EQ(PlayerState.heat, 3.0f);
}

TEST_F(Player, OverheatedDashStart)
{
    // KEPT: a dash start that caps the heat runs the arrow movement instead
    // of the boost in that one frame; the dash itself goes on.
    for (float heat : {2.0f, 2.9f}) {
        SetUp();
        Fly();
        PlayerState.heat = heat;
        StepInputs({INPUT_RIGHT});
        Frame({INPUT_RIGHT, INPUT_C});
        const bool capped = heat > 2.75f;
        EXPECT_EQ(PlayerState.heat, capped ? 3.0f : static_cast<float>(static_cast<float>(heat - 0.01f) + 0.25f));
        EXPECT_EQ(PlayerState.state, PLAYER_DASH);
        EXPECT_NEAR(PlayerState.x, capped ? 320 + 4 + 16 : 320 + 16, 1e-4) << heat;
    }
}

TEST_F(Player, HeatDecay)
{
    struct Case {
        int32_t option;
        bool talk;
        float start;
        float end;
    };
    const Case cases[] = {
        {0, false, 1.0f, static_cast<float>(1.0f - 0.01f)},
        {1, false, 1.0f, static_cast<float>(1.0f - 0.01f)},
        {2, false, 1.0f, static_cast<float>(static_cast<float>(1.0f - 0.01f) - 0.0035f)},
        {3, false, 1.0f, static_cast<float>(1.0f - 0.01f)},
        {2, true, 1.0f, static_cast<float>(1.0f - 0.01f)},  // conversations ignore the option
        {0, false, 0.005f, 0.0f},
        {2, false, 0.012f, 0.0f},
        {0, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Fly();
        PlayerState.option = c.option;
        PlayerState.heat = c.start;
        if (c.talk) {
            TalkFrame();
        } else {
            Frame();
        }
        EXPECT_EQ(PlayerState.heat, c.end) << c.option << " " << c.talk << " " << c.start;
    }
}

TEST_F(Player, ShownHpEasesDown)
{
    Fly();
    PlayerState.hp = 700;
    struct Row {
        int frames;
        int32_t shownHp;
    };
    // By 5 while more than 5 above, then by 1.
    const Row rows[] = {{1, 995}, {58, 710}, {59, 705}, {60, 704}, {64, 700}, {80, 700}};
    int frame = 0;
    for (const Row& row : rows) {
        while (frame < row.frames) {
            Frame();
            ++frame;
        }
        EXPECT_EQ(PlayerState.shownHp, row.shownHp) << row.frames;
    }
    // It never rises toward hp.
    PlayerState.hp = 900;
    Frame();
    EXPECT_EQ(PlayerState.shownHp, 700);
    // A conversation eases it the same way.
    PlayerState.hp = 600;
    TalkFrame();
    EXPECT_EQ(PlayerState.shownHp, 695);
}

TEST_F(Player, HyperStartConditions)
{
    struct Case {
        const char* what;
        int32_t state;
        float hyper;
        int32_t invulnerability;  // before this frame's step toward 0
        bool starts;
    };
    const Case cases[] = {
        {"free flight", PLAYER_FREE, 1.0f, 0, true},
        {"gauge at 0.99", PLAYER_FREE, 0.99f, 0, false},
        {"invulnerability 70 after the step", PLAYER_FREE, 1.0f, 71, false},
        {"invulnerability 69 after the step", PLAYER_FREE, 1.0f, 70, true},
        {"stun", PLAYER_STUN, 1.0f, -30, true},
        {"dash", PLAYER_DASH, 1.0f, 0, true},
        {"dying", PLAYER_DYING, 3.0f, 0, false},
        {"entry", PLAYER_ENTRY, 3.0f, 0, false},
        {"exit up", PLAYER_EXIT_UP, 3.0f, 0, false},
        {"exit right", PLAYER_EXIT_RIGHT, 3.0f, 0, false},
        {"sink", PLAYER_SINK, 3.0f, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Fly();
        PlayerState.state = c.state;
        PlayerState.hyper = c.hyper;
        PlayerState.invulnerability = c.invulnerability;
        Frame({INPUT_V});
        EXPECT_EQ(PlayerState.hyper, c.starts ? static_cast<float>(c.hyper - 1.0f) : c.hyper) << c.what;
        EXPECT_EQ(PlayerState.invulnerability == 100, c.starts) << c.what;
        EXPECT_EQ(CountPopups(), c.starts ? 1 : 0) << c.what;
        EXPECT_EQ(Sounded(SE_UP01), c.starts) << c.what;
        if (c.starts) {
            EXPECT_EQ(Popups[0].kind, POPUP_HIT) << c.what;
            EXPECT_EQ(Popups[0].x, 320.0f) << c.what;
            EXPECT_EQ(Flashes[0].active, 1) << c.what;
            EXPECT_EQ(PlayerState.maySwitch, 0) << c.what;
        }
    }
}

TEST_F(Player, HyperChoosesTheWeaponAndRunsAtOnce)
{
    // The weapon routines live elsewhere; weapons whose hyper state is the
    // stun (weapon 0) or the sink (weapon 40) show which state was entered
    // and that its routine ran in the same frame.
    struct Case {
        bool xHeld;
        int32_t state;
    };
    for (const Case c : {Case{false, PLAYER_STUN}, Case{true, PLAYER_SINK}}) {
        SetUp();
        Fly();
        PlayerState.weaponA = 0;
        PlayerState.weaponB = PLAYER_EXIT_RIGHT;
        PlayerState.hyper = 1.5f;
        if (c.xHeld) StepInputs({INPUT_X});
        if (c.xHeld) {
            Frame({INPUT_X, INPUT_V});
        } else {
            Frame({INPUT_V});
        }
        EXPECT_EQ(PlayerState.state, c.state);
        EXPECT_EQ(PlayerState.stateTimer, 1);
        EXPECT_EQ(PlayerState.hyper, 0.5f);
    }
}

TEST_F(Player, SecondHyperWaitsThirtyOneFrames)
{
    for (int wait : {30, 31}) {
        SetUp();
        Fly();
        PlayerState.hyper = 3.0f;
        Frame({INPUT_V});
        EXPECT_EQ(PlayerState.hyper, 2.0f);
        for (int i = 1; i < wait; ++i) Frame();
        Frame({INPUT_V});
        EXPECT_EQ(PlayerState.hyper, wait == 31 ? 1.0f : 2.0f) << wait;
    }
}

TEST_F(Player, WeaponStart)
{
    // Z and X pressed on the same free frame: weapon A.
    Fly();
    Frame({INPUT_Z, INPUT_X});
    EXPECT_EQ(PlayerState.state, WEAPON_BEAM_RIFLE);
    EXPECT_EQ(PlayerState.stateTimer, 0);
    EXPECT_EQ(PlayerState.maySwitch, 0);
    ClearInput();
    Fly();
    Frame({INPUT_X});
    EXPECT_EQ(PlayerState.state, WEAPON_BAZOOKA);
    // A press while dashing starts the weapon too.
    ClearInput();
    Fly();
    Frame({INPUT_C});
    Frame({INPUT_Z});
    EXPECT_EQ(PlayerState.state, WEAPON_BEAM_RIFLE);
}

TEST_F(Player, VulcanStartsFromItsHeldButton)
{
    struct Case {
        const char* what;
        int32_t z;
        int32_t c;
        bool starts;
    };
    const Case cases[] = {
        {"Z held", KEY_HELD, KEY_FREE, true},
        {"Z held, C pressed this frame", KEY_HELD, KEY_PRESSED, true},
        {"Z held, C held", KEY_HELD, KEY_HELD, false},
        {"Z pressed", KEY_PRESSED, KEY_FREE, true},  // the ordinary weapon start
        {"Z released", KEY_RELEASED, KEY_FREE, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Fly();
        PlayerState.weaponA = WEAPON_VULCAN;
        InputTable[INPUT_Z] = c.z;
        InputTable[INPUT_C] = c.c;
        UpdatePlayer();
        EXPECT_EQ(PlayerState.state == PLAYER_VULCAN, c.starts) << c.what;
    }
}

TEST_F(Player, StatesWithoutRoutineFlyFree)
{
    // States no weapon leads to, and numbers outside the table, never
    // strand the heroine: she flies free and settles into state 0.
    for (int32_t state : {15, 16, 17, 30, 42, 1000, -1, INT32_MIN}) {
        SetUp();
        Fly();
        PlayerState.state = state;
        Frame({INPUT_RIGHT});
        EXPECT_EQ(PlayerState.state, PLAYER_FREE) << state;
        EXPECT_EQ(PlayerState.x, 324.0f) << state;
    }
    // A hyper of a weapon outside the table lands there too.
    Fly();
    PlayerState.weaponA = 5000;
    PlayerState.hyper = 1;
    Frame({INPUT_V});
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
}

TEST_F(Player, BoundButtons)
{
    struct Case {
        int32_t weaponA;
        int32_t weaponB;
        int32_t z;
        int32_t x;
    };
    const Case cases[] = {
        {WEAPON_SWORD, WEAPON_BLADE, KEY_HELD, KEY_PRESSED},
        {WEAPON_SWORD, WEAPON_SWORD, KEY_RELEASED, KEY_HELD},  // the same weapon takes the larger
        {WEAPON_SWORD, WEAPON_SWORD, KEY_PRESSED, KEY_FREE},
        {-1, WEAPON_BLADE, KEY_HELD, KEY_HELD},  // outside the table: nothing bound
        {WEAPON_SWORD, ACTION_STATE_COUNT, KEY_HELD, KEY_HELD},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerState.active = 0;
        PlayerState.weaponA = c.weaponA;
        PlayerState.weaponB = c.weaponB;
        InputTable[INPUT_Z] = c.z;
        InputTable[INPUT_X] = c.x;
        UpdatePlayer();
        for (int32_t i = 0; i < ACTION_STATE_COUNT; ++i) {
            int32_t expect = KEY_FREE;
            if (i == c.weaponA) expect = c.z;
            if (i == c.weaponB) expect = c.weaponA == c.weaponB ? std::max(c.z, c.x) : c.x;
            EXPECT_EQ(BoundButtons[i], expect) << i;
        }
    }
}

TEST_F(Player, Stun)
{
    Fly();
    PlayerState.state = PLAYER_STUN;
    PlayerState.maySwitch = 0;
    PlayerState.speed = 2.0;
    for (int frame = 1; frame <= 21; ++frame) {
        Frame();
        EXPECT_EQ(PlayerState.state, PLAYER_STUN) << frame;
    }
    Frame();  // the 22nd
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(PlayerState.stateTimer, 0);
    EXPECT_EQ(PlayerState.maySwitch, 1);
    EXPECT_EQ(PlayerState.speed, 0.0);

    // C dashes out of the stun.
    Fly();
    PlayerState.state = PLAYER_STUN;
    PlayerState.stateTimer = 5;
    Frame({INPUT_C, INPUT_UP});
    EXPECT_EQ(PlayerState.state, PLAYER_DASH);
    EXPECT_EQ(PlayerState.aim, 4.712389f);
    EXPECT_EQ(PlayerState.speed, 16.0);
    EXPECT_EQ(PlayerState.heat, 0.4f);
    EXPECT_EQ(PlayerState.stateTimer, 6);

    // KEPT: on the stun's last frame its end overrides the dash.
    ClearInput();
    Fly();
    PlayerState.state = PLAYER_STUN;
    PlayerState.stateTimer = 21;
    Frame({INPUT_C});
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(PlayerState.speed, 16.0);
}

TEST_F(Player, SwitchTailAfterTheStun)
{
    // The stun's end allows a switch: a Z press on that frame starts weapon A.
    Fly();
    PlayerState.state = PLAYER_STUN;
    PlayerState.stateTimer = 21;
    Frame({INPUT_Z});
    EXPECT_EQ(PlayerState.state, WEAPON_BEAM_RIFLE);
    EXPECT_EQ(PlayerState.maySwitch, 0);
    // ... and the vulcan's held button the vulcan.
    ClearInput();
    Fly();
    PlayerState.weaponB = WEAPON_VULCAN;
    PlayerState.state = PLAYER_STUN;
    PlayerState.stateTimer = 21;
    InputTable[INPUT_X] = KEY_HELD;
    UpdatePlayer();
    EXPECT_EQ(PlayerState.state, PLAYER_VULCAN);
}

TEST_F(Player, Dying)
{
    Fly();
    PlayerState.state = PLAYER_DYING;
    PlayerState.aim = 2;
    for (int frame = 1; frame <= 100; ++frame) {
        Frame({INPUT_Z, INPUT_RIGHT});
        EXPECT_EQ(FadeState.mode, FADE_NONE) << frame;
        EXPECT_EQ(Sounded(SE_DON11), frame == 41) << frame;  // at stateTimer 40
    }
    EXPECT_EQ(PlayerState.aim, 0.0f);
    Frame();  // stateTimer 100: the closing fade starts
    EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE);
    EXPECT_FLOAT_EQ(FadeState.step, 0.01f);
    for (int frame = 0; frame < 300; ++frame) Frame();
    EXPECT_EQ(PlayerState.state, PLAYER_DYING);
    EXPECT_EQ(PlayerState.stateTimer, 401);
    EXPECT_EQ(PlayerState.x, 320.0f);
    EXPECT_EQ(PlayerState.maySwitch, 0);
}

TEST_F(Player, DyingBurstsIntoFourSmokeClouds)
{
    ResetParticles();
    Fly(200, 150);
    PlayerState.state = PLAYER_DYING;
    for (int frame = 1; frame <= 40; ++frame) Frame();
    for (const ParticleSlot& p : Particles) ASSERT_EQ(p.active, 0);
    Frame();  // stateTimer 40
    EXPECT_TRUE(Sounded(SE_DON11));
    // Ten smoke particles along each of 0, pi/2, pi and 3 pi/2, in that order.
    for (int burst = 0; burst < 4; ++burst) {
        for (int i = 0; i < 10; ++i) {
            const ParticleSlot& p = Particles[10 * burst + i];
            EXPECT_EQ(p.active, 1);
            EXPECT_GE(p.frame, 100);
            EXPECT_EQ(p.x, 200.0f);
            EXPECT_EQ(p.y, 150.0f);
            EXPECT_LE(std::fabs(p.angle - burst * 1.57079637f), 0.8f + 1e-5f) << burst;
        }
    }
    EXPECT_EQ(Particles[40].active, 0);
}

TEST_F(Player, Exits)
{
    // Right: 12 a frame until x 700, never clamped, never over.
    Fly(600, 100);
    PlayerState.state = PLAYER_EXIT_RIGHT;
    for (int i = 0; i < 9; ++i) {
        Frame({INPUT_Z});
        EXPECT_EQ(Sounded(SE_AIR01), i == 1) << i;  // at stateTimer 1
    }
    EXPECT_EQ(PlayerState.x, 708.0f);
    EXPECT_EQ(PlayerState.state, PLAYER_EXIT_RIGHT);
    EXPECT_EQ(PlayerState.speed, 12.0);
    EXPECT_EQ(PlayerState.maySwitch, 0);

    // Up and to the right until y -100.
    Fly(300, 0);
    PlayerState.state = PLAYER_EXIT_UP;
    Frame();
    EXPECT_FLOAT_EQ(PlayerState.x, 305.0f);
    EXPECT_FLOAT_EQ(PlayerState.y, static_cast<float>(-10 * std::sin(1.0471975803375244)));
    EXPECT_EQ(PlayerState.aim, -1.0471976f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LE(PlayerState.y, -100.0f);
    EXPECT_GT(PlayerState.y, -110.0f);
    EXPECT_EQ(PlayerState.state, PLAYER_EXIT_UP);
    EXPECT_EQ(PlayerState.stateTimer, 21);
}

TEST_F(Player, Sink)
{
    Fly(100, 100);
    PlayerState.state = PLAYER_SINK;
    PlayerState.speed = 5;
    for (int frame = 1; frame <= 101; ++frame) {
        Frame({INPUT_Z});
        EXPECT_EQ(PlayerState.state, PLAYER_SINK) << frame;
    }
    Frame();
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);
    EXPECT_EQ(PlayerState.y, 100.0f + 2 * 102);
    EXPECT_EQ(PlayerState.speed, 0.0);
}

TEST_F(Player, ClampedToTheFieldInFlightDashAndStunOnly)
{
    struct Case {
        const char* what;
        int32_t state;
        bool talk;
        float from[2];
        double moveAngle;
        double speed;
        std::initializer_list<int> arrows;
        float expect[2];
    };
    const Case cases[] = {
        {"free flight", PLAYER_FREE, false, {2, 478}, 0, 0, {INPUT_LEFT, INPUT_DOWN}, {0, 480}},
        {"dash", PLAYER_DASH, false, {3, 240}, 3.141592653589793, 5, {}, {0, 240}},
        {"stun", PLAYER_STUN, false, {638, 1}, 0, 5, {INPUT_UP}, {640, 1}},
        {"free flight in a conversation", PLAYER_FREE, true, {1, 1}, 0, 0, {INPUT_LEFT, INPUT_UP}, {0, 0}},
        {"dash in a conversation", PLAYER_DASH, true, {637, 300}, 0, 5, {}, {640, 300}},
        {"sink", PLAYER_SINK, false, {320, 479}, 0, 0, {}, {320, 481}},
    };
    for (const Case& c : cases) {
        SetUp();
        Fly(c.from[0], c.from[1]);
        PlayerState.state = c.state;
        PlayerState.moveAngle = c.moveAngle;
        PlayerState.speed = c.speed;
        if (c.talk) {
            TalkFrame(c.arrows);
        } else {
            Frame(c.arrows);
        }
        EXPECT_EQ(PlayerState.x, c.expect[0]) << c.what;
        EXPECT_EQ(PlayerState.y, c.expect[1]) << c.what;
    }
}

TEST_F(Player, CountersAndInvulnerability)
{
    Fly();
    PlayerState.frameCounter = 3599;
    PlayerState.invulnerability = -2;
    PlayerState.markerTimer = 1;
    Frame();
    EXPECT_EQ(PlayerState.frameCounter, 3600);
    EXPECT_EQ(PlayerState.invulnerability, -1);
    EXPECT_EQ(PlayerState.markerTimer, 0);
    Frame();
    EXPECT_EQ(PlayerState.frameCounter, 1);
    EXPECT_EQ(PlayerState.invulnerability, 0);
    EXPECT_EQ(PlayerState.markerTimer, 0);
    Frame();
    EXPECT_EQ(PlayerState.invulnerability, 0);

    // An inactive heroine is left as she is.
    PlayerState.active = 0;
    const PlayerStateData before = PlayerState;
    Frame({INPUT_RIGHT, INPUT_C});
    EXPECT_EQ(PlayerState.x, before.x);
    EXPECT_EQ(PlayerState.frameCounter, before.frameCounter);
    EXPECT_EQ(PlayerState.state, before.state);
}

TEST_F(Player, Conversation)
{
    // Free flight: arrows and momentum in one move, then the same settling.
    Fly();
    PlayerState.speed = 1.0;
    PlayerState.invulnerability = 50;
    TalkFrame({INPUT_LEFT, INPUT_DOWN});
    EXPECT_EQ(PlayerState.x, 317.0f);
    EXPECT_EQ(PlayerState.y, 244.0f);
    EXPECT_EQ(PlayerState.state, PLAYER_DASH);
    EXPECT_EQ(PlayerState.invulnerability, 50);  // not stepped
    TalkFrame({INPUT_Z});
    EXPECT_EQ(PlayerState.state, PLAYER_DASH);  // no weapons in a conversation
    TalkFrame();
    EXPECT_EQ(PlayerState.state, PLAYER_FREE);

    // Other states hold still.
    for (int32_t state : {PLAYER_STUN, PLAYER_SWORD, PLAYER_ENTRY, PLAYER_EXIT_RIGHT}) {
        Fly();
        PlayerState.state = state;
        PlayerState.speed = 3;
        TalkFrame({INPUT_RIGHT});
        EXPECT_EQ(PlayerState.x, 320.0f) << state;
        EXPECT_EQ(PlayerState.stateTimer, 0) << state;
    }

    // Dying goes on to its fade.
    Fly();
    PlayerState.state = PLAYER_DYING;
    PlayerState.stateTimer = 100;
    TalkFrame();
    EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE);
    EXPECT_EQ(PlayerState.stateTimer, 101);
}

TEST_F(Player, ConversationLockCheck)
{
    Enemies[3].state = ENEMY_STATE_ACTIVE;
    Enemies[3].targetable = 1;
    Enemies[3].x = 500;
    Enemies[3].y = 100;
    Actors[1].active = 1;
    Actors[1].targetable = 1;
    Actors[1].x = 650;  // off the field
    Actors[1].y = 100;
    PlayerState.lockMode = 0;  // so that no pick replaces the result
    struct Case {
        int32_t target;
        int32_t after;
    };
    // Ids between the enemy and actor ranges or past the actors name no
    // target; negative ones stay.
    const Case cases[] = {{3, 3}, {1001, -1}, {4, -1}, {500, -1}, {1030, -1}, {-1, -1}, {-7, -7}};
    for (const Case& c : cases) {
        Fly();
        PlayerState.lockTarget = c.target;
        TalkFrame();
        EXPECT_EQ(PlayerState.lockTarget, c.after) << c.target;
    }
    // The list is not rebuilt in a conversation.
    EXPECT_TRUE(LockList.empty());
}

TEST_F(Player, LockUpkeepInFlight)
{
    Enemies[3].state = ENEMY_STATE_ACTIVE;
    Enemies[3].targetable = 1;
    Enemies[3].x = 500;
    Enemies[3].y = 100;
    Fly();
    Frame();
    EXPECT_EQ(PlayerState.lockTarget, 3);
    EXPECT_EQ(PlayerState.markerTimer, LOCK_MARKER_FRAMES);
    // The target leaves the list: dropped, and the next candidate taken.
    Enemies[3].x = 700;
    Enemies[8] = Enemies[3];
    Enemies[8].x = 200;
    Frame();
    EXPECT_EQ(PlayerState.lockTarget, 8);
    // A locked id that names no target is dropped at once.
    PlayerState.lockTarget = 777;
    PlayerState.lockMode = 0;
    Frame();
    EXPECT_EQ(PlayerState.lockTarget, -1);
}

}  // namespace
