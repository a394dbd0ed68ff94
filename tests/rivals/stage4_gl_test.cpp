// The stage-4 formation and vem's line attack drawn on the gl back end
// from fixture sheets, after some frames of the actor and pool updates, in
// the stage draw's order of layers. Set STAGE4_GL_SAMPLE_DIR to a folder to
// keep each frame as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_gl_fixture.h"
#include "rivals/stage4_midboss.h"
#include "rivals/stage4_rival.h"
#include "support/stage4_placement.h"

namespace {

void Push(std::vector<uint8_t>& bytes, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (uint8_t channel : {b, g, r, a}) bytes.push_back(channel);
}

// The enemy sheet: the core's 200-pixel cell a ring with spokes, the
// satellite's 130 x 150 cell a plate with a nose to its right.
std::vector<uint8_t> EnemySheetPixels()
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            if (x < 200 && y < 200) {
                const double dx = x - 99.5;
                const double dy = y - 99.5;
                const double d = std::hypot(dx, dy);
                const bool spoke = std::abs(dx) < 6 || std::abs(dy) < 6;
                if ((d > 60 && d < 95) || (d < 95 && spoke)) {
                    r = 120;
                    g = static_cast<uint8_t>(spoke ? 240 : 160);
                    b = 255;
                    a = 255;
                }
            } else if (x < 130 && y >= 200 && y < 350) {
                const int cx = x - 65;
                const int cy = y - 275;
                if ((std::abs(cx) < 50 && std::abs(cy) < 25) || (cx >= 50 && std::abs(cy) < 8)) {
                    r = 255;
                    g = 190;
                    b = 80;
                    a = 255;
                }
            }
            Push(bytes, r, g, b, a);
        }
    }
    return bytes;
}

// The rival sheet: a figure in every 70-pixel cell of the top 280 rows
// (the poses), pointing left; the laser line's cell (240, 480)-(489, 509)
// a bright bar, soft toward its edges.
std::vector<uint8_t> RivalSheetPixels()
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            if (y < 280 && x < 490) {
                const int cx = x % 70 - 35;
                const int cy = y % 70 - 35;
                if (cx * cx + cy * cy < 22 * 22 || (cx < 0 && cx > -33 && std::abs(cy) < 6)) {
                    r = 230;
                    g = static_cast<uint8_t>(120 + 20 * (y / 70));
                    b = 255;
                    a = 255;
                }
            } else if (y >= 480 && y <= 509 && x >= 240 && x <= 489) {
                const int edge = std::abs(y - 494);
                const uint8_t v = static_cast<uint8_t>(255 - edge * 12);
                r = v;
                g = static_cast<uint8_t>(v / 2);
                b = static_cast<uint8_t>(v / 3);
                a = 255;
            }
            Push(bytes, r, g, b, a);
        }
    }
    return bytes;
}

class Stage4Gl : public ActorGlTest {
protected:
    Stage4Gl() : ActorGlTest("STAGE4_GL_SAMPLE_DIR") {}

    void SetUp() override
    {
        ActorGlTest::SetUp();
        if (HasFatalFailure()) return;
        kit_.Folder().Write("gf\\enemy.dat",
                            LagWriter()
                                .AddRaw("enemy04", kSheetSide, kSheetSide, LAG_FORMAT_32, EnemySheetPixels())
                                .AddRaw("vem", kSheetSide, kSheetSide, LAG_FORMAT_32, RivalSheetPixels())
                                .Bytes());
        PlayerState.x = 120;
        PlayerState.y = 300;
        StagePhase = STAGE_PHASE_MIDBOSS;
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.enemySheet = CreateTexture("gf\\enemy.dat", "enemy04", 1, nullptr);
        t.rivalSheet = CreateTexture("gf\\enemy.dat", "vem", 1, nullptr);
        ASSERT_TRUE(IsTextureLoaded(t.enemySheet));
        ASSERT_TRUE(IsTextureLoaded(t.rivalSheet));
    }
};

bool Lit(uint32_t pixel)
{
    return pixel != BACKGROUND;
}

// The shielded core turned by its spin with two satellites left, their
// heavy shots and the core's rings.
TEST_F(Stage4Gl, Formation)
{
    PlaceMidbossFormation();
    RunFrames(140);
    Actors[2].active = 0;
    RunFrames(20);
    const ActorSlot& core = Actors[MIDBOSS_CORE_SLOT];
    const ActorSlot& satellite = Actors[1];
    const KitImage frame = DrawFrame("stage4_formation");
    // The ring of the core (at 80 pixels from its centre along a spoke)
    // and the satellite's plate.
    const double a = core.facing;
    EXPECT_TRUE(
        Lit(PixelAt(frame, static_cast<int>(core.x + 80 * std::cos(a)), static_cast<int>(core.y + 80 * std::sin(a)))));
    EXPECT_TRUE(Lit(PixelAt(frame, static_cast<int>(satellite.x), static_cast<int>(satellite.y))));
    // The lost satellite leaves nothing where it stood: the core's hollow
    // between spokes is clear.
    const double hollow = a + M_PI / 4;
    EXPECT_EQ(PixelAt(frame, static_cast<int>(core.x + 35 * std::cos(hollow)),
                      static_cast<int>(core.y + 35 * std::sin(hollow))),
              BACKGROUND);
}

// Vem's line attack on NORMAL: eight warning lines across the field, vem
// and her seven clones gliding to the lines' starts, then the dash.
TEST_F(Stage4Gl, LineAttack)
{
    StagePhase = STAGE_PHASE_RIVAL;
    PlaceVem();
    ActorSlot& vem = Actors[0];
    vem.x = 420;
    vem.y = 220;
    vem.action = VEM_LINE_ATTACK_8;
    vem.actionIndex = 22;
    vem.targetable = 1;
    vem.hitMode = 1;
    vem.hitShape.radius = 40;
    RunFrames(30);
    const KitImage lines = DrawFrame("stage4_line_attack");
    // The middle of line 12 (steep, through the middle row) adds light.
    const ActorSlot& line = Actors[12];
    const uint32_t onLine = PixelAt(lines, static_cast<int>(line.x), static_cast<int>(line.y));
    EXPECT_GT((onLine >> 16) & 0xFF, (BACKGROUND >> 16) & 0xFF);
    RunFrames(28);
    DrawFrame("stage4_line_dash");
    EXPECT_EQ(vem.actionFrame, 58);
}

}  // namespace
