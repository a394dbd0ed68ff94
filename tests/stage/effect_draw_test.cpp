/*
 * Checks what DrawEffect puts on the screen for an effect of a given kind, age, alpha, scale and
 * angle. The fixture loads the stage's textures into a headless kit. DrawOne then writes an effect
 * straight into slot 0, draws it and returns the recorded quads, whose rectangles, colours and
 * sheets are compared with fixed values. Effects, PlayerState and Stage6Scenery are globals, so
 * what a test changes there has to be set again or cleared for the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "scenery/stage6_scenery.h"
#include "shell/fade.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/stage_scene.h"
#include "support/headless_game.h"

namespace {

using KitRecordList = std::vector<KitDrawRecord>;

// The kit is a member, so it exists before SetUp loads textures and is still there when TearDown
// releases one.
class EffectDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlayerState.weaponA = WEAPON_SWORD;
        PlayerState.weaponB = WEAPON_BEAM_BAZOOKA;
        StageIndex = 0;
        LoadStageResources();
        LoadFadeTexture();
        ResetEffects();
    }
    void TearDown() override
    {
        // Tests that need this sheet create it themselves. Left in the global, it would make the
        // test for a missing sheet fail, depending on the order of the tests.
        if (Stage6Scenery.Harvo2Sheet) Release(Stage6Scenery.Harvo2Sheet);
        Stage6Scenery.Harvo2Sheet = KitTexture{};
    }

    // Draws slot 0 holding the effect and returns the records, under the
    // generator lock: drawing must draw no number.
    std::vector<KitDrawRecord> DrawOne(const EffectSlot& effect)
    {
        // Writing the slot directly lets a test pick any age or alpha without spawning the effect
        // and stepping it there.
        Effects[0] = effect;
        // The record gathers draws until it is cleared, so without this the result would include
        // earlier ones.
        kit.Record().draws.clear();
        {
            RandomLockScope noDraws;
            DrawEffect(0);
        }
        return kit.Draws();
    }

    // The defaults give an opaque, unturned effect of normal size in the middle of the 640 by 480
    // screen.
    static EffectSlot Of(int32_t kind, int32_t age = 0, float alpha = 1, float scale = 1, float angle = 0,
                         float x = 320, float y = 240)
    {
        // The values follow the field order of the slot: the leading 1 makes it active, and age
        // comes before kind, the reverse of the parameters.
        return EffectSlot{1, age, kind, 0, x, y, angle, alpha, scale};
    }

    // Colours are packed with alpha in the top byte, so 0x7FFFFFFF gives 127.
    static uint32_t AlphaOf(const KitDrawRecord& d) { return d.color >> 24; }

    HeadlessKit kit;
};

TEST_F(EffectDraw, ColourAlphaTruncates)
{
    struct Case {
        int32_t kind;
        float alpha;
        uint32_t color;
        int blend;
    };
    // The alphas are picked so that rounding would show: 255 x 0.5 is 127.5 and must give 0x7F,
    // not 0x80, and 255 x 0.25 is 63.75 and gives 0x3F. Kinds differ in their peak, such as 180
    // for the blast, which halves to 90 or 0x5A. The circler stays opaque and puts the value into
    // its colour channels, while the last two kinds ignore alpha altogether.
    const Case cases[] = {
        {EFFECT_RING_2, 0.5f, 0x7FFFFFFF, 2},           // 127.5 -> 127
        {EFFECT_BLAST, 0.5f, 0x5AFFFFFF, 2},            // 180 x 0.5
        {EFFECT_EXPLOSION, 0.999f, 0x7FFFFFFF, 2},      // 127.87 -> 127
        {EFFECT_BLAST_GLOW, 0.5f, 0x7FFF8040, 2},       // over (255, 128, 64)
        {EFFECT_WRECK, 0.25f, 0x3F803232, 1},           // over (128, 50, 50)
        {EFFECT_SPINNING_WRECK, 0.25f, 0xFF803232, 1},  // opaque
        {EFFECT_CIRCLER_LEFT, 0.5f, 0xFF7F7F7F, 1},     // grey
        {EFFECT_SHOT_DOWN_BLAST, 0.5f, 0x64FFFFFF, 2},  // 200 x 0.5
        {EFFECT_DEFEAT_153, 0.1f, 0xFFFFFFFF, 1},      {EFFECT_ENDING_FIGURE, 0.1f, 0xFF9696C8, 1},
    };
    for (const Case& c : cases) {
        const std::vector<KitDrawRecord> draws = DrawOne(Of(c.kind, 4, c.alpha));
        ASSERT_EQ(draws.size(), 1u) << c.kind;
        EXPECT_EQ(draws[0].color, c.color) << c.kind;
        EXPECT_EQ(draws[0].blend, c.blend) << c.kind;
    }
    // Smoke brightens with its age, up to 255.
    EXPECT_EQ(DrawOne(Of(EFFECT_SMOKE, 40))[0].color, 0xFF505050u);
    // Age 40 gives 0x50, which is 80, so two steps a frame. At that rate age 200 would reach 400,
    // and without the cap it would spill into the neighbouring channels.
    EXPECT_EQ(DrawOne(Of(EFFECT_SMOKE_LARGE, 200))[0].color, 0xFFFFFFFFu);
}

TEST_F(EffectDraw, FlashesRiseToTheirPeakAndEndAtZero)
{
    struct Case {
        int32_t kind;
        int32_t age;
        uint32_t alpha;
    };
    // All three rise by 5 a frame. The flash reaches 255 at age 51 and falls by 5, to 0 at 102.
    // The long one falls by 1 and needs until 306. The short one turns at 25 with 125 and is back
    // at 0 at 50.
    const Case cases[] = {
        {EFFECT_FLASH, 0, 0},          {EFFECT_FLASH, 1, 5},        {EFFECT_FLASH, 51, 255},
        {EFFECT_FLASH, 52, 250},       {EFFECT_FLASH, 102, 0},      {EFFECT_LONG_FLASH, 51, 255},
        {EFFECT_LONG_FLASH, 52, 254},  {EFFECT_LONG_FLASH, 306, 0}, {EFFECT_SHORT_FLASH, 25, 125},
        {EFFECT_SHORT_FLASH, 26, 120}, {EFFECT_SHORT_FLASH, 50, 0},
    };
    for (const Case& c : cases) {
        const std::vector<KitDrawRecord> draws = DrawOne(Of(c.kind, c.age));
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(AlphaOf(draws[0]), c.alpha) << c.kind << " at " << c.age;
        // The quad covers the whole screen, although the effect's position is its centre.
        EXPECT_EQ(draws[0].dst, (KitRect{0, 0, 640, 480}));
        EXPECT_EQ(draws[0].name, "gf\\system.dat|black");
        EXPECT_STREQ(draws[0].call, "Draw");
    }
    // The last ages above are the last ones drawn: the next step ends them.
    for (int32_t kind : {EFFECT_FLASH, EFFECT_LONG_FLASH, EFFECT_SHORT_FLASH}) {
        ResetEffects();
        // The table was just emptied, so the new effect lands in slot 0, which the loop watches.
        SpawnEffect(kind, 0, 0, 0, 0);
        int32_t last = 0;
        while (Effects[0].active == 1) {
            // Read before the update, because the update that ends the effect would leave no age
            // that was drawn.
            last = Effects[0].age;
            UpdateEffects();
        }
        // The spawned effect is over by now, so an active copy with its last age is drawn. Alpha 0
        // there means the flash does not vanish with a visible jump.
        EXPECT_EQ(AlphaOf(DrawOne(Of(kind, last))[0]), 0u) << kind;
    }
}

TEST_F(EffectDraw, WeaponKindsDrawFromTheSheetOfTheirWeapon)
{
    struct Case {
        int32_t kind;
        int32_t weapon;
    };
    const Case cases[] = {
        {EFFECT_SWORD_WAVE, WEAPON_SWORD},
        {EFFECT_BEAM_BAZOOKA_FLARE, WEAPON_BEAM_BAZOOKA},
        {EFFECT_BAZOOKA_BLAST, WEAPON_BAZOOKA},
        {EFFECT_HIGHMAT_FLARE, WEAPON_HIGHMAT},
    };
    const GameStateTexturesData& t = GameState.GameStateTextures;
    // Each kind is drawn twice. With its weapon in A it takes A's sheet. With the vulcan in A it
    // takes B's, even where B holds another weapon, so A alone decides. The textures are not
    // reloaded in between; just the choice changes.
    for (const Case& c : cases) {
        PlayerState.weaponA = c.weapon;
        EXPECT_EQ(DrawOne(Of(c.kind))[0].object, t.weaponASheet.id) << c.kind;
        PlayerState.weaponA = WEAPON_VULCAN;
        EXPECT_EQ(DrawOne(Of(c.kind))[0].object, t.weaponBSheet.id) << c.kind;
    }
    // The bazooka blast alternates its two cells every two frames.
    EXPECT_EQ(DrawOne(Of(EFFECT_BAZOOKA_BLAST, 1))[0].src, (KitRect{48, 130, 147, 229}));
    // Age divided by two, odd or even, picks the cell: age 1 gives 0, age 2 gives 1, and age 4
    // gives 2, which is the first cell again.
    EXPECT_EQ(DrawOne(Of(EFFECT_BAZOOKA_BLAST, 2))[0].src, (KitRect{148, 130, 247, 229}));
    EXPECT_EQ(DrawOne(Of(EFFECT_BAZOOKA_BLAST, 4))[0].src, (KitRect{48, 130, 147, 229}));
}

TEST_F(EffectDraw, WrecksFlipWhenFacingLeft)
{
    // The float nearest to a quarter turn. The limit itself counts as facing left, and the next
    // smaller float does not, so the comparison must include it.
    const float halfPi = 1.5707964f;
    struct Case {
        int32_t kind;
        float angle;
        bool flipped;
    };
    const Case cases[] = {
        {EFFECT_WRECK, 0, false},
        {EFFECT_WRECK, std::nextafter(halfPi, 0.0f), false},
        {EFFECT_WRECK, halfPi, true},
        {EFFECT_WRECK, -halfPi, true},
        {EFFECT_WRECK, 3.0f, true},
        {EFFECT_GIANT_WRECK, halfPi, true},
        {EFFECT_GIANT_WRECK, 1.0f, false},
        {EFFECT_WRECK_HALVES, halfPi, true},
        {EFFECT_WRECK_HALVES, -1.0f, false},
        {EFFECT_SPINNING_WRECK, 3.0f, false},  // only the sinking wrecks flip
    };
    for (const Case& c : cases) {
        for (const KitDrawRecord& d : DrawOne(Of(c.kind, 0, 1, 1, c.angle))) {
            // The flip swaps top and bottom, not left and right: a picture turned by more than a
            // quarter would otherwise stand on its head.
            EXPECT_EQ(d.dst.top > d.dst.bottom, c.flipped) << c.kind << " at " << c.angle;
            EXPECT_LT(d.dst.left, d.dst.right);
            EXPECT_EQ(d.angle, RadianToAngle(c.angle));
        }
    }
    // The halves sit 55 pixels out along the angle, the first on the right.
    const std::vector<KitDrawRecord> halves = DrawOne(Of(EFFECT_WRECK_HALVES, 0, 1, 1, 0, 300, 200));
    // At angle 0 the centres lie at 300 + 55 and 300 - 55. With a half width of 60 that gives 295
    // to 415 and 185 to 305, so the halves overlap by ten pixels.
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].dst, (KitRect{295, 100, 415, 300}));
    EXPECT_EQ(halves[0].src, (KitRect{0, 0, 119, 199}));
    EXPECT_EQ(halves[1].dst, (KitRect{185, 100, 305, 300}));
    EXPECT_EQ(halves[1].src, (KitRect{120, 0, 239, 199}));
    // The screen-clearing wreck is drawn unturned and mirrored.
    const KitDrawRecord clear = DrawOne(Of(EFFECT_SCREEN_CLEAR_WRECK, 0, 1, 1, 1, 300, 200))[0];
    // Left is greater than right, which mirrors the picture. The angle of 1 passed in has no
    // effect on this kind.
    EXPECT_EQ(clear.dst, (KitRect{400, 45, 200, 355}));
    EXPECT_STREQ(clear.call, "Draw");
}

TEST_F(EffectDraw, SizesAndCells)
{
    struct Case {
        const char* name;
        EffectSlot effect;
        KitRect dst;
        KitRect src;
    };
    // In the scaled case 32 x 1.03 is 32.96, cut to 32, and 100.7 - 32 is 68.7, cut to 68; without
    // the first cut it would be 67. Negative edges are cut towards zero: 10.5 - 16 is -5.5 and
    // gives -5. Ring cells are 60 by 180: variant 3 at stage 3 starts at 3 x 60 + 240 = 420 in the
    // second row, at 180. Mirrored pictures have left greater than right.
    const Case cases[] = {
        // s.32 is truncated to 32 before the edges are truncated.
        {"scaled", Of(EFFECT_BLAST, 0, 1, 1.03f, 0, 100.7f, 50.2f), {68, 18, 132, 82}, {0, 448, 63, 511}},
        {"strip", Of(EFFECT_BLAST, 39, 1, 1), {288, 208, 352, 272}, {448, 448, 511, 511}},
        {"negative edge", Of(EFFECT_GLOW, 0, 1, 0.5f, 0, 10.5f, -3.5f), {-5, -19, 26, 12}, {0, 360, 47, 407}},
        // Ring grid: the variant in the column, the stage over columns and rows.
        {"ring young", Of(EFFECT_RING_1, 11, 1, 1), {290, 160, 350, 320}, {60, 0, 119, 179}},
        {"ring stage 1", Of(EFFECT_RING_1, 15, 1, 1), {290, 160, 350, 320}, {300, 0, 359, 179}},
        {"ring stage 3", Of(EFFECT_RING_3, 30, 1, 1), {290, 160, 350, 320}, {420, 180, 479, 359}},
        {"twin ring", Of(EFFECT_TWIN_RING_2, 18, 1, 1), {290, 160, 350, 320}, {120, 180, 179, 359}},
        {"streak by age", Of(EFFECT_RING_STREAK, 7, 1, 1), {290, 160, 350, 320}, {180, 0, 239, 179}},
        {"slash", Of(EFFECT_SLASH, 0, 1, 1), {160, 184, 480, 296}, {48, 360, 247, 409}},
        {"cut-in strip", Of(605, 0, 1, 1), {70, 215, 570, 265}, {0, 200, 499, 249}},
        {"strip of B", Of(612, 0, 1, 1), {70, 215, 570, 265}, {0, 50, 499, 99}},
        {"caption", Of(703, 0, 1, 1), {195, 200, 445, 280}, {0, 160, 249, 239}},
        {"tall caption", Of(708, 0, 1, 1), {195, 130, 445, 350}, {250, 220, 499, 439}},
        {"glare", Of(EFFECT_GLARE, 0, 1, 0.5f), {0, -10, 640, 490}, {34, 0, 60, 30}},
        {"circler", Of(EFFECT_CIRCLER_LEFT, 11, 1, 1), {290, 215, 350, 265}, {60, 150, 119, 199}},
        {"mirrored circler", Of(EFFECT_CIRCLER_RIGHT, 0, 1, 1), {350, 215, 290, 265}, {0, 60, 59, 109}},
        {"landing still", Of(EFFECT_LANDING, 99), {295, 215, 345, 265}, {400, 0, 449, 49}},
        {"landing frame 5", Of(EFFECT_LANDING, 115), {295, 215, 345, 265}, {450, 100, 499, 149}},
        {"landing loop", Of(EFFECT_LANDING, 130), {295, 215, 345, 265}, {400, 50, 449, 99}},
        {"landing loop 5", Of(EFFECT_LANDING, 139), {295, 215, 345, 265}, {450, 100, 499, 149}},
        {"flicker", Of(EFFECT_FLICKER, 3, 1, 0.5f), {80, 150, 560, 330}, {0, 80, 199, 159}},
    };
    for (const Case& c : cases) {
        const std::vector<KitDrawRecord> draws = DrawOne(c.effect);
        // Exactly one quad is expected, which also guards the access to the first element.
        ASSERT_EQ(draws.size(), 1u) << c.name;
        EXPECT_EQ(draws[0].dst, c.dst) << c.name;
        EXPECT_EQ(draws[0].src, c.src) << c.name;
    }
}

TEST_F(EffectDraw, ShapesThatChangeAndSeveralQuads)
{
    // The rival's slash by age: cells, then narrowing and stretching.
    struct Slash {
        int32_t age;
        KitRect src;
        KitRect dst;
    };
    // The cell changes up to age 10 and then stays. From there each side moves in by 4 and top and
    // bottom move out by 8 a frame: at 19 the left edge is 360 - 36 = 324 and the top is 200 - 72
    // = 128.
    const Slash slashes[] = {
        {2, {0, 140, 69, 209}, {360, 200, 280, 280}},     {5, {70, 140, 139, 209}, {360, 200, 280, 280}},
        {10, {140, 140, 209, 209}, {360, 200, 280, 280}}, {12, {140, 140, 209, 209}, {352, 184, 288, 296}},
        {19, {140, 140, 209, 209}, {324, 128, 316, 352}},
    };
    for (const Slash& s : slashes) {
        const KitRecordList draws = DrawOne(Of(EFFECT_RIVAL_SLASH, s.age));
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].src, s.src) << s.age;
        EXPECT_EQ(draws[0].dst, s.dst) << s.age;
        EXPECT_EQ(draws[0].color, 0xFFFF6464u);
    }
    // The body fading in: four pieces, the last read from right to left.
    const KitRecordList body = DrawOne(Of(EFFECT_BODY_FADE_IN, 0, 0.5f, 0.5f));
    ASSERT_EQ(body.size(), 4u);
    // Scale 0.5 halves the sizes and the offsets of the pieces. The first is 360 by 250, so its
    // half height is 62.5, cut to 62, and it spans 178 to 302 around 240.
    const KitRect pieces[4][2] = {
        {{0, 0, 359, 249}, {230, 178, 410, 302}},
        {{360, 0, 509, 149}, {283, 198, 357, 272}},
        {{0, 250, 199, 409}, {195, 220, 295, 300}},
        {{200, 250, 1, 409}, {345, 220, 445, 300}},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(body[i].src, pieces[i][0]) << i;
        EXPECT_EQ(body[i].dst, pieces[i][1]) << i;
        // Alpha 0.5 darkens the pieces to grey and leaves them opaque, so overlapping pieces do
        // not show through each other.
        EXPECT_EQ(body[i].color, 0xFF7F7F7Fu) << i;
    }
    // The landing's glow: a veil over the field, then a band.
    const KitRecordList glow = DrawOne(Of(EFFECT_LANDING_GLOW, 5, 1, 1));
    // The order matters as later quads cover earlier ones: the veil comes first. The band is 800
    // wide and runs past both sides of the screen.
    ASSERT_EQ(glow.size(), 2u);
    EXPECT_EQ(glow[0].dst, (KitRect{0, 0, 640, 480}));
    EXPECT_EQ(glow[0].color, 0x32FFFFFFu);
    EXPECT_EQ(glow[0].name, "gf\\system.dat|System");
    EXPECT_EQ(glow[1].src, (KitRect{300, 296, 499, 395}));
    EXPECT_EQ(glow[1].dst, (KitRect{-80, 140, 720, 340}));
    EXPECT_EQ(glow[1].color, 0x78FFFFFFu);
    EXPECT_EQ(glow[1].name, "gf\\enemy.dat|enemy01");
}

TEST_F(EffectDraw, StageSixKindsNeedTheirSheet)
{
    EXPECT_TRUE(DrawOne(Of(EFFECT_CHARGE)).empty());
    EXPECT_TRUE(DrawOne(Of(EFFECT_FRAGMENT)).empty());
    // The fixture loads stage 0, which leaves this handle empty, so the sheet has to be made here.
    // TearDown releases it.
    Stage6Scenery.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
    EXPECT_EQ(DrawOne(Of(EFFECT_CHARGE)).size(), 1u);
    ASSERT_EQ(DrawOne(Of(EFFECT_FRAGMENT)).size(), 1u);
    EXPECT_EQ(kit.Draws()[0].name, "gf\\enemy.dat|harvo2");
}

TEST_F(EffectDraw, EverySpawnedKindHasAPictureAndDrawsNoNumber)
{
    // Ranges include both ends, so {251, 251} is a single kind.
    const std::pair<int32_t, int32_t> spawned[] = {
        {0, 7},     {11, 15},   {17, 26},   {28, 45},   {99, 103},  {150, 153}, {200, 201}, {251, 251}, {301, 307},
        {350, 350}, {352, 352}, {381, 383}, {400, 403}, {420, 424}, {501, 507}, {510, 518}, {601, 613}, {701, 709},
    };
    // Without the sheet the kinds that draw from it would come out empty and fail the check below.
    Stage6Scenery.Harvo2Sheet = CreateTexture("gf\\enemy.dat", "harvo2", 1, nullptr);
    std::vector<bool> drawn(EFFECT_KIND_LIMIT, false);
    for (const auto& [first, last] : spawned) {
        for (int32_t kind = first; kind <= last; ++kind) {
            // A kind may be blank at some ages, so one picture at any of the four is enough.
            for (int32_t age : {0, 3, 30, 120}) {
                // DrawOne holds the generator locked: a draw aborts debug builds.
                if (!DrawOne(Of(kind, age, 1, 1, 0.3f)).empty()) drawn[static_cast<size_t>(kind)] = true;
            }
            EXPECT_TRUE(drawn[static_cast<size_t>(kind)]) << kind;
        }
    }
    // Kinds that nothing spawns draw nothing.
    for (int32_t kind : {8, 16, 27, 46, 98, 104, 399, 709 + 1, -1, INT32_MIN}) {
        EXPECT_TRUE(DrawOne(Of(kind)).empty()) << kind;
    }
    // Out of range slots draw nothing.
    kit.Record().draws.clear();
    // DrawEffect is called directly because DrawOne always uses slot 0. EFFECT_COUNT is the first
    // index past the table.
    DrawEffect(-1);
    DrawEffect(EFFECT_COUNT);
    EXPECT_TRUE(kit.Draws().empty());
}

}  // namespace
