/*
 * Enters the lobby in a kit that records draw calls, sets the state and panel alphas by hand, runs
 * LobbyDraw once and checks what was recorded. The tests work on shared globals such as LobbyState
 * and RecordImage, so a test resets them and enters the lobby before it plants its own values.
 * Records are then picked out by texture name, destination or source rectangle and compared for
 * colour, depth and order. The last test differs: it runs LobbyScene for some frames to reach the
 * middle of a fade, then draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "kit/context.h"
#include "shell/frontend/lobby.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "support/kit_print.h"
#include "support/replay_writer.h"

namespace {

// Records are matched to these names by exact string comparison, so a name must equal what the
// draw log reports, file and picture joined by a bar.
constexpr const char* kRankingFont = "gf\\system.dat|ranking_font";
constexpr const char* kRecordFont = "gf\\system.dat|record_font";
constexpr const char* kLobby = "gf\\system.dat|lobby";
constexpr const char* kFade = "gf\\system.dat|black";

// A lobby with every picture loaded, its panels all faded out, so that a
// test turns on only the panel it looks at.
class LobbyDrawing {
public:
    LobbyDrawing() : kit_(true)
    {
        ResetFrontEndGlobals();
        // Entering comes before the overrides below because it sets a blend of its own: it starts
        // panelBlend at 0 and eases it once to 0.05, so a 1 set earlier would be lost.
        EnterLobby(kit_, LOBBY_ENTRY_MENU);
        LobbyState.menuAlpha = 0;
        LobbyState.menuHelpAlpha = 0;
        LobbyState.loadoutAlpha = 0;
        LobbyState.panelBlend = 1;
    }
    FrontEndKit& Kit() { return kit_; }

    // Gives the records of a single frame: the log is cleared first, and LobbyDraw runs without a
    // LobbyScene step, so the alphas a test has set are drawn as they stand. The list is returned
    // by value and outlives the next clearing of the log.
    std::vector<KitDrawRecord> Draw()
    {
        kit_.Kit().Video().ClearLog();
        LobbyDraw();
        return kit_.Kit().Draws();
    }

private:
    FrontEndKit kit_;
};

// Keeps the draw order, which tests use to tell what is painted over what. The op test leaves out
// text records even where the name matches. The result holds copies, so a temporary such as
// lobby.Draw() may be passed in.
std::vector<KitDrawRecord> Named(const std::vector<KitDrawRecord>& draws, const std::string& name)
{
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& draw : draws) {
        if (draw.op == KitDrawOp::Draw && draw.name == name) out.push_back(draw);
    }
    return out;
}

// All four edges must match, so a picture one pixel off gives an empty list and fails the size
// check of the caller.
std::vector<KitDrawRecord> At(const std::vector<KitDrawRecord>& draws, const KitRect& dst)
{
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& draw : draws) {
        if (draw.dst == dst) out.push_back(draw);
    }
    return out;
}

int CountText(const std::vector<KitDrawRecord>& draws)
{
    return static_cast<int>(
        std::count_if(draws.begin(), draws.end(), [](const KitDrawRecord& d) { return d.op == KitDrawOp::Text; }));
}

TEST(LobbyDraw, TitleBarsHeaderAndVersionText)
{
    struct Case {
        const char* what;
        int32_t state;
        float titleAlpha;
        // The bar alphas fit 128 less the whole part of 64 * titleAlpha: 0.92 gives 58.88, cut to
        // 58, so 70 or 0x46, and 0.9 gives 57, so 71 or 0x47.
        uint32_t barColour;
        bool header;
        int texts;
    };
    const Case cases[] = {
        {"title shown", LOBBY_TITLE, 1.0f, 0x40FFFFFF, false, 2},
        {"title at 0.92", LOBBY_TITLE, 0.92f, 0x46FFFFFF, false, 2},
        {"title at 0.9: no version yet", LOBBY_TITLE, 0.9f, 0x47FFFFFF, false, 0},
        {"menu", LOBBY_MENU, 0.0f, 0x80FFFFFF, true, 0},
    };
    // One lobby serves all the cases, since each case sets both fields it depends on and Draw
    // starts from an empty log.
    LobbyDrawing lobby;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbyState.state = c.state;
        LobbyState.titleAlpha = c.titleAlpha;
        std::vector<KitDrawRecord> draws = lobby.Draw();
        for (const KitRect& bar : {KitRect{0, 0, 640, 60}, KitRect{0, 420, 640, 480}}) {
            std::vector<KitDrawRecord> bars = At(Named(draws, kFade), bar);
            ASSERT_EQ(bars.size(), 1u);
            EXPECT_EQ(bars[0].src, (KitRect{0, 0, 30, 30}));
            EXPECT_EQ(bars[0].color, c.barColour);
        }
        // The header: the strip sliding out and the one shown.
        const size_t headers = std::count_if(draws.begin(), draws.end(), [](const KitDrawRecord& d) {
            return d.name == kLobby && d.dst.top == 5 && d.dst.bottom == 55;
        });
        EXPECT_EQ(headers, c.header ? 2u : 0u);
        EXPECT_EQ(CountText(draws), c.texts);
        if (c.texts > 0) {
            const auto text = std::find_if(draws.begin(), draws.end(),
                                           [](const KitDrawRecord& d) { return d.op == KitDrawOp::Text; });
            EXPECT_EQ(text->text, "Ver 1.1");
            EXPECT_EQ(text->x, 471);
            EXPECT_EQ(text->y, 396);
            EXPECT_EQ(text->color, 0xFF646464u);
        }
    }
}

TEST(LobbyDraw, FogOnlyForTheSkyAndDepthOnForThe2dDraws)
{
    LobbyDrawing lobby;
    // Model renders are kept apart from the draws in the record. Emptying them here makes the
    // count of 1 below stand for this frame, whatever entering the lobby has rendered.
    lobby.Kit().Kit().Record().renders.clear();
    std::vector<KitDrawRecord> draws = lobby.Draw();
    const std::vector<KitModelRender>& renders = lobby.Kit().Kit().Record().renders;
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_TRUE(renders[0].states.fog);
    for (const KitDrawRecord& draw : draws) {
        if (draw.op != KitDrawOp::Draw) continue;
        EXPECT_FALSE(draw.states.fog) << draw.name;
        EXPECT_TRUE(draw.states.depthTest) << draw.name;
        EXPECT_TRUE(draw.states.depthWrite) << draw.name;
    }
}

TEST(LobbyDraw, ScoreFieldsDimTheirLeadingZeros)
{
    // The stage records of NORMAL, stage 1: places at 260 + 16 m, row 110.
    LobbyDrawing lobby;
    LobbyState.state = LOBBY_RANKING;
    LobbyState.page = 1;
    LobbyState.cursor = DIFFICULTY_NORMAL;
    LobbyState.bestAlpha = 1;
    RecordImage.best[1][0].score = 1234;
    std::vector<KitDrawRecord> font = Named(lobby.Draw(), kRankingFont);
    // 1234 fills seven places as 0001234. Place 3 is the first digit that counts: it is drawn at
    // 308 to 324 from source 20 to 39 in full colour, while places 0 to 2 have alpha 0x7F, about
    // half.
    const int digits[7] = {0, 0, 0, 1, 2, 3, 4};
    for (int m = 0; m < 7; ++m) {
        std::vector<KitDrawRecord> place = At(font, {260 + 16 * m, 110, 276 + 16 * m, 130});
        ASSERT_EQ(place.size(), 1u) << m;
        EXPECT_EQ(place[0].src, (KitRect{20 * digits[m], 150, 20 * digits[m] + 19, 174})) << m;
        EXPECT_EQ(place[0].color, m < 3 ? 0x7FFFFFFFu : 0xFFFFFFFFu) << m;
    }
}

TEST(LobbyDraw, AnEmptyReplayListReadsPageOneOfOne)
{
    LobbyDrawing lobby;
    LobbyState.state = LOBBY_REPLAYS;
    LobbyState.replayAlpha = 1;
    LobbyState.replayDetailAlpha = 1;
    std::vector<KitDrawRecord> draws = lobby.Draw();
    std::vector<KitDrawRecord> font = Named(draws, kRankingFont);
    struct Glyph {
        KitRect dst;
        KitRect src;
        uint32_t colour;
    };
    // The text is 01/01, with the current page in another colour than the total. Glyph g comes
    // from column g % 12 and row g / 12 of cells 20 by 25: glyph 30 is column 6, row 2, so its
    // source starts at (120, 50).
    const Glyph glyphs[] = {
        {{24, 73, 36, 88}, {120, 50, 139, 74}, 0xFFFFC800},  // glyph 30: 0
        {{36, 73, 48, 88}, {140, 50, 159, 74}, 0xFFFFC800},  // glyph 31: 1
        {{48, 73, 60, 88}, {80, 50, 99, 74}, 0xFFFFFFFF},    // glyph 28: /
        {{60, 73, 72, 88}, {120, 50, 139, 74}, 0xFFFFFFFF}, {{72, 73, 84, 88}, {140, 50, 159, 74}, 0xFFFFFFFF},
    };
    ASSERT_EQ(font.size(), std::size(glyphs));  // no rows, no detail box
    for (size_t i = 0; i < std::size(glyphs); ++i) {
        EXPECT_EQ(font[i].dst, glyphs[i].dst) << i;
        EXPECT_EQ(font[i].src, glyphs[i].src) << i;
        EXPECT_EQ(font[i].color, glyphs[i].colour) << i;
    }
    std::vector<KitDrawRecord> captions = Named(draws, kRecordFont);
    ASSERT_EQ(captions.size(), 1u);  // the message, no caption
    EXPECT_EQ(captions[0].src, (KitRect{0, 300, 419, 324}));
    EXPECT_EQ(captions[0].dst, (KitRect{110, 228, 530, 253}));
}

TEST(LobbyDraw, TheFrontWheelCellIsNearest)
{
    LobbyDrawing lobby;
    LobbyState.state = LOBBY_STAGE;
    LobbyState.wheelAlpha = 1;
    LobbyState.cursor = 2;
    // Seven stages share a full turn, so one step is 2 pi / 7 = 0.8975979 and stage 2 stands at
    // twice that. Setting the target to the same angle leaves the wheel at rest.
    LobbyState.wheelAngle = static_cast<float>(2 * 0.8975979);
    LobbyState.wheelTarget = LobbyState.wheelAngle;
    std::vector<KitDrawRecord> cells = Named(lobby.Draw(), "gf\\system.dat|stage_select");
    ASSERT_EQ(cells.size(), 7u);
    const auto front =
        std::min_element(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    // The cells are recorded in stage order, not by depth, so the position of the nearest one is
    // its stage. Its source starts at 2 * 128 = 256.
    EXPECT_EQ(front - cells.begin(), 2);
    EXPECT_FLOAT_EQ(front->depth, 100.0f);
    EXPECT_EQ(front->src, (KitRect{256, 0, 383, 127}));
    EXPECT_EQ(front->color, 0xFFFFFFFFu);
    EXPECT_EQ(front->blend, 0);
    // Centred at (270, 240) with half size 74 and the pulse.
    EXPECT_EQ((front->dst.left + front->dst.right) / 2, 270);
    EXPECT_EQ((front->dst.top + front->dst.bottom) / 2, 240);
    EXPECT_NEAR((front->dst.right - front->dst.left) / 2, 74, 6);
    for (const KitDrawRecord& cell : cells) {
        // The front cell is skipped by address and not by depth, so that a second cell at depth
        // 100 would still fail the check below.
        if (&cell == &*front) continue;
        EXPECT_GT(cell.depth, 100.0f);
        EXPECT_EQ(cell.color, 0xFF808080u);
    }
}

TEST(LobbyDraw, FaintRankingsBeforeTheBrightOne)
{
    LobbyDrawing lobby;
    LobbyState.state = LOBBY_RANKING;
    LobbyState.rankingAlpha = 1;
    LobbyState.cursor = DIFFICULTY_NORMAL;
    std::vector<KitDrawRecord> labels;
    for (const KitDrawRecord& draw : Named(lobby.Draw(), kLobby)) {
        if (draw.src.left == 350 && draw.src.top >= 135) labels.push_back(draw);  // difficulty labels
    }
    // The order matters as much as the alphas: the chosen difficulty is drawn after the faint
    // ones, so they cannot cover it. The source tops step by 25 from EASY at 135, which makes
    // NORMAL 160 and HARD 185.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].src.top, 135);  // EASY, faint
    EXPECT_EQ(labels[0].color >> 24, 30u);
    EXPECT_EQ(labels[1].src.top, 185);  // HARD, faint
    EXPECT_EQ(labels[1].color >> 24, 30u);
    EXPECT_EQ(labels[2].src.top, 160);  // NORMAL, bright, last
    EXPECT_EQ(labels[2].color >> 24, 255u);
}

TEST(LobbyDraw, CellsFromFileValuesOutsideTheirTablesAreNotDrawn)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* texture;
        int fewer;  // draws of that texture less than with good values
    };
    const Case cases[] = {
        {"a ranking name entry 1000", [] { RecordImage.ranking[1][0].name[0] = 1000; }, kRankingFont, 1},
        {"a ranking name entry 44", [] { RecordImage.ranking[1][3].name[7] = 44; }, kRankingFont, 1},
        {"a stage-record grade 7", [] { RecordImage.best[1][2].grade = 7; }, kRankingFont, 1},
        {"a stage-record grade -1", [] { RecordImage.best[1][2].grade = -1; }, kRankingFont, 1},
        {"a stage-record weapon 16", [] { RecordImage.best[1][4].weaponB = 16; }, "gf\\system.dat|weapon_font", 1},
        {"a negative score", [] { RecordImage.best[1][5].score = -5; }, kRankingFont, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own lobby with the records reset. With grade 7 left over from the
        // case before, the good count would already lack that cell and grade -1 could take nothing
        // away.
        LobbyDrawing lobby;
        LobbyState.state = LOBBY_RANKING;
        LobbyState.cursor = DIFFICULTY_NORMAL;
        // Both panels are turned on together, so one frame holds the ranking names as well as the
        // stage records that the cases damage.
        LobbyState.rankingAlpha = 1;
        LobbyState.bestAlpha = 1;
        const size_t good = Named(lobby.Draw(), c.texture).size();
        c.set();
        std::vector<KitDrawRecord> draws = Named(lobby.Draw(), c.texture);
        // The missing draws are added on the left because the counts are unsigned, and a
        // subtraction could wrap round.
        EXPECT_EQ(draws.size() + static_cast<size_t>(c.fewer), good);
        for (const KitDrawRecord& draw : draws) {
            // The smaller and larger edge are taken first, so a source rectangle given mirrored is
            // judged by the same bounds.
            EXPECT_GE(std::min(draw.src.left, draw.src.right), 0);
            EXPECT_LE(std::max(draw.src.right, draw.src.left), draw.imageWidth);
            EXPECT_LE(std::max(draw.src.bottom, draw.src.top), draw.imageHeight);
        }
    }
}

TEST(LobbyDraw, ReplayRowsSkipNameEntriesPastTheAlphabet)
{
    LobbyDrawing lobby;
    ReplayFixture fixture = ReplayFixture::Played({0}, 3);
    fixture.name = {1, 2, 3, 44, 1000, 43, 0, 30};
    lobby.Kit().Folder().Write("replay\\nkrpl000.rpl", BuildReplayFile(fixture));
    // The lobby read its list on entry, before this file was written, so the list has to be
    // scanned again.
    ScanReplayList();
    LobbyState.state = LOBBY_REPLAYS;
    LobbyState.replayAlpha = 1;
    std::vector<KitDrawRecord> font = Named(lobby.Draw(), kRankingFont);
    std::vector<KitDrawRecord> row;
    for (const KitDrawRecord& draw : font) {
        if (draw.dst.top == 95 - 7) row.push_back(draw);
    }
    ASSERT_EQ(row.size(), 6u);  // entries 44 and 1000 are not drawn
    // A skipped entry leaves its gap: entry 43 is the fourth one drawn but the sixth of the name,
    // so it stands at 30 + 20 * 5 = 130 and not at 90.
    EXPECT_EQ(row[3].dst.left, 30 + 20 * 5);
    EXPECT_EQ(row[3].src, (KitRect{140, 75, 159, 99}));  // entry 43
}

TEST(LobbyDraw, PanelsCrossFadeAtOneRate)
{
    // Practice chosen on a shown menu: the menu fades out as the
    // difficulties fade in, 0.05 a frame each.
    FrontEndKit kit(true);
    ResetFrontEndGlobals();
    EnterLobby(kit, LOBBY_ENTRY_MENU);
    // At 0.05 a frame, 20 frames are enough to bring the menu from 0 to 1.
    kit.Frames(LobbyScene, 20);
    ASSERT_FLOAT_EQ(LobbyState.menuAlpha, 1.0f);
    kit.Press(LobbyScene, {KIT_VK_Z});
    kit.Frames(LobbyScene, 8);
    const float menu = LobbyState.menuAlpha;
    const float list = LobbyState.difficultyAlpha;
    // The two alphas add up to 1 and both exceed 0.3, so the draw below catches the fade with both
    // panels well visible.
    EXPECT_NEAR(menu + list, 1.0f, 1e-5f);
    EXPECT_GT(menu, 0.3f);
    EXPECT_GT(list, 0.3f);
    kit.Kit().Video().ClearLog();
    // LobbyDraw is called directly, because another scene step would ease the alphas past the
    // values just read.
    LobbyDraw();
    std::vector<KitDrawRecord> draws = Named(kit.Kit().Draws(), kLobby);
    // The practice label of the menu (not on a cursor now) and the NORMAL
    // label of the list (on its cursor).
    std::vector<KitDrawRecord> practice, normal;
    for (const KitDrawRecord& draw : draws) {
        if (draw.src == KitRect{200, 0, 349, 25}) practice.push_back(draw);
        if (draw.src == KitRect{0, 400, 199, 449}) normal.push_back(draw);
    }
    ASSERT_EQ(practice.size(), 1u);
    ASSERT_EQ(normal.size(), 1u);
    // Off the cursor a label has half the panel's alpha, on it the whole. At 0.5 for both panels
    // this gives 63 for practice and 127 for NORMAL.
    EXPECT_EQ(practice[0].color >> 24, static_cast<uint32_t>(menu * 255.0 / 2));
    EXPECT_EQ(normal[0].color >> 24, static_cast<uint32_t>(list * 255.0));
    // The menu slides out right while the list slides in.
    EXPECT_EQ(practice[0].dst.left, 540 + static_cast<int>(50 * (1.0 - menu)) - 75);
    EXPECT_EQ(normal[0].dst.left, 530 + static_cast<int>(50 * (1.0 - list)) - 75);
}

}  // namespace
