// Pel's special and rusami's partners with their beams drawn on the gl back
// end from fixture sheets, after some frames of the actor, shot, effect and
// particle updates, in the stage draw's order of layers. Set
// RIVAL_GL_SAMPLE_DIR to a folder to keep each frame as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor_gl_fixture.h"
#include "rivals/stage2_rival.h"
#include "rivals/stage3_rival.h"
#include "support/rival_bench.h"

namespace {

// A rival sheet: a disc in every 60-pixel cell of the top 300 rows (the
// poses), its hue by column, a notch to its right so that turns show;
// below, opaque bands brighter toward the right (shots and beams).
std::vector<uint8_t> RivalSheetPixels(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t b = 0, g = 0, r = 0, a = 0;
            if (y < 300) {
                const int cx = x % 60 - 30;
                const int cy = y % 60 - 30;
                const int column = x / 60;
                if (cx * cx + cy * cy < 24 * 24 || (cx > 0 && cx < 29 && std::abs(cy) < 5)) {
                    r = static_cast<uint8_t>(red * (4 + column % 4) / 7);
                    g = static_cast<uint8_t>(green * (7 - column % 4) / 7);
                    b = blue;
                    a = 255;
                }
            } else {
                const int shade = 120 + (x % 50) * 2;
                r = static_cast<uint8_t>(255 * shade / 255);
                g = static_cast<uint8_t>(200 * shade / 255);
                b = static_cast<uint8_t>(90 * shade / 255);
                a = (y % 10 == 0) ? 120 : 230;
            }
            for (uint8_t channel : {b, g, r, a}) bytes.push_back(channel);
        }
    }
    return bytes;
}

class RivalGl : public ActorGlTest {
protected:
    RivalGl() : ActorGlTest("RIVAL_GL_SAMPLE_DIR") {}

    void SetUp() override
    {
        ActorGlTest::SetUp();
        if (HasFatalFailure()) return;
        kit_.Folder().Write(
            "gf\\enemy.dat",
            LagWriter()
                .AddRaw("pel", kSheetSide, kSheetSide, LAG_FORMAT_32, RivalSheetPixels(255, 120, 200))
                .AddRaw("rusami", kSheetSide, kSheetSide, LAG_FORMAT_32, RivalSheetPixels(120, 255, 160))
                .Bytes());
    }

    void UseRivalSheet(const char* entry)
    {
        GameState.GameStateTextures.rivalSheet = CreateTexture("gf\\enemy.dat", entry, 1, nullptr);
        ASSERT_TRUE(IsTextureLoaded(GameState.GameStateTextures.rivalSheet));
    }
};

bool Lit(uint32_t pixel)
{
    return pixel != BACKGROUND && pixel != 0;
}

// Pel turning after the heroine, 12 frames into her fans: her turned pose
// (flipped, as she points right), the fans of heavy shots opening about
// the heading with the gap shots, and the large shot ahead.
TEST_F(RivalGl, PelsSpecial)
{
    UseRivalSheet("pel");
    PlacePel();
    ActorSlot& pel = Actors[0];
    pel.x = 200;
    pel.y = 240;
    pel.action = PEL_SPECIAL;
    pel.actionFrame = 0;
    pel.actionIndex = 11;
    pel.hp = 3000;
    pel.hitShape.radius = 40;
    PlayerState.x = 560;
    PlayerState.y = 300;
    RunFrames(62);
    ASSERT_EQ(pel.action, PEL_SPECIAL);
    int heavy = 0;
    for (const HeavyShotSlot& s : HeavyShots) heavy += s.active == 1 ? 1 : 0;
    EXPECT_GT(heavy, 20);
    const KitImage frame = DrawFrame("pel_special");
    EXPECT_TRUE(Lit(PixelAt(frame, 200, 240))) << "her pose";
    // The large shot lies along her heading, 400 pixels ahead.
    const double h = pel.heading;
    EXPECT_TRUE(
        Lit(PixelAt(frame, static_cast<int>(200 + 300 * std::cos(h)), static_cast<int>(240 + 300 * std::sin(h)))));
    EXPECT_EQ(PixelAt(frame, 20, 20), BACKGROUND) << "behind her nothing is drawn";
}

// Rusami's partners in the beam formation, some charging, some firing
// their long beams at the heroine, the rest turning back to circling.
TEST_F(RivalGl, RusamisPartnersWithBeams)
{
    UseRivalSheet("rusami");
    PlaceRusami();
    ActorSlot& rusami = Actors[0];
    rusami.x = 470;
    rusami.y = 240;
    rusami.action = RUSAMI_SUMMON;
    rusami.actionIndex = 1;
    rusami.hitShape.radius = 40;
    PlayerState.x = 120;
    PlayerState.y = 260;
    RunFrames(160);  // the summoning, the fan-out, the first circling
    rusami.action = RUSAMI_BEAMS;
    rusami.actionFrame = 55;
    RunFrames(128);
    int beams = 0;
    for (const BeamSlot& b : Beams) beams += b.active == 1 && (b.kind == 202 || b.kind == 203) ? 1 : 0;
    EXPECT_GE(beams, 2);
    const KitImage frame = DrawFrame("rusami_partners_beams");
    EXPECT_TRUE(Lit(PixelAt(frame, static_cast<int>(rusami.x), static_cast<int>(rusami.y))));
    for (int32_t s = 1; s <= 7; ++s) {
        const ActorSlot& p = Actors[s];
        EXPECT_TRUE(Lit(PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y)))) << s;
    }
}

}  // namespace
