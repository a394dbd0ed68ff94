// DrawShot through the headless draw log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "shot_fixture.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/energy_shots.h"
#include "support/headless_game.h"

namespace {

// Places one shot of a chosen type and age, calls DrawShot and compares the logged draw with the
// expected quad, source cell, angle, colour and blend. The loader here gives the sheets one white
// 512 x 512 picture, so the tests tell sheets apart by the name in the draw record and not by
// pixels. The fixture creates the sheets and picks the two weapons, and DrawOne returns the
// records of a single DrawShot call. Difficulty, PlayerState and the second Harvo sheet are
// globals that DrawShot reads, so a test sets them before it calls DrawOne.
const char* AnyImage(KitImage& image, const char*, const char*, KitProgressCallback)
{
    image.width = 512;
    image.height = 512;
    // The pixel count has to match width x height. The source cells in the cases reach column and
    // row 511, the last ones of this size.
    image.pixels.assign(512 * 512, 0xFFFFFFFFu);
    return nullptr;
}

class ShotDraw : public ShotTest {
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        // Set ahead of the CreateTexture calls, so that the sheets below are made from AnyImage
        // and need no files.
        SetImageLoader(AnyImage);
        GameStateTexturesData& t = GameState.GameStateTextures;
        // The two strings come back in the draw record as "sheets|weapon A"; the tests recognise a
        // sheet by that name.
        t.weaponASheet = CreateTexture("sheets", "weapon A", 1, nullptr);
        t.weaponBSheet = CreateTexture("sheets", "weapon B", 1, nullptr);
        t.enemySheet = CreateTexture("sheets", "enemy", 1, nullptr);
        t.rivalSheet = CreateTexture("sheets", "rival", 1, nullptr);
        t.systemSheet = CreateTexture("sheets", "system", 1, nullptr);
        // Left empty, so types 73 and 351 to 354 draw nothing until a test creates this sheet
        // itself.
        Stage6Scenery.Harvo2Sheet = KitTexture{};
        // With the rifle as weapon A, the rifle shots take the weapon A sheet; the other weapon
        // shots in the table expect weapon B.
        PlayerState.weaponA = WEAPON_BEAM_RIFLE;
        PlayerState.weaponB = WEAPON_SPREAD;
    }

    // The texture handles sit in globals that outlive the fixture, while the kit that made them
    // dies with it. They are cleared here, while kit_ still exists, so that no later test draws
    // with them.
    void TearDown() override
    {
        GameState.GameStateTextures = GameStateTexturesData{};
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }

    // The draws of one shot of a type at an age, at (300.5, 200.25) turned
    // by 1 radian, made under the generator lock.
    std::vector<KitDrawRecord> DrawOne(int32_t type, int32_t age, float x = 300.5f, float y = 200.25f)
    {
        ResetShots();
        // The zeros are the owner and the start age, and -1 is the param.
        const int32_t slot = SpawnShot(type, x, y, 1.0f, 0, 0, -1);
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns a vector.
        EXPECT_GE(slot, 0);
        // The age is written straight into the slot instead of being reached through UpdateShots,
        // so the shot still lies at its spawn point and the expected quads depend on the age
        // alone.
        Shots[slot].age = age;
        // Drops whatever was logged before, so the returned list holds the records of this one
        // DrawShot call.
        kit_.Record().draws.clear();
        {
            RandomLockScope noDraws;
            DrawShot(slot);
        }
        return kit_.Draws();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is alive whenever
    // the sheets are created or released.
    HeadlessKit kit_;
};

// A quad of half size w x h about (300.5, 200.25), each side truncated
// toward zero (-179.5 gives -179).
KitRect Around(int32_t w, int32_t h)
{
    // Around(48, 20) gives left 252.5 to 252, top 180.25 to 180, right 348.5 to 348 and bottom
    // 220.25 to 220. Both centre values are exact in binary, so the casts see no rounding error.
    return KitRect{static_cast<int32_t>(300.5 - w), static_cast<int32_t>(200.25 - h), static_cast<int32_t>(300.5 + w),
                   static_cast<int32_t>(200.25 + h)};
}

struct LookCase {
    const char* name;
    int32_t type;
    int32_t age;
    // Set before the shot is drawn. The rows use 1 except for two of type 151, whose size changes
    // with it.
    int32_t difficulty;
    const char* sheet;
    // Rows with "Draw" expect angle 0, since that call does not turn the quad.
    const char* call;
    KitRect dst;
    KitRect src;
    int32_t angle;  // -1: the shot's angle, 1 radian
    // Alpha is the top byte: 0xCCFFFFFF is white at 204 of 255.
    uint32_t colour;
    int blend;
};

TEST_F(ShotDraw, Looks)
{
    const KitRect rifleCell{0, 240, 63, 263};
    // Both edges belong to the cell: 448 to 495 is 48 pixels.
    const KitRect ballCell{448, 48, 495, 95};
    // Many rows sit on both sides of a change, so that a shift by one frame shows. Type 120 is 97
    // at age 39 and 100 at 40, which is what 2.5 a frame gives after truncation. Type 151 on
    // NORMAL is 36 at age 5 and 72 at 10; at age 90 its alpha is 0x7F, or 127, half of the 255 it
    // still has at 80. Type 440 is 150 - 29 = 121, where rounding instead of truncating would give
    // 120.
    const LookCase cases[] = {
        // Weapon sheets by the state that fires them.
        {"rifle, weapon A is the rifle", SHOT_BEAM_RIFLE, 0, 1, "weapon A", "DrawRotate", Around(48, 20), rifleCell, -1,
         0xFFFFFFFF, 2},
        {"spread, weapon B",
         SHOT_SPREAD,
         0,
         1,
         "weapon B",
         "DrawRotate",
         Around(24, 12),
         {0, 240, 47, 263},
         -1,
         0xFFFFFFFF,
         2},
        {"spread opaque through 18",
         SHOT_SPREAD,
         18,
         1,
         "weapon B",
         "DrawRotate",
         Around(24, 12),
         {0, 240, 47, 263},
         -1,
         0xFFFFFFFF,
         2},
        {"spread at 27, its last age",
         SHOT_SPREAD,
         27,
         1,
         "weapon B",
         "DrawRotate",
         Around(24, 12),
         {0, 240, 47, 263},
         -1,
         0x1AFFFFFF,
         2},
        {"flame, unrotated", SHOT_FLAME, 5, 1, "weapon B", "Draw", Around(20, 20), {0, 80, 79, 159}, 0, 0xFFFFFFFF, 2},
        {"flame fading", SHOT_FLAME, 22, 1, "weapon B", "Draw", Around(88, 88), {80, 80, 159, 159}, 0, 0xCCFFFFFF, 2},
        // Bars reach zero height.
        {"spread bar at 10",
         SHOT_SPREAD_BAR,
         10,
         1,
         "weapon B",
         "DrawRotate",
         Around(480, 20),
         {0, 304, 249, 343},
         -1,
         0xC8FFFFFF,
         2},
        {"spread bar at 15",
         SHOT_SPREAD_BAR,
         15,
         1,
         "weapon B",
         "DrawRotate",
         Around(480, 5),
         {0, 304, 249, 343},
         -1,
         0xC8FFFFFF,
         2},
        {"spread bar at 20",
         SHOT_SPREAD_BAR,
         20,
         1,
         "weapon B",
         "DrawRotate",
         Around(480, 0),
         {0, 264, 249, 303},
         -1,
         0xC8FFFFFF,
         2},
        {"rifle bar at 30",
         SHOT_BEAM_RIFLE_BAR,
         30,
         1,
         "weapon A",
         "DrawRotate",
         Around(400, 80),
         {0, 344, 239, 423},
         -1,
         0xFFFFFFFF,
         2},
        {"rifle bar at 40",
         SHOT_BEAM_RIFLE_BAR,
         40,
         1,
         "weapon A",
         "DrawRotate",
         Around(400, 0),
         {0, 264, 239, 343},
         -1,
         0xFFFFFFFF,
         2},
        {"blast at 10",
         SHOT_HYPER_RIFLE_BLAST,
         10,
         1,
         "weapon B",
         "DrawRotate",
         Around(100, 100),
         {250, 150, 313, 213},
         -1,
         0x80FFFFFF,
         2},
        // Flicker by (age / 2).
        {"light bazooka at 1",
         SHOT_BEAM_BAZOOKA_LIGHT,
         1,
         1,
         "weapon B",
         "DrawRotate",
         Around(40, 30),
         {0, 80, 79, 139},
         -1,
         0xFFFFFFFF,
         2},
        {"light bazooka at 2",
         SHOT_BEAM_BAZOOKA_LIGHT,
         2,
         1,
         "weapon B",
         "DrawRotate",
         Around(40, 30),
         {80, 80, 159, 139},
         -1,
         0xFFFFFFFF,
         2},
        {"light bazooka at 4",
         SHOT_BEAM_BAZOOKA_LIGHT,
         4,
         1,
         "weapon B",
         "DrawRotate",
         Around(40, 30),
         {0, 80, 79, 139},
         -1,
         0xFFFFFFFF,
         2},
        // Shrinking and growing.
        {"50 at 0", 50, 0, 1, "enemy", "DrawRotate", Around(54, 54), ballCell, -1, 0xFFFFFFFF, 2},
        {"50 at 5", 50, 5, 1, "enemy", "DrawRotate", Around(44, 44), ballCell, -1, 0xFFFFFFFF, 2},
        {"50 at 10", 50, 10, 1, "enemy", "DrawRotate", Around(24, 24), ballCell, -1, 0xFFFFFFFF, 2},
        {"61 at 5: trunc(5 x 1.8f) is 8",
         61,
         5,
         1,
         "enemy",
         "Draw",
         Around(8, 8),
         {100, 294, 147, 341},
         0,
         0xFFFFFFFF,
         2},
        {"60 at 5", 60, 5, 1, "enemy", "Draw", Around(12, 12), {148, 294, 195, 341}, 0, 0xFFFFFFFF, 2},
        {"120 at 39", 120, 39, 1, "rival", "DrawRotate", Around(97, 97), {0, 350, 159, 509}, -1, 0xFFFFFFFF, 2},
        {"120 at 40", 120, 40, 1, "rival", "DrawRotate", Around(100, 100), {0, 350, 159, 509}, -1, 0xFFFFFFFF, 2},
        {"58 without limit",
         58,
         100,
         1,
         "enemy",
         "DrawRotate",
         Around(220, 220),
         {420, 300, 499, 379},
         -1,
         0xFFFFFFFF,
         2},
        {"70 even", 70, 0, 1, "enemy", "DrawRotate", Around(70, 70), {378, 60, 427, 107}, -1, 0xC8FFFFFF, 2},
        {"70 odd", 70, 2, 1, "enemy", "DrawRotate", Around(60, 60), {378, 60, 427, 107}, -1, 0xFFFFFFFF, 2},
        {"116 young", 116, 100, 1, "rival", "DrawRotate", Around(24, 24), {140, 0, 187, 47}, -1, 0x80FFFFFF, 2},
        {"116 at 200", 116, 200, 1, "rival", "DrawRotate", Around(36, 36), {140, 0, 187, 47}, -1, 0xFFFFFFFF, 2},
        // By difficulty, fading after 80.
        {"151 EASY", 151, 10, 0, "rival", "DrawRotate", Around(64, 64), {448, 324, 511, 387}, -1, 0xFFFFFFFF, 2},
        {"151 NORMAL", 151, 10, 1, "rival", "DrawRotate", Around(72, 72), {448, 324, 511, 387}, -1, 0xFFFFFFFF, 2},
        {"151 HARD", 151, 10, 2, "rival", "DrawRotate", Around(96, 96), {448, 324, 511, 387}, -1, 0xFFFFFFFF, 2},
        {"151 growing", 151, 5, 1, "rival", "DrawRotate", Around(36, 36), {448, 324, 511, 387}, -1, 0xFFFFFFFF, 2},
        {"151 at 80", 151, 80, 1, "rival", "DrawRotate", Around(72, 72), {448, 324, 511, 387}, -1, 0xFFFFFFFF, 2},
        {"151 at 90", 151, 90, 1, "rival", "DrawRotate", Around(72, 72), {448, 324, 511, 387}, -1, 0x7FFFFFFF, 2},
        {"153 grey", 153, 60, 1, "rival", "DrawRotate", Around(400, 40), {0, 450, 299, 479}, -1, 0xFFC8C8C8, 2},
        // Never rotated.
        {"200 at angle 0", 200, 5, 1, "rival", "DrawRotate", Around(16, 16), {0, 398, 63, 461}, 0, 0xFFFFFFFF, 2},
        {"202 growing", 202, 5, 1, "rival", "DrawRotate", Around(80, 5), {0, 462, 199, 511}, -1, 0xFFFFFFFF, 2},
        {"254 grown", 254, 10, 1, "rival", "DrawRotate", Around(60, 80), {360, 280, 479, 439}, -1, 0xFFFFFFFF, 2},
        // Blend 1 for the mine only.
        {"405 alpha-blended", 405, 0, 1, "enemy", "DrawRotate", Around(24, 24), {96, 0, 143, 47}, -1, 0xFFFFFFFF, 1},
        {"404", 404, 0, 1, "enemy", "DrawRotate", Around(24, 24), {48, 48, 95, 95}, -1, 0xFFFFFFFF, 2},
        {"430 stretching", 430, 10, 1, "enemy", "DrawRotate", Around(300, 15), {0, 96, 299, 195}, -1, 0xFFFFFFFF, 2},
        {"433 stretched", 433, 20, 1, "enemy", "DrawRotate", Around(110, 15), {0, 396, 219, 425}, -1, 0xFFFFFFFF, 2},
        {"435 thinning", 435, 10, 1, "enemy", "DrawRotate", Around(60, 10), {0, 481, 119, 500}, -1, 0xFFFFFFFF, 2},
        {"440 shrinking: trunc(10 x 0.02f x 150) is 29",
         440,
         10,
         1,
         "system",
         "DrawRotate",
         Around(121, 121),
         {240, 200, 439, 399},
         -1,
         0xFFFFFFFF,
         2},
        {"441 stretching", 441, 5, 1, "enemy", "DrawRotate", Around(105, 3), {0, 456, 59, 479}, -1, 0xFFFFFFFF, 2},
    };
    for (const LookCase& c : cases) {
        Difficulty = c.difficulty;
        const std::vector<KitDrawRecord> draws = DrawOne(c.type, c.age);
        // An ASSERT, because draws[0] is read next. It ends the test at the first row without
        // exactly one draw, and the rows after it do not run.
        ASSERT_EQ(draws.size(), 1u) << c.name;
        const KitDrawRecord& d = draws[0];
        EXPECT_EQ(d.name, std::string("sheets|") + c.sheet) << c.name;
        // Compares the text; EXPECT_EQ on two C strings would compare the pointers.
        EXPECT_STREQ(d.call, c.call) << c.name;
        EXPECT_EQ(d.dst, c.dst) << c.name;
        EXPECT_EQ(d.src, c.src) << c.name;
        // The record holds the kit's angle unit, so the shot's 1 radian is converted first. A
        // negative value can serve as the marker because the angles given outright are 0.
        EXPECT_EQ(d.angle, c.angle < 0 ? RadianToAngle(1.0f) : c.angle) << c.name;
        EXPECT_EQ(d.color, c.colour) << c.name;
        EXPECT_EQ(d.blend, c.blend) << c.name;
        EXPECT_EQ(d.depth, 0.0f) << c.name;
    }
}

// A size of zero still has to produce a draw: one record whose quad has shrunk to the point (300,
// 200).
TEST_F(ShotDraw, GrowingTypesStartAsNothing)
{
    // Types 351 to 354 would log no draw without this sheet, and the size check would fail.
    Stage6Scenery.Harvo2Sheet = CreateTexture("sheets", "harvo2", 1, nullptr);
    for (int32_t type : {60, 61, 62, 65, 66, 67, 68, 72, 119, 120, 151, 200, 251, 351, 352, 353, 354}) {
        const std::vector<KitDrawRecord> draws = DrawOne(type, 0);
        ASSERT_EQ(draws.size(), 1u) << type;
        EXPECT_EQ(draws[0].dst, Around(0, 0)) << type;
    }
    // The bars start as flat lines.
    for (int32_t type : {430, 431, 432, 433, 441, 442}) {
        const std::vector<KitDrawRecord> draws = DrawOne(type, 0);
        ASSERT_EQ(draws.size(), 1u) << type;
        // Equal top and bottom mean zero height, while the width is already there: these types
        // open across their length.
        EXPECT_EQ(draws[0].dst.top, draws[0].dst.bottom) << type;
        EXPECT_GT(draws[0].dst.right - draws[0].dst.left, 100) << type;
    }
}

TEST_F(ShotDraw, TheRifleShotsFollowWeaponA)
{
    for (int32_t type : {SHOT_BEAM_RIFLE, SHOT_DASH_RIFLE, SHOT_BEAM_RIFLE_BAR}) {
        // Put back on each pass, since the pass before left the flame here. From the second pass
        // on weapon B is still the rifle as well, so this also shows that weapon A wins when both
        // are.
        PlayerState.weaponA = WEAPON_BEAM_RIFLE;
        // at(0) throws on an empty list, so a missing draw fails the test instead of reading past
        // the end.
        EXPECT_EQ(DrawOne(type, 0).at(0).name, "sheets|weapon A") << type;
        PlayerState.weaponA = WEAPON_FLAME;
        PlayerState.weaponB = WEAPON_BEAM_RIFLE;
        EXPECT_EQ(DrawOne(type, 0).at(0).name, "sheets|weapon B") << type;
    }
}

TEST_F(ShotDraw, TheSecondHarvoSheetDrawsOnlyWhenItExists)
{
    for (int32_t type : {73, 351, 352, 353, 354}) EXPECT_TRUE(DrawOne(type, 10).empty()) << type;
    Stage6Scenery.Harvo2Sheet = CreateTexture("sheets", "harvo2", 1, nullptr);
    const std::vector<KitDrawRecord> bar = DrawOne(73, 25);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].name, "sheets|harvo2");
    EXPECT_EQ(bar[0].dst, Around(400, 100));
    EXPECT_EQ(bar[0].src, (KitRect{0, 150, 249, 189}));
    // The burst flickers through age 80 and then fades.
    const struct {
        int32_t age;
        int32_t half;
        // The cell follows age / 2: 2 / 2 = 1 and 90 / 2 = 45 are odd and use the cell at 370, 80
        // / 2 = 40 is even and uses the one at 270.
        KitRect src;
        uint32_t colour;
    } bursts[] = {
        {2, 64, {370, 230, 469, 329}, 0xFFFFFFFF},
        {80, 160, {270, 230, 369, 329}, 0xC8FFFFFF},
        {90, 160, {370, 230, 469, 329}, 0x63FFFFFF},
    };
    for (const auto& b : bursts) {
        const std::vector<KitDrawRecord> draws = DrawOne(354, b.age);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].call, "Draw");
        EXPECT_EQ(draws[0].dst, Around(b.half, b.half)) << b.age;
        EXPECT_EQ(draws[0].src, b.src) << b.age;
        EXPECT_EQ(draws[0].color, b.colour) << b.age;
    }
}

// The half size is added before the cast. Truncating x first would turn -0.5 into 0 and put the
// right side at 24 instead of 23.
TEST_F(ShotDraw, EachSideIsTruncatedFromTheFloatSum)
{
    // -0.5 + 24 = 23.5 and -0.5 - 24 = -24.5 truncate toward zero; a tiny
    // negative x plus 24 rounds to 24 in float.
    EXPECT_EQ(DrawOne(64, 0, -0.5f, 10.75f).at(0).dst, (KitRect{-24, -13, 23, 34}));
    // In double the right side would be 23.9999999 and truncate to 23, so 24 holds only while the
    // sum is made in float.
    EXPECT_EQ(DrawOne(64, 0, -1e-7f, 0).at(0).dst, (KitRect{-24, -24, 24, 24}));
}

TEST_F(ShotDraw, TypesWithoutALookDrawNothing)
{
    // Type 413 does have a rule of motion, but no picture; 63 and 300 have neither.
    for (int32_t type : {413, 63, 300}) EXPECT_TRUE(DrawOne(type, 5).empty()) << type;
    kit_.Record().draws.clear();
    // One below the first slot and one past the last: both indexes must be turned away without a
    // draw.
    DrawShot(-1);
    DrawShot(SHOT_COUNT);
    EXPECT_TRUE(kit_.Draws().empty());
}

}  // namespace
