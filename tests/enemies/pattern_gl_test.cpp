// Patterns seen on the gl back end: the stage-3 background after the flat
// mode (48) and after the orbit under the second sky (49), and a stage-1
// frame with the corridor (62), the barrier (67) and the beams of 70 and
// 90, over the built-in tables and the generated data set. With PATTERN_SHOTS naming a folder, each
// frame is also written there as a PPM picture to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/enemy_tables.h"
#include "enemies/patterns.h"
#include "kit/kit.h"
#include "scenery/stage3_scenery.h"
#include "shell/lag.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "stage/shots/beams.h"
#include "stage/stage_scene.h"
#include "support/data_set.h"
#include "support/gl_kit.h"
#include "support/lag_writer.h"
#include "support/scenery_fixture.h"
#include "support/stage_start.h"
#include "support/stg_writer.h"

namespace {

void WriteShot(const KitImage& image, const char* name)
{
    const char* folder = getenv("PATTERN_SHOTS");
    if (!folder) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    for (uint32_t p : image.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        fwrite(rgb, 1, 3, file);
    }
    fclose(file);
}

constexpr int kSheetSide = 512;

// A sheet in one tint with a dark line every 10 pixels, so that cells show.
std::vector<uint8_t> SheetPixels(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            const int shade = x % 10 == 0 || y % 10 == 0 ? 90 : 230;
            for (uint8_t channel : {blue, green, red}) bytes.push_back(static_cast<uint8_t>(channel * shade / 255));
            bytes.push_back(255);
        }
    }
    return bytes;
}

class PatternGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit_.IsOpen()) << "no OpenGL 3.3 context on this driver";
        SetImageLoader(LoadKitImage);
        InitEnemyTables();
    }

    // The backgrounds' fixture pictures and the stages' sheets: enemies
    // orange, rivals violet, effects white, the heroine green.
    void WriteFixtureSheets()
    {
        WriteSceneryFixture(kit_.Folder());
        LagWriter enemy;
        for (const char* entry : {"enemy01", "enemy03", "tamo", "rusami", "harvo2"}) {
            const bool rival = entry[0] != 'e' && entry[0] != 'h';
            enemy.AddRaw(entry, kSheetSide, kSheetSide, LAG_FORMAT_32,
                         rival ? SheetPixels(170, 90, 255) : SheetPixels(255, 150, 60));
        }
        kit_.Folder().Write("gf\\enemy.dat", enemy.Bytes());
        LagWriter system;
        for (const char* entry : {"effect", "system", "perticle", "black"}) {
            system.AddRaw(entry, kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(255, 255, 255));
        }
        kit_.Folder().Write("gf\\system.dat", system.Bytes());
        kit_.Folder().Write(
            "gf\\player.dat",
            LagWriter().AddRaw("player", kSheetSide, kSheetSide, LAG_FORMAT_32, SheetPixels(80, 255, 120)).Bytes());
    }

    GlKit kit_;
};

// An object on the timeline of stage block `stage`: one long step with
// `pattern` on part 0, never damaged.
void Object(StgWriter& stg, int stage, int r, int body, double x, double y, double angle, int pattern)
{
    stg.Set(stage, r, "valid", 1).Set(stage, r, "hp", 20000).Set(stage, r, "x", x).Set(stage, r, "y", y);
    stg.Set(stage, r, "duration[0]", 2000).Set(stage, r, "body[0]", body).Set(stage, r, "motion[0]", 6);
    stg.Set(stage, r, "startAngle[0]", angle).Set(stage, r, "pattern[0][0]", pattern);
}

TEST_F(PatternGl, Stage3AfterTheFlatModeAndAfterTheSecondSky)
{
    WriteFixtureSheets();
    EnterStage(2, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageScene();
    const KitImage before = kit_.ReadFrame();
    WriteShot(before, "pattern48_before");

    // An invisible stage-event object, its step 61 frames in.
    EnemySlot& e = Enemies[150];
    e.state = ENEMY_STATE_ACTIVE;
    e.type = 0;
    e.step = 0;
    e.frame = 61;
    RunPartPattern(150, 0, 48);
    e.state = ENEMY_STATE_FREE;
    StageScene();
    const KitImage flat = kit_.ReadFrame();
    WriteShot(flat, "pattern48_flat");
    // The flat plane in the dark: the clear colour shows above the fog.
    EXPECT_EQ(Stage3Scenery.mode, STAGE3_FLAT);
    EXPECT_EQ(PixelAt(flat, 320, 5), 0xFF0A0A0Au);

    e.state = ENEMY_STATE_ACTIVE;
    e.frame = 61;
    RunPartPattern(150, 0, 49);
    e.state = ENEMY_STATE_FREE;
    StageScene();
    const KitImage orbit = kit_.ReadFrame();
    WriteShot(orbit, "pattern49_orbit");
    // Back in the orbit under the second sky, a blue-grey gradient where
    // the first sky was warm.
    EXPECT_EQ(Stage3Scenery.mode, STAGE3_ORBIT);
    const uint32_t sky = PixelAt(orbit, 320, 10);
    const uint32_t firstSky = PixelAt(before, 320, 10);
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << std::hex << sky;                 // more blue than red
    EXPECT_LT(firstSky & 0xFF, (firstSky >> 16) & 0xFF) << std::hex << firstSky;  // the warm first sky
}

TEST_F(PatternGl, Stage1CorridorBarrierAndBeams)
{
    StgWriter stg;
    constexpr double pi = 3.14159265358979323846;
    Object(stg, 0, 0, 0, 320, 240, 0, 62);    // the corridor, invisible
    Object(stg, 0, 1, 22, 520, 240, pi, 67);  // the barrier
    Object(stg, 0, 2, 22, 600, 180, pi, 70);  // the charged beam
    Object(stg, 0, 3, 22, 420, 300, pi, 90);  // the swinging beam
    const int cell = TEMPLATE_BASE + 15;      // the corridor's wall piece: a solid block drifting left
    stg.Set(0, cell, "duration[0]", 2000).Set(0, cell, "body[0]", 40).Set(0, cell, "motion[0]", 6);
    stg.Set(0, cell, "hp", 20000).Set(0, cell, "startSpeed[0]", 1);
    // The generated data set, with a stg.dat of this test's own in place of
    // the link to the shared one.
    InstallDataSet(kit_.Folder());
    std::filesystem::remove(kit_.Folder().HostPath("stg.dat"));
    stg.WriteTo(kit_.Folder());

    EnterStage(0, MODE_PRACTICE, DIFFICULTY_NORMAL);
    StageScene();
    int kinds[4] = {};  // beams 35/36, 37, 96/97 in the shot frame
    for (int frame = 0; frame < 70; ++frame) StageScene();
    for (const BeamSlot& b : Beams) {
        if (b.active != 1) continue;
        kinds[0] += b.kind == 35 || b.kind == 36;
        kinds[1] += b.kind == 37;
        kinds[2] += b.kind == 96 || b.kind == 97;
    }
    int pieces = 0;
    for (const EnemySlot& e : Enemies) pieces += e.state == ENEMY_STATE_ACTIVE && e.type == cell;
    const KitImage frame = kit_.ReadFrame();
    WriteShot(frame, "pattern_stage1_corridor_beams");
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], 1);
    EXPECT_GT(pieces, 56);
    // The wall pieces in the enemy sheet's fill along the top and the
    // bottom of the field; the open lane between them, left of the
    // objects.
    uint32_t fill = 0;
    for (const DataSetImage& image : DataSetImages()) {
        if (std::string(image.entry) == "enemy01") fill = DataSetPixels(image)[static_cast<size_t>(image.width) + 1];
    }
    ASSERT_NE(fill, 0u);
    auto near = [fill](uint32_t p) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((fill >> shift) & 0xFF)) > 6) {
                return false;
            }
        }
        return true;
    };
    auto share = [&](int top, int bottom, int left, int right) {
        int n = 0;
        int all = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                n += near(PixelAt(frame, x, y));
                all += 1;
            }
        }
        return static_cast<double>(n) / all;
    };
    EXPECT_GT(share(0, 60, 250, 560), 0.8);  // right of the gauges
    EXPECT_GT(share(420, 480, 0, 560), 0.8);
    EXPECT_LT(share(280, 340, 0, 180), 0.05);
}

}  // namespace
