// The companion drawn on the gl back end from fixture sheets, after some
// frames of the actor, shot and effect updates, in the stage draw's order
// of layers: the ally's burst spreading out, and the clash doubles in their
// dash with their trails. Set COMPANION_GL_SAMPLE_DIR to a folder to keep
// each frame as a picture.
#include <gtest/gtest.h>

#include <vector>

#include "actor_gl_fixture.h"
#include "rivals/companion.h"

namespace {

// A sheet of discs, one in every `cell`-pixel cell, with a notch to the
// right so that turns show; the hue changes by row.
std::vector<uint8_t> DiscSheetPixels(int cell, uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    const int radius = cell * 2 / 5;
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            const int cx = x % cell - cell / 2;
            const int cy = y % cell - cell / 2;
            const int row = y / cell;
            const bool on = cx * cx + cy * cy < radius * radius || (cx > 0 && cx < cell / 2 && cy > -4 && cy < 4);
            const uint8_t r = static_cast<uint8_t>(red * (3 + row % 5) / 7);
            const uint8_t a = on ? 255 : 0;
            for (uint8_t channel : {blue, green, r, a}) bytes.push_back(channel);
        }
    }
    return bytes;
}

class CompanionGl : public ActorGlTest {
protected:
    CompanionGl() : ActorGlTest("COMPANION_GL_SAMPLE_DIR") {}

    void SetUp() override
    {
        ActorGlTest::SetUp();
        if (HasFatalFailure()) return;
        kit_.Folder().Write("gf\\enemy.dat", LagWriter()
                                                 .AddRaw("tilia", kSheetSide, kSheetSide, LAG_FORMAT_32,
                                                         DiscSheetPixels(60, 255, 140, 220))
                                                 .Bytes());
        kit_.Folder().Write("gf\\player.dat", LagWriter()
                                                  .AddRaw("player", kSheetSide, kSheetSide, LAG_FORMAT_32,
                                                          DiscSheetPixels(50, 120, 230, 255))
                                                  .Bytes());
        GameStateTexturesData& t = GameState.GameStateTextures;
        t.rivalSheet = CreateTexture("gf\\enemy.dat", "tilia", 1, nullptr);
        t.playerSheet = CreateTexture("gf\\player.dat", "player", 1, nullptr);
        ASSERT_TRUE(IsTextureLoaded(t.rivalSheet));
        ASSERT_TRUE(IsTextureLoaded(t.playerSheet));
        PlayerState.x = 120;
        PlayerState.y = 300;
    }
};

bool Lit(uint32_t pixel)
{
    return pixel != BACKGROUND && pixel != 0;
}

ActorSlot& FillSlot(int32_t slot, int32_t type, int32_t action, float x, float y)
{
    ActorSlot& a = Actors[slot];
    a = ActorSlot{};
    a.active = 1;
    a.type = type;
    a.action = action;
    a.x = x;
    a.y = y;
    a.hp = 9000;
    a.maxHp = 9000;
    a.hpBar = 9000;
    return a;
}

// The ally 20 frames after her NORMAL burst: 72 shots in spokes of three
// around her, turned toward the heroine.
TEST_F(CompanionGl, AllyBurst)
{
    ActorSlot& ally = FillSlot(TILIA_ALLY_SLOT, ACTOR_TILIA_ALLY, TILIA_ALLY_BURST, 440, 160);
    SetActionListTiliaAlly(&ally);
    ally.actionIndex = 2;
    RunFrames(51);
    int inFlight = 0;
    const ShotSlot* sample = nullptr;
    for (const ShotSlot& s : Shots) {
        if (s.active != 1 || s.age < 0) continue;
        inFlight += 1;
        if (sample == nullptr && s.x > 20 && s.x < 620 && s.y > 20 && s.y < 460) sample = &s;
    }
    EXPECT_EQ(inFlight, 72);
    ASSERT_NE(sample, nullptr);
    const int sx = static_cast<int>(sample->x);
    const int sy = static_cast<int>(sample->y);
    const KitImage frame = DrawFrame("companion_burst");
    EXPECT_TRUE(Lit(PixelAt(frame, 440, 160))) << "the ally";
    EXPECT_TRUE(Lit(PixelAt(frame, sx, sy))) << "a burst shot";
}

// The doubles in their 16th dash frame, before the burst, with the trails
// of the dash behind them.
TEST_F(CompanionGl, ClashDoublesDash)
{
    FillSlot(TILIA_CLASH_SLOT, ACTOR_TILIA_CLASH, CLASH_FLY_OFF, 400, 200);
    FillSlot(NERIKA_CLASH_SLOT, ACTOR_NERIKA_CLASH, CLASH_FLY_OFF, 120, 300);
    RunFrames(301 + 16);
    ASSERT_EQ(Actors[NERIKA_CLASH_SLOT].x, 220.0f);
    ASSERT_EQ(Actors[TILIA_CLASH_SLOT].x, 420.0f);
    const KitImage frame = DrawFrame("companion_clash");
    EXPECT_TRUE(Lit(PixelAt(frame, 220, 240))) << "the heroine's double";
    EXPECT_TRUE(Lit(PixelAt(frame, 420, 240))) << "the companion's double";
    EXPECT_FALSE(Lit(PixelAt(frame, 320, 60))) << "nothing above them";
}

}  // namespace
