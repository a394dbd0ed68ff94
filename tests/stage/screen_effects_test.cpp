/*
 * Checks how long popups, cut-ins, flashes and the phase timer live, how their slots are handed
 * out, and what popups, cut-ins and flashes draw. The effects live in global arrays, and the tests
 * write straight into them, often setting a slot's age instead of updating up to it. Lifetimes
 * come from counting update calls, while pictures are read back from the draws that a HeadlessKit
 * records. Since the arrays outlive a test, a test either clears them first or overwrites the
 * slots it looks at.
 */
#include "stage/screen_effects.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/geometry.h"
#include "stage/game_state.h"
#include "support/headless_game.h"

// Googletest finds this by argument-dependent lookup when a rectangle comparison fails, and prints
// the four edges instead of raw bytes. That lookup does not see into the unnamed namespace below,
// so the function has to stay outside it.
void PrintTo(const KitRect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

void ClearScreenEffects()
{
    for (PopupSlot& popup : Popups) popup = PopupSlot{};
    for (CutInSlot& cutIn : CutIns) cutIn = CutInSlot{};
    for (FlashSlot& flash : Flashes) flash = FlashSlot{};
    PhaseTimer = PhaseTimerData{};
}

// Updates until the effect has ended (or a limit): the number of updates
// it stayed alive through, the last one included.
int UpdatesUntilEnd(const std::function<void()>& update, const int32_t& active)
{
    int updates = 0;
    // The flag comes in as a reference into the live slot, so every pass reads what the last
    // update left there. A result of 1000 therefore means the effect never ended, not that it
    // lasted exactly that long.
    while (active != 0 && updates < 1000) {
        update();
        updates += 1;
    }
    return updates;
}

TEST(ScreenEffects, Lifetimes)
{
    ClearScreenEffects();
    SpawnPopup(POPUP_HIT, 0, 320, 240);
    EXPECT_EQ(UpdatesUntilEnd(UpdatePopups, Popups[0].active), 31);  // ages 0..30
    StartCutIn(CUT_IN_RIVAL, 320, 240, 0);
    EXPECT_EQ(UpdatesUntilEnd(UpdateCutIns, CutIns[CUT_IN_RIVAL].active), 51);  // ages 0..50
    StartFlash();
    EXPECT_EQ(UpdatesUntilEnd(UpdateFlashes, Flashes[0].active), 101);  // ages 0..100

    struct TimerCase {
        int32_t type;
        int updates;
    };
    // Types 0 and 1 end on their own, after 261 updates. For 2 and -1 the expected 1000 is the
    // helper's limit: such a timer stays active with its age stuck at 0.
    const TimerCase timers[] = {{0, 261}, {1, 261}, {2, 1000}, {-1, 1000}};
    for (const TimerCase& c : timers) {
        PhaseTimer = PhaseTimerData{1, c.type, 0};
        EXPECT_EQ(UpdatesUntilEnd(UpdatePhaseTimer, PhaseTimer.active), c.updates) << c.type;
        if (c.updates == 1000) {
            EXPECT_EQ(PhaseTimer.age, 0);  // never advances
        }
    }
}

TEST(ScreenEffects, FullPoolsDropAndFreeSlotsAreReused)
{
    ClearScreenEffects();
    for (int i = 0; i < POPUP_COUNT; ++i) SpawnPopup(POPUP_RING, static_cast<int16_t>(i), static_cast<float>(i), 5);
    // The pool is full here, so this spawn must vanish. Had it replaced an older popup, that slot
    // would hold 99 instead of its own index.
    SpawnPopup(POPUP_HIT, 99, 1, 2);
    for (int i = 0; i < POPUP_COUNT; ++i) EXPECT_EQ(Popups[i].value, i);
    // Freeing a slot clears only its active flag. The odd kind stays behind to prove that the next
    // spawn rewrites the slot rather than just switching it on.
    Popups[7].active = 0;
    Popups[7].kind = 55;
    SpawnPopup(POPUP_HIT, 99, 1, 2);
    EXPECT_EQ(Popups[7].active, 1);
    EXPECT_EQ(Popups[7].kind, POPUP_HIT);
    EXPECT_EQ(Popups[7].value, 99);
    EXPECT_EQ(Popups[7].age, 0);

    for (int i = 0; i < FLASH_COUNT; ++i) StartFlash();
    // The age works as a marker: a start that took over a running flash would set it back to 0.
    Flashes[3].age = 42;
    StartFlash();  // the eleventh is dropped
    EXPECT_EQ(Flashes[3].age, 42);
    Flashes[3].active = 0;
    StartFlash();
    EXPECT_EQ(Flashes[3].active, 1);
    EXPECT_EQ(Flashes[3].age, 0);

    // A cut-in start restarts a showing slot; other slot numbers do nothing.
    StartCutIn(CUT_IN_RIVAL, 1, 2, 3);
    CutIns[CUT_IN_RIVAL].age = 20;
    StartCutIn(CUT_IN_RIVAL, 4, 5, 0.5f);
    EXPECT_EQ(CutIns[CUT_IN_RIVAL].age, 0);
    EXPECT_EQ(CutIns[CUT_IN_RIVAL].x, 4);
    EXPECT_EQ(CutIns[CUT_IN_RIVAL].y, 5);
    EXPECT_EQ(CutIns[CUT_IN_RIVAL].angle, 0.5f);
    CutInSlot before[CUT_IN_COUNT] = {CutIns[0], CutIns[1]};
    // One number past the last slot and one below the first: both calls must leave the two cut-ins
    // as they were.
    StartCutIn(2, 9, 9, 9);
    StartCutIn(-1, 9, 9, 9);
    EXPECT_EQ(CutIns[0].x, before[0].x);
    EXPECT_EQ(CutIns[1].x, before[1].x);
}

TEST(ScreenEffects, HeroineCutInRestsAtY280AndFacesByAngle)
{
    struct Case {
        float angle;
        float stored;
    };
    // The stored angle is one of two values, pi for facing left and 0 for facing right. Angles
    // beyond a quarter turn either way count as left, so 2.5 and -2.0 give pi. The last case, pi/2
    // in single precision, sits on the border and still counts as right.
    const Case cases[] = {{2.5f, PI_F}, {-2.0f, PI_F}, {1.0f, 0.0f}, {-1.5f, 0.0f}, {1.57079637f, 0.0f}};
    for (const Case& c : cases) {
        StartCutIn(CUT_IN_HEROINE, 100, 400, c.angle);
        EXPECT_EQ(CutIns[0].active, 1);
        EXPECT_EQ(CutIns[0].x, 100);
        EXPECT_EQ(CutIns[0].y, 280);
        EXPECT_EQ(CutIns[0].angle, c.stored) << c.angle;
    }
}

// The textures the draws use, named as the stage loads them.
void LoadSheets()
{
    // A draw record names its texture by file and entry joined with a bar, as in
    // "gf\\player.dat|player", so these strings must agree with the names the tests expect.
    LoadFadeTexture();
    GameState.GameStateTextures.playerSheet = CreateTexture("gf\\player.dat", "player", 1, nullptr);
    GameState.GameStateTextures.heroineCutIn = CreateTexture("gf\\system.dat", "cutin00", 1, nullptr);
    GameState.GameStateTextures.rivalCutIn = CreateTexture("gf\\system.dat", "cutin01", 1, nullptr);
}

TEST(ScreenEffects, DrawRectangles)
{
    HeadlessKit kit;
    LoadSheets();

    struct PopupCase {
        int32_t kind;
        int32_t age;
        float x, y;
        KitRect dst;
        KitRect src;
        uint32_t alpha;
    };
    // The picture keeps its 120 by 30 size through age 10, then widens and flattens to 180 by 0 at
    // age 30. Alpha falls from 255 over thirty ages: at age 9, 255 * 21 / 30 = 178.5 is cut to
    // 178. Ages 10 and 20 expect 169 and 84, one below the exact 170 and 85, so a rearranged
    // formula can fail here. The position 320.9, 240.9 gives the same rectangle as 320, 240.
    const PopupCase popups[] = {
        {POPUP_HIT, 0, 320, 240, {260, 225, 380, 255}, {250, 300, 369, 329}, 255},
        {POPUP_HIT, 9, 320.9f, 240.9f, {260, 225, 380, 255}, {250, 300, 369, 329}, 178},
        {POPUP_RING, 10, 320, 240, {260, 225, 380, 255}, {250, 330, 369, 359}, 169},
        {POPUP_RING, 20, 320, 240, {245, 232, 395, 248}, {250, 330, 369, 359}, 84},
        {POPUP_HIT, 29, 320, 240, {232, 239, 408, 241}, {250, 300, 369, 329}, 8},
        {POPUP_HIT, 30, 320, 240, {230, 240, 410, 240}, {250, 300, 369, 329}, 0},
    };
    for (const PopupCase& c : popups) {
        kit.Record().draws.clear();
        Popups[4] = PopupSlot{1, c.kind, c.age, c.x, c.y, 0};
        DrawPopup(4);
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_STREQ(d.call, "Draw");
        EXPECT_EQ(d.name, "gf\\player.dat|player");
        EXPECT_EQ(d.dst, c.dst) << "age " << c.age;
        EXPECT_EQ(d.src, c.src);
        EXPECT_EQ(d.color, c.alpha << 24 | 0xFFFFFFu) << "age " << c.age;
        EXPECT_EQ(d.blend, KIT_BLEND_ADD);
    }
    kit.Record().draws.clear();
    Popups[4].kind = 3;  // no picture
    DrawPopup(4);
    EXPECT_TRUE(kit.Draws().empty());

    struct CutInCase {
        int32_t slot;
        float x, y, angle;  // as started
        int32_t age;
        KitRect dst;
        KitRect src;
        uint32_t alpha;
    };
    // Alpha climbs to 128 over ten ages, holds until 30 and is gone at 50; age 31 gives 128 * 19 /
    // 20 = 121.6, rounded to 122. The portrait's centre moves 5 px an age: the heroine facing left
    // starts at 100 + 100 = 200 and is at 175 by age 5. Mirroring shows as a source rectangle with
    // left and right swapped.
    const CutInCase cutIns[] = {
        // Facing left: mirrored, sliding left from 100 px to her right.
        {0, 100, 400, 2.5f, 0, {-56, 24, 456, 536}, {511, 0, 0, 511}, 0},
        {0, 100, 400, 2.5f, 5, {-81, 24, 431, 536}, {511, 0, 0, 511}, 64},
        // sin(pi) in single precision is not 0: the bottom edge truncates to 635.
        {0, 100, 400, 2.5f, 40, {-356, -76, 356, 635}, {511, 0, 0, 511}, 64},
        // Facing right: sliding right from 100 px to her left.
        {0, 100, 400, 1.0f, 9, {-211, 24, 301, 536}, {0, 0, 511, 511}, 115},
        {0, 100, 400, 1.0f, 30, {-106, 24, 406, 536}, {0, 0, 511, 511}, 128},
        {0, 100, 400, 1.0f, 50, {-206, -176, 706, 736}, {0, 0, 511, 511}, 0},
        // The rival's portrait slides the other way and is never mirrored.
        {1, 320, 240, 0.0f, 9, {119, -16, 631, 496}, {0, 0, 511, 511}, 115},
        {1, 320, 240, 0.0f, 10, {90, -40, 650, 520}, {0, 0, 511, 511}, 128},
        {1, 320, 240, 0.0f, 31, {-27, -52, 557, 532}, {0, 0, 511, 511}, 122},
        {1, 320, 240, PI_F, 20, {40, -40, 600, 520}, {0, 0, 511, 511}, 128},
    };
    for (const CutInCase& c : cutIns) {
        kit.Record().draws.clear();
        // DrawCutIns draws both slots, so a cut-in left over from the previous case would add a
        // second draw.
        CutIns[0] = CutInSlot{};
        CutIns[1] = CutInSlot{};
        StartCutIn(c.slot, c.x, c.y, c.angle);
        // Set after the start, because StartCutIn puts the age back to 0.
        CutIns[c.slot].age = c.age;
        DrawCutIns();
        ASSERT_EQ(kit.Draws().size(), 1u);
        const KitDrawRecord& d = kit.Draws()[0];
        EXPECT_EQ(d.name, c.slot == 0 ? "gf\\system.dat|cutin00" : "gf\\system.dat|cutin01");
        EXPECT_EQ(d.dst, c.dst) << "slot " << c.slot << " age " << c.age;
        EXPECT_EQ(d.src, c.src);
        EXPECT_EQ(d.color, c.alpha << 24 | 0xFFFFFFu) << "slot " << c.slot << " age " << c.age;
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }

    // Both running: the heroine's first.
    kit.Record().draws.clear();
    // The rival is started first on purpose: the drawing order follows the slots, not the order of
    // the starts.
    StartCutIn(CUT_IN_RIVAL, 320, 240, 0);
    StartCutIn(CUT_IN_HEROINE, 100, 400, 0);
    DrawCutIns();
    ASSERT_EQ(kit.Draws().size(), 2u);
    EXPECT_EQ(kit.Draws()[0].name, "gf\\system.dat|cutin00");
    EXPECT_EQ(kit.Draws()[1].name, "gf\\system.dat|cutin01");
}

TEST(ScreenEffects, FlashesShowOneVeilOfTheStrongest)
{
    HeadlessKit kit;
    LoadSheets();
    ClearScreenEffects();
    // Three flashes started 10 frames apart: strength after each update.
    std::vector<int32_t> strengths;
    // Each frame draws before it updates, so at index n the first flash has age n and the third
    // age n - 20. A flash gains 5 an age up to 100 at age 20 and loses 5 an age after 80. The 130
    // frames run past the end of the third flash, so all slots can be checked as free afterwards.
    for (int frame = 0; frame < 130; ++frame) {
        if (frame == 0 || frame == 10 || frame == 20) StartFlash();
        kit.Record().draws.clear();
        DrawFlash();
        if (kit.Draws().empty()) {
            strengths.push_back(0);
        } else {
            // Up to three flashes run at once, yet one draw is allowed: stacked veils would darken
            // the screen beyond the strongest.
            ASSERT_EQ(kit.Draws().size(), 1u);
            const KitDrawRecord& d = kit.Draws()[0];
            EXPECT_STREQ(d.call, "DrawRotate");
            EXPECT_EQ(d.name, "gf\\system.dat|black");
            EXPECT_EQ(d.dst, (KitRect{0, 0, 640, 480}));
            EXPECT_EQ(d.src, (KitRect{0, 0, 29, 29}));
            EXPECT_EQ(d.angle, 0);
            EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
            EXPECT_EQ(d.color & 0xFFFFFFu, 0xFFFFFFu);
            strengths.push_back(static_cast<int32_t>(d.color >> 24));
        }
        UpdateFlashes();
    }
    EXPECT_EQ(strengths[0], 0);  // age 0 draws nothing
    EXPECT_EQ(strengths[1], 5);
    EXPECT_EQ(strengths[19], 95);
    for (int frame = 20; frame <= 100; ++frame) EXPECT_EQ(strengths[frame], 100) << frame;  // never above 100
    EXPECT_EQ(strengths[101], 95);                                                          // the last flash at age 81
    EXPECT_EQ(strengths[119], 5);
    EXPECT_EQ(strengths[120], 0);  // age 100, its last frame
    for (const FlashSlot& flash : Flashes) EXPECT_EQ(flash.active, 0);
}

}  // namespace
