#include "stage/pause.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/stage_scene.h"
#include "support/headless_game.h"
#include "support/kit_print.h"
#include "support/stage_runner.h"

namespace {

void LoadPauseTextures()
{
    LoadFadeTexture();
    GameState.GameStateTextures.systemSheet = CreateTexture("gf\\system.dat", "System", 1, nullptr);
}

TEST(PauseDraw, WipeTilesGrowColumnByColumn)
{
    HeadlessKit kit;
    LoadPauseTextures();
    OpenPause();
    PauseState.alpha = 0.5f;
    DrawPause();
    ASSERT_EQ(kit.Draws().size(), 26u * 4u);
    struct Case {
        size_t index;  // row-major: row * 26 + column
        KitRect dst;
        int32_t degrees;
        uint32_t alpha;
    };
    const Case cases[] = {
        {0, {2, 192, 21, 211}, 22, 96},       // column 0: t 0.75
        {25, {633, 198, 640, 205}, 65, 34},   // column 25: t = 0.75 - 25/52, not 0.75
        {26, {2, 217, 21, 236}, 22, 96},      // row 1
        {103, {633, 273, 640, 280}, 65, 34},  // the last tile
    };
    for (const Case& c : cases) {
        const KitDrawRecord& d = kit.Draws()[c.index];
        EXPECT_STREQ(d.call, "DrawRotate");
        EXPECT_EQ(d.name, "gf\\system.dat|black");
        EXPECT_EQ(d.src, (KitRect{0, 0, 20, 20}));
        EXPECT_EQ(d.dst, c.dst) << c.index;
        EXPECT_EQ(d.angle, DegreeToAngle(c.degrees)) << c.index;
        EXPECT_EQ(d.color, c.alpha << 24 | 0xFFFFFFu) << c.index;
        EXPECT_EQ(d.blend, KIT_BLEND_ALPHA);
    }
    EXPECT_FLOAT_EQ(PauseState.alpha, 0.52f);

    // Closing turns the other way; a step of 0 draws no tile.
    kit.Record().draws.clear();
    PauseState.alpha = 0.5f;
    PauseState.alphaStep = -0.02f;
    DrawPause();
    ASSERT_EQ(kit.Draws().size(), 104u);
    EXPECT_EQ(kit.Draws()[0].angle, DegreeToAngle(-22));
    EXPECT_FLOAT_EQ(PauseState.alpha, 0.48f);
    kit.Record().draws.clear();
    PauseState.alphaStep = 0;
    DrawPause();
    EXPECT_TRUE(kit.Draws().empty());
}

TEST(PauseDraw, ShownMenuByCursorAndAlphaClamp)
{
    HeadlessKit kit;
    LoadPauseTextures();
    for (int32_t cursor = 0; cursor < 3; ++cursor) {
        kit.Record().draws.clear();
        OpenPause();
        PauseState.alpha = 1.0f;
        PauseState.cursor = cursor;
        DrawPause();
        ASSERT_EQ(kit.Draws().size(), 3u);
        const KitDrawRecord& band = kit.Draws()[0];
        EXPECT_EQ(band.op, KitDrawOp::FillRect);
        EXPECT_EQ(band.dst, (KitRect{0, 189, 640, 289}));
        EXPECT_EQ(band.color, 0x80000000u);
        const KitDrawRecord& title = kit.Draws()[1];
        EXPECT_EQ(title.name, "gf\\system.dat|System");
        EXPECT_EQ(title.dst, (KitRect{240, 190, 400, 240}));
        EXPECT_EQ(title.src, (KitRect{0, 240, 159, 289}));
        EXPECT_EQ(title.color, 0xFFFFFFFFu);
        const KitDrawRecord& row = kit.Draws()[2];
        EXPECT_EQ(row.dst, (KitRect{200, 240, 440, 265}));
        EXPECT_EQ(row.src, (KitRect{0, 290 + 25 * cursor, 239, 314 + 25 * cursor}));
        EXPECT_EQ(row.blend, KIT_BLEND_ALPHA);
        EXPECT_EQ(PauseState.alpha, 1.0f);  // clamped
    }
    PauseState.alpha = 0.01f;
    PauseState.alphaStep = -0.02f;
    DrawPause();
    EXPECT_EQ(PauseState.alpha, 0.0f);
}

TEST(PauseDraw, AlphaMovesOnlyInDrawnFrames)
{
    HeadlessKit kit;
    LoadPauseTextures();
    OpenPause();
    UpdatePause();
    UpdatePause();
    EXPECT_EQ(PauseState.alpha, 0.0f);
    // Drawn 50 times the alpha stays just below 1; the 51st reaches it.
    for (int i = 0; i < 50; ++i) DrawPause();
    EXPECT_LT(PauseState.alpha, 1.0f);
    DrawPause();
    EXPECT_EQ(PauseState.alpha, 1.0f);
}

// The pause menu inside stage play.

bool IsPauseTile(const KitDrawRecord& d)
{
    return d.src == KitRect{0, 0, 20, 20} && d.name == "gf\\system.dat|black";
}

// The pause wipe's tiles of a frame.
int PauseWipeTiles(const std::vector<KitDrawRecord>& draws)
{
    int tiles = 0;
    for (const KitDrawRecord& d : draws) tiles += IsPauseTile(d) ? 1 : 0;
    return tiles;
}

// The sum of the tiles' angles: positive while drawing in, negative while
// closing.
int64_t PauseWipeTurn(const std::vector<KitDrawRecord>& draws)
{
    int64_t turn = 0;
    for (const KitDrawRecord& d : draws) turn += IsPauseTile(d) ? d.angle : 0;
    return turn;
}

bool PauseShown(const std::vector<KitDrawRecord>& draws)
{
    for (const KitDrawRecord& d : draws) {
        if (d.op == KitDrawOp::FillRect && d.dst == KitRect{0, 189, 640, 289}) return true;
    }
    return false;
}

TEST(Pause, SlidesInAndOutOver51DrawnFrames)
{
    HeadlessGame game;
    game.Hold(KIT_VK_I, 10, 11);
    game.Hold(KIT_VK_X, 70, 71);
    StageRunTrace trace = RunStage(game, 200, MODE_PRACTICE);

    EXPECT_EQ(trace.open[9], 0);
    EXPECT_EQ(trace.open[10], 1);  // opened at the end of frame 10
    for (int frame = 11; frame <= 61; ++frame) {
        std::vector<KitDrawRecord> draws = game.DrawsOfFrame(frame);
        EXPECT_EQ(PauseWipeTiles(draws), 26 * 4) << frame;
        EXPECT_FALSE(PauseShown(draws)) << frame;
        EXPECT_GE(PauseWipeTurn(draws), 0) << frame;
    }
    for (int frame = 62; frame <= 70; ++frame) {
        EXPECT_TRUE(PauseShown(game.DrawsOfFrame(frame))) << frame;
        EXPECT_EQ(PauseWipeTiles(game.DrawsOfFrame(frame)), 0) << frame;
    }
    // X at frame 70 starts the closing; the wipe runs backwards.
    int closingWipes = 0;
    for (int frame = 71; frame < 200 && trace.open[static_cast<size_t>(frame)] == 1; ++frame) {
        EXPECT_EQ(PauseWipeTiles(game.DrawsOfFrame(frame)), 26 * 4) << frame;
        EXPECT_LE(PauseWipeTurn(game.DrawsOfFrame(frame)), 0) << frame;
        closingWipes += 1;
    }
    EXPECT_EQ(closingWipes + 1, 51);  // with the shown frame 70
    // Tiles turn from 90 degrees into place while drawing in, from -90 while
    // closing.
    EXPECT_EQ(PauseWipeTurn(game.DrawsOfFrame(11)), 104 * DegreeToAngle(90));
    EXPECT_LT(PauseWipeTurn(game.DrawsOfFrame(70 + closingWipes)), 0);
    int closed = 71 + closingWipes;  // the frame whose UpdatePause closes the menu
    EXPECT_EQ(trace.open[static_cast<size_t>(closed)], 0);
    EXPECT_EQ(PauseWipeTiles(game.DrawsOfFrame(closed)), 0);

    // The backgrounds may step only in frames that ran a chain: the frame
    // that opens the menu did, the paused frames and the one in which the
    // menu closes (drawn with it closed) did not, the next one does again.
    EXPECT_EQ(trace.updateRan[10], 1);
    for (int frame = 11; frame <= closed; ++frame) EXPECT_EQ(trace.updateRan[static_cast<size_t>(frame)], 0) << frame;
    EXPECT_EQ(trace.updateRan[static_cast<size_t>(closed + 1)], 1);

    // One word per live frame outside the menu: none while paused, none in
    // the frame in which it closes.
    EXPECT_EQ(trace.words[10], 11);
    EXPECT_EQ(trace.words[static_cast<size_t>(closed)], 11);
    EXPECT_EQ(trace.words[static_cast<size_t>(closed + 1)], 12);
    EXPECT_EQ(trace.words[199], 11 + (199 - closed));
    EXPECT_EQ(StageInputLog.size(), static_cast<size_t>(StageFrame));
}

TEST(Pause, WhilePausedTheStageStandsStill)
{
    HeadlessKit kit;
    StartStageDirect(kit, 0, MODE_PRACTICE);
    SpawnPopup(POPUP_HIT, 0, 10, 10);
    ASSERT_EQ(SpawnShot(51, 100, 100, 0, 0, 0, -1), 0);
    SpawnParticles(41, 3, 300, 200, 0);
    SpawnEffect(EFFECT_WRECK, 10, 10, 0, 0);
    // A trap registers its field every frame: the field of the frame that
    // opened the menu stays listed under it.
    SpawnHeavyShot(HEAVY_TRAP, 200, 200, 0, -1, 30, -1);
    Score = 50;
    RunFrame(kit, {KIT_VK_I});
    ASSERT_EQ(PauseState.PauseOpen, 1);
    const ShotSlot shot = Shots[0];
    const EffectSlot effect = Effects[0];
    const ParticleSlot particle = Particles[2];
    const uint32_t random = RandomState();
    float fade = FadeState.alpha;
    int32_t words = StageFrame;
    int32_t popupAge = Popups[0].age;
    const HeavyShotSlot trap = HeavyShots[0];
    ASSERT_EQ(Beams[0].active, 1);
    const BeamSlot field = Beams[0];
    int32_t clock = StageClock;
    int32_t shown = DisplayedScore;
    for (int i = 0; i < 20; ++i) RunFrame(kit, {KIT_VK_Z});
    EXPECT_EQ(FadeState.alpha, fade);
    EXPECT_EQ(StageFrame, words);
    EXPECT_EQ(Popups[0].age, popupAge);
    EXPECT_EQ(StageClock, clock);
    EXPECT_EQ(DisplayedScore, shown);
    EXPECT_EQ(StageUpdateRan, 0);
    EXPECT_EQ(std::memcmp(&Shots[0], &shot, sizeof shot), 0);
    EXPECT_EQ(std::memcmp(&Particles[2], &particle, sizeof particle), 0);
    EXPECT_EQ(std::memcmp(&Effects[0], &effect, sizeof effect), 0);
    EXPECT_EQ(std::memcmp(&HeavyShots[0], &trap, sizeof trap), 0);
    EXPECT_EQ(std::memcmp(&Beams[0], &field, sizeof field), 0);
    EXPECT_EQ(Beams[1].active, 0);
    EXPECT_EQ(RandomState(), random);
    EXPECT_EQ(InputTable[INPUT_Z], KEY_HELD);  // polled in full while paused
    EXPECT_EQ(PauseState.PauseOpen, 1);        // Z before the menu is drawn in does nothing
}

// Opens the menu by direct calls and runs it until it takes input.
void OpenShownPause(HeadlessKit& kit)
{
    RunFrame(kit, {KIT_VK_I});
    for (int i = 0; i < 51; ++i) RunFrame(kit);
    ASSERT_EQ(PauseState.alpha, 1.0f);
}

// Whether PlaySE(id) ran in the last processed frame (it closes the id's
// gate until the next frame's re-arm).
bool SoundPlayed(int32_t id)
{
    return SEBank.ids[id].mayPlay == 0;
}

TEST(Pause, MenuKeys)
{
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<std::vector<int>> presses;  // one frame each, a free frame between
        int32_t open;
        int32_t state;
        int32_t cursor;
        int32_t modeAfter;
        int32_t phaseAfter;
        std::string sounds;  // of the last frame: c cursor, d decide, x cancel
    };
    const Case cases[] = {
        {"continue", MODE_PRACTICE, {{KIT_VK_Z}}, 1, PAUSE_CLOSING, 1, MODE_PRACTICE, 0, "x"},
        {"I closes", MODE_PRACTICE, {{KIT_VK_I}}, 1, PAUSE_CLOSING, 1, MODE_PRACTICE, 0, "x"},
        {"X closes", MODE_ARCADE, {{KIT_VK_X}}, 1, PAUSE_CLOSING, 1, MODE_ARCADE, 0, "x"},
        {"F2 closes", MODE_ARCADE, {{KIT_VK_F2}}, 1, PAUSE_CLOSING, 1, MODE_ARCADE, 0, "x"},
        {"left", MODE_ARCADE, {{KIT_VK_LEFT}}, 1, PAUSE_SHOWN, 0, MODE_ARCADE, 0, "c"},
        {"right", MODE_ARCADE, {{KIT_VK_RIGHT}}, 1, PAUSE_SHOWN, 2, MODE_ARCADE, 0, "c"},
        // Left on quit and right on retry do nothing and play no sound.
        {"left on quit", MODE_ARCADE, {{KIT_VK_LEFT}, {KIT_VK_LEFT}}, 1, PAUSE_SHOWN, 0, MODE_ARCADE, 0, ""},
        {"right on retry", MODE_ARCADE, {{KIT_VK_RIGHT}, {KIT_VK_RIGHT}}, 1, PAUSE_SHOWN, 2, MODE_ARCADE, 0, ""},
        {"arcade quit", MODE_ARCADE, {{KIT_VK_LEFT}, {KIT_VK_Z}}, 0, PAUSE_SHOWN, 0, -20, 17, "d"},
        {"practice quit", MODE_PRACTICE, {{KIT_VK_LEFT}, {KIT_VK_Z}}, 0, PAUSE_SHOWN, 0, -21, 17, "d"},
        {"replay quit", MODE_REPLAY, {{KIT_VK_LEFT}, {KIT_VK_Z}}, 0, PAUSE_SHOWN, 0, -11, 17, "d"},
        {"arcade retry", MODE_ARCADE, {{KIT_VK_RIGHT}, {KIT_VK_Z}}, 0, PAUSE_SHOWN, 2, -30, 17, "d"},
        {"practice retry", MODE_PRACTICE, {{KIT_VK_RIGHT}, {KIT_VK_Z}}, 0, PAUSE_SHOWN, 2, -31, 17, "d"},
        {"replay retry", MODE_REPLAY, {{KIT_VK_RIGHT}, {KIT_VK_Z}}, 0, PAUSE_SHOWN, 2, -11, 17, "d"},
        // X and Z together on quit: the menu starts closing and the quit is
        // taken in the same frame.
        {"X and Z on quit", MODE_PRACTICE, {{KIT_VK_LEFT}, {KIT_VK_X, KIT_VK_Z}}, 0, PAUSE_CLOSING, 0, -21, 17, "xd"},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        StartStageDirect(kit, STAGE_WITHOUT_SCRIPT, c.mode);
        RunFrame(kit);
        OpenShownPause(kit);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            if (i > 0) RunFrame(kit);
            std::vector<int> keys = c.presses[i];
            kit.Video().SetScript([keys](int, HeadlessFrameInput& input) {
                input.keys = {};
                for (int key : keys) input.keys[static_cast<size_t>(key)] = true;
            });
            FramePump();
            StageScene();
        }
        EXPECT_EQ(PauseState.PauseOpen, c.open) << c.name;
        EXPECT_EQ(PauseState.state, c.state) << c.name;
        EXPECT_EQ(PauseState.cursor, c.cursor) << c.name;
        EXPECT_EQ(GameMode, c.modeAfter) << c.name;
        EXPECT_EQ(StagePhase, c.phaseAfter) << c.name;
        EXPECT_EQ(SoundPlayed(SE_CURSOR), c.sounds.find('c') != std::string::npos) << c.name;
        EXPECT_EQ(SoundPlayed(SE_DECIDE), c.sounds.find('d') != std::string::npos) << c.name;
        EXPECT_EQ(SoundPlayed(SE_CANCEL), c.sounds.find('x') != std::string::npos) << c.name;
        if (c.phaseAfter == STAGE_PHASE_CLOSING) {
            EXPECT_EQ(FadeState.mode, FADE_COVER_WIPE) << c.name;
            EXPECT_EQ(FadeState.alpha, 0.0f) << c.name;  // not stepped in that frame
            EXPECT_EQ(FadeState.step, 0.02f) << c.name;
        }
    }
}

TEST(Pause, FailedBeginSceneDrawsNothingAndHoldsTheMenu)
{
    HeadlessKit kit;
    StartStageDirect(kit, 0, MODE_PRACTICE);
    RunFrame(kit, {KIT_VK_I});
    RunFrame(kit);
    float alpha = PauseState.alpha;
    ASSERT_GT(alpha, 0.0f);
    kit.Video().SetBeginSceneFails(true);
    size_t draws = kit.Draws().size();
    int presents = kit.Record().presents;
    for (int i = 0; i < 5; ++i) RunFrame(kit);
    EXPECT_EQ(PauseState.alpha, alpha);
    EXPECT_EQ(kit.Draws().size(), draws);
    EXPECT_EQ(kit.Record().presents, presents + 5);  // the back buffer is still presented
    kit.Video().SetBeginSceneFails(false);
    RunFrame(kit);
    EXPECT_GT(PauseState.alpha, alpha);
}

TEST(Pause, HeldF2ReopensOnTheFrameAfterClosing)
{
    HeadlessGame game;
    game.Hold(KIT_VK_F2, 10, 400);
    StageRunTrace trace = RunStage(game, 400, MODE_ARCADE);
    EXPECT_EQ(trace.open[10], 1);
    // Shown from frame 62, closed by F2 at once; closed after 51 drawn
    // frames; opened again at the end of the next frame.
    int closedAt = -1;
    for (int frame = 11; frame < 400; ++frame) {
        if (trace.open[static_cast<size_t>(frame)] == 0) {
            closedAt = frame;
            break;
        }
    }
    ASSERT_EQ(closedAt, 62 + 51);
    EXPECT_EQ(trace.open[static_cast<size_t>(closedAt + 1)], 1);
    EXPECT_EQ(trace.words[static_cast<size_t>(closedAt + 1)], trace.words[10] + 1);  // one live frame between
}

TEST(Pause, PauseKeyRefusedInPhases)
{
    struct Case {
        int32_t phase;
        bool opens;
    };
    const Case cases[] = {{0, true},  {1, true},  {5, true},   {8, true},   {9, false},  {10, false}, {11, false},
                          {12, true}, {13, true}, {14, false}, {15, false}, {16, false}, {17, true},  {18, true}};
    for (const Case& c : cases) {
        HeadlessKit kit;
        StartStageDirect(kit, 0, MODE_PRACTICE);
        StagePhase = c.phase;
        RunFrame(kit, {KIT_VK_I});
        EXPECT_EQ(PauseState.PauseOpen, c.opens ? 1 : 0) << c.phase;
    }
}

TEST(Pause, RefusedWhileLeavingTheStage)
{
    // Quit from practice, then hold F2 through the fade: the menu never
    // reopens, the code stays -21 and the stage ends in the lobby.
    HeadlessGame game;
    game.Hold(KIT_VK_I, 10, 11);
    game.Hold(KIT_VK_LEFT, 65, 66);
    game.Hold(KIT_VK_Z, 67, 68);
    game.Hold(KIT_VK_F2, 68, 200);
    StageRunTrace trace = RunStage(game, 200, MODE_PRACTICE);
    EXPECT_EQ(trace.gameMode[67], -21);
    // The quit closes the menu at once: that frame runs no chain, the next
    // one (the closing phase) does.
    EXPECT_EQ(trace.open[67], 0);
    EXPECT_EQ(trace.updateRan[67], 0);
    EXPECT_EQ(trace.updateRan[68], 1);
    for (int frame = 67; frame < 200; ++frame) {
        EXPECT_EQ(trace.open[static_cast<size_t>(frame)], 0) << frame;
        EXPECT_EQ(trace.gameMode[static_cast<size_t>(frame)], -21) << frame;
    }
    EXPECT_EQ(CurrentScene, SCENE_LOBBY);
}

}  // namespace
