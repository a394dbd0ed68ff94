// The heavy shots' drawing, read from the headless draw log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heavy_shot_fixture.h"
#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/heavy_shots.h"
#include "support/headless_game.h"

namespace {

// The stage's sheets, each by a name of its own.
class HeavyShotDraw : public ::testing::Test {
protected:
    // A draw record reports the file and texture name joined by a bar, so distinct names tell a
    // test which sheet was drawn from. Harvo2Sheet starts empty because one test needs it missing.
    void SetUp() override
    {
        ClearShotPools();
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.weaponASheet = CreateTexture("gf\\player.dat", "sheetA", 1, nullptr);
        t.weaponBSheet = CreateTexture("gf\\player.dat", "sheetB", 1, nullptr);
        t.enemySheet = CreateTexture("gf\\enemy.dat", "enemy", 1, nullptr);
        t.rivalSheet = CreateTexture("gf\\enemy.dat", "rival", 1, nullptr);
        Stage6Scenery.Harvo2Sheet = KitTexture{};
        // These weapons put the vulcan shots of the Rows test on sheet B. Its trap and pod rows,
        // whose weapon is in neither slot, land there as well.
        PlayerState.weaponA = WEAPON_BAZOOKA;
        PlayerState.weaponB = WEAPON_VULCAN;
    }
    // The textures sit in globals that outlive the fixture, so they are emptied for later tests.
    // kit_ still exists at this point, since members are destroyed after TearDown.
    void TearDown() override
    {
        GameState.GameStateTextures = GameStateTexturesData{};
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }

    // The records of drawing one shot, the generator locked.
    std::vector<KitDrawRecord> DrawOne(int32_t type, float x, float y, float angle, int32_t age)
    {
        // Starting from an empty slot keeps leftovers of a previous case out: the draw sees active
        // and the five values passed in.
        HeavyShots[0] = HeavyShotSlot{};
        HeavyShots[0].active = 1;
        HeavyShots[0].type = type;
        HeavyShots[0].x = x;
        HeavyShots[0].y = y;
        HeavyShots[0].angle = angle;
        HeavyShots[0].age = age;
        // The log is emptied just before the call, so the returned records belong to this shot
        // alone.
        kit_.Record().draws.clear();
        {
            RandomLockScope noDraws;
            DrawHeavyShot(0);
        }
        return kit_.Draws();
    }

    HeadlessKit kit_;
};

// The colour keeps alpha in its top byte: 0x1AFFFFFF gives 0x1A, which is 26.
uint32_t Alpha(const KitDrawRecord& d)
{
    return d.color >> 24;
}

TEST_F(HeavyShotDraw, Rows)
{
    struct Case {
        const char* name;
        int32_t type;
        int32_t age;
        float angle;
        const char* sheet;
        KitRect dst;  // about (300.5, 200.5)
        // Right and bottom name the last pixel inside the picture: 24 to 47 is one picture 24
        // wide, and its neighbour starts at 48.
        KitRect src;
        // In the kit's integer angle units. Some types turn by age instead of by their own angle:
        // the rising bomb at age 90 gives 90 degrees, and the spinning missile at age 60 gives 5 x
        // 60 = 300.
        int32_t kitAngle;
        // Fades show in the top byte: the orb at age 10 has 0x32, an alpha of 50. The spike's row
        // is the one that expects a tint.
        uint32_t color;
        int blend;
        // An angle of 0 does not decide the call: the drifting mine and the blast go through Draw,
        // but the orb goes through DrawRotate.
        const char* call;
    };
    // Every row passes an angle of 1, so a row that expects another value shows a type that
    // ignores or adjusts it, as the crawler does by adding a quarter turn.
    const int32_t one = RadianToAngle(1.0);
    const Case cases[] = {
        {"common",
         HEAVY_SLOW_MISSILE,
         5,
         1,
         "gf\\enemy.dat|enemy",
         {276, 176, 324, 224},
         {400, 0, 447, 47},
         one,
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"vulcan, blend 2",
         HEAVY_VULCAN_BULLET,
         5,
         1,
         "gf\\player.dat|sheetB",
         {288, 188, 312, 212},
         {24, 60, 47, 83},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"vulcan hyper before 10",
         HEAVY_VULCAN_HYPER_BULLET,
         9,
         1,
         "gf\\player.dat|sheetB",
         {294, 197, 306, 203},
         {48, 60, 95, 107},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"vulcan hyper from 10",
         HEAVY_VULCAN_HYPER_BULLET,
         10,
         1,
         "gf\\player.dat|sheetB",
         {280, 190, 320, 210},
         {48, 60, 95, 107},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"trap growing",
         HEAVY_TRAP,
         7,
         1,
         "gf\\player.dat|sheetB",
         {290, 190, 310, 210},
         {60, 50, 119, 109},
         one,
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"trap shrinking",
         HEAVY_TRAP,
         201,
         1,
         "gf\\player.dat|sheetB",
         {272, 172, 328, 228},
         {0, 50, 59, 109},
         one,
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"pod frame 2",
         HEAVY_FIRING_POD,
         9,
         1,
         "gf\\player.dat|sheetB",
         {275, 185, 325, 215},
         {100, 50, 149, 79},
         one,
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"spin 1",
         HEAVY_RISING_BOMB,
         90,
         1,
         "gf\\enemy.dat|enemy",
         {276, 176, 324, 224},
         {456, 48, 503, 95},
         DegreeToAngle(90),
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"mine frame 4, not turned",
         HEAVY_DRIFTING_MINE,
         9,
         1,
         "gf\\enemy.dat|enemy",
         {275, 175, 325, 225},
         {200, 460, 249, 509},
         0,
         0xFFFFFFFF,
         1,
         "Draw"},
        {"spin 5 to age 60",
         HEAVY_SPINNING_MISSILE,
         60,
         1,
         "gf\\enemy.dat|enemy",
         {275, 180, 325, 220},
         {160, 370, 209, 409},
         DegreeToAngle(300),
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"then its angle",
         HEAVY_SPINNING_MISSILE,
         61,
         1,
         "gf\\enemy.dat|enemy",
         {275, 180, 325, 220},
         {160, 370, 209, 409},
         one,
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"blast at 20",
         HEAVY_BLAST,
         20,
         1,
         "gf\\enemy.dat|enemy",
         {230, 130, 370, 270},
         {250, 0, 329, 79},
         0,
         0xFFFFFFFF,
         2,
         "Draw"},
        {"blast at 29",
         HEAVY_BLAST,
         29,
         1,
         "gf\\enemy.dat|enemy",
         {203, 103, 397, 297},
         {250, 0, 329, 79},
         0,
         0x1AFFFFFF,
         2,
         "Draw"},
        {"trail at 1",
         HEAVY_CRAWLER_TRAIL,
         1,
         1,
         "gf\\enemy.dat|enemy",
         {231, 131, 369, 269},
         {250, 80, 329, 159},
         one,
         0xFAFFFFFF,
         2,
         "DrawRotate"},
        {"trail at 49",
         HEAVY_CRAWLER_TRAIL,
         49,
         1,
         "gf\\enemy.dat|enemy",
         {279, 179, 321, 221},
         {250, 80, 329, 159},
         one,
         0x06FFFFFF,
         2,
         "DrawRotate"},
        {"crawler turned",
         HEAVY_CRAWLER_RIGHT,
         3,
         1,
         "gf\\enemy.dat|enemy",
         {230, 130, 370, 270},
         {330, 80, 409, 159},
         RadianToAngle(1 + static_cast<double>(1.57079637f)),
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"mine turns by age",
         HEAVY_RIVAL1_MINE,
         4,
         1,
         "gf\\enemy.dat|rival",
         {286, 186, 314, 214},
         {420, 70, 489, 139},
         RadianToAngle(4 * static_cast<double>(0.05f)),
         0xFFFFFFFF,
         1,
         "DrawRotate"},
        {"spike flickers",
         HEAVY_RIVAL5_SPIKE,
         2,
         1,
         "gf\\enemy.dat|rival",
         {260, 185, 340, 215},
         {96, 420, 195, 449},
         one,
         0xFF80FFFF,
         2,
         "DrawRotate"},
        {"pillar as a column",
         HEAVY_RIVAL5_PILLAR,
         4,
         1,
         "gf\\enemy.dat|enemy",
         {296, 75, 304, 325},
         {380, 80, 419, 169},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"orb fading in, unturned",
         HEAVY_RIVAL5_ORB,
         10,
         1,
         "gf\\enemy.dat|enemy",
         {294, 40, 306, 360},
         {120, 410, 179, 489},
         0,
         0x32FFFFFF,
         2,
         "DrawRotate"},
        {"lance thinning",
         HEAVY_RIVAL7_LANCE,
         10,
         1,
         "gf\\enemy.dat|enemy",
         {0, 185, 600, 215},
         {0, 196, 299, 295},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"lance at size",
         HEAVY_RIVAL7_LANCE,
         20,
         1,
         "gf\\enemy.dat|enemy",
         {150, 170, 450, 230},
         {0, 196, 299, 295},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
        {"streak trail",
         HEAVY_RIVAL7_STREAK_TRAIL,
         10,
         1,
         "gf\\enemy.dat|enemy",
         {240, 190, 360, 210},
         {120, 481, 239, 500},
         one,
         0xFFFFFFFF,
         2,
         "DrawRotate"},
    };
    for (const Case& c : cases) {
        // The half pixel pins down the rounding. The common row is 48 wide, so its edges are 276.5
        // and 324.5, and the expected 276 and 324 show that both lose their fraction.
        std::vector<KitDrawRecord> draws = DrawOne(c.type, 300.5f, 200.5f, c.angle, c.age);
        ASSERT_EQ(draws.size(), 1u) << c.name;
        const KitDrawRecord& d = draws[0];
        EXPECT_EQ(d.name, c.sheet) << c.name;
        EXPECT_EQ(d.dst, c.dst) << c.name;
        EXPECT_EQ(d.src, c.src) << c.name;
        EXPECT_EQ(d.angle, c.kitAngle) << c.name;
        EXPECT_EQ(d.color, c.color) << c.name;
        EXPECT_EQ(d.blend, c.blend) << c.name;
        // With a std::string on one side the texts are compared; two char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(d.call), c.call) << c.name;
        EXPECT_EQ(d.depth, 0.0f) << c.name;
    }
}

TEST_F(HeavyShotDraw, FadesAndSizesOverTheLife)
{
    // The crawler trail: 70 - age, alpha 255 - trunc(age x 5.1).
    for (int32_t age : {1, 49}) {
        std::vector<KitDrawRecord> d = DrawOne(HEAVY_CRAWLER_TRAIL, 300, 200, 0, age);
        ASSERT_EQ(d.size(), 1u);
        // With the centre at 300, this difference is half the drawn size: 70 - 1 = 69 and 70 - 49
        // = 21.
        EXPECT_EQ(d[0].dst.right - 300, age == 1 ? 69 : 21);
        // trunc(5.1) = 5 leaves 250, and trunc(249.9) = 249 leaves 6. Rounding to nearest would
        // give 5 at age 49.
        EXPECT_EQ(Alpha(d[0]), age == 1 ? 250u : 6u);
    }
    // The blast: full up to age 20, 26 at 29, its last drawn frame.
    for (int32_t age : {0, 20, 21, 29}) {
        std::vector<KitDrawRecord> d = DrawOne(HEAVY_BLAST, 300, 200, 0, age);
        ASSERT_EQ(d.size(), 1u);
        // The entries follow the order of the ages in the loop. The last two fit a fall of 25.5 a
        // frame after age 20: 255 - trunc(25.5) = 230 at 21, and 255 - trunc(9 x 25.5) = 26 at 29.
        const uint32_t alpha[] = {255, 255, 230, 26};
        EXPECT_EQ(Alpha(d[0]), alpha[age == 0 ? 0 : age == 20 ? 1 : age == 21 ? 2 : 3]) << age;
    }
}

TEST_F(HeavyShotDraw, TheHeroinesShotsUseTheSheetOfTheirWeapon)
{
    // The cases follow one rule: sheet A if weaponA is the weapon the shot belongs to, otherwise
    // sheet B. With the bazooka in both slots A wins; with it in neither, the shell still draws
    // from B.
    struct Case {
        int32_t weaponA;
        int32_t weaponB;
        int32_t type;
        const char* sheet;
    };
    const Case cases[] = {
        {WEAPON_BAZOOKA, WEAPON_VULCAN, HEAVY_BAZOOKA_SHELL, "gf\\player.dat|sheetA"},
        {WEAPON_VULCAN, WEAPON_BAZOOKA, HEAVY_BAZOOKA_SHELL, "gf\\player.dat|sheetB"},
        {WEAPON_VULCAN, WEAPON_VULCAN, HEAVY_BAZOOKA_SHELL, "gf\\player.dat|sheetB"},
        {WEAPON_BAZOOKA, WEAPON_BAZOOKA, HEAVY_HOMING_SHELL, "gf\\player.dat|sheetA"},
        {WEAPON_VULCAN, WEAPON_TRAP, HEAVY_VULCAN_BULLET, "gf\\player.dat|sheetA"},
        {WEAPON_TRAP, WEAPON_VULCAN, HEAVY_TRAP, "gf\\player.dat|sheetA"},
        {WEAPON_MISSILE, WEAPON_VULCAN, HEAVY_MISSILE_POD, "gf\\player.dat|sheetA"},
        {WEAPON_BLADE, WEAPON_MISSILE, HEAVY_FIRING_POD, "gf\\player.dat|sheetB"},
    };
    for (const Case& c : cases) {
        // The weapons are set before the draw because the sheet is chosen from PlayerState at that
        // moment; DrawOne stores no weapon in the shot's slot.
        PlayerState.weaponA = c.weaponA;
        PlayerState.weaponB = c.weaponB;
        std::vector<KitDrawRecord> d = DrawOne(c.type, 100, 100, 0, 5);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].name, c.sheet) << c.type << " " << c.weaponA;
    }
}

// Types without a picture, and the stage-6 types while their sheet does not
// exist, leave no draw record.
TEST_F(HeavyShotDraw, TypesThatDrawNothing)
{
    // The weapon and enemy sheets exist here, so an empty log comes from the type itself.
    for (int32_t type : {0, 2, 11, 3, 100, 443, -1}) {
        EXPECT_TRUE(DrawOne(type, 100, 100, 0, 5).empty()) << type;
    }
    for (int32_t type : {HEAVY_RIVAL6_MISSILE, HEAVY_RIVAL6_CHARGE, HEAVY_RIVAL6_WHEEL, HEAVY_RIVAL6_TORPEDO}) {
        // The same type is drawn without the sheet and then with it, so the sheet alone makes the
        // difference between no record and one.
        EXPECT_TRUE(DrawOne(type, 100, 100, 0, 5).empty()) << type;
        Stage6Scenery.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
        std::vector<KitDrawRecord> d = DrawOne(type, 100, 100, 0, 5);
        ASSERT_EQ(d.size(), 1u) << type;
        EXPECT_EQ(d[0].name, "gf\\enemy.dat|harvo2");
        // Released before the handle is overwritten, while the test can still reach the texture.
        // Emptying the handle then gives the next type a missing sheet again.
        Release(Stage6Scenery.Harvo2Sheet);
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }
    // Slots outside the pool.
    kit_.Record().draws.clear();
    // These are the nearest invalid indices on either side of the pool. The log had to be cleared
    // first because the last DrawOne left a record in it.
    DrawHeavyShot(-1);
    DrawHeavyShot(HEAVY_SHOT_COUNT);
    EXPECT_TRUE(kit_.Draws().empty());
}

}  // namespace
