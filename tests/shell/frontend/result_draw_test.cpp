/*
 * Draws single frames of the result screen into a log and checks where each picture lands, which
 * part of its sheet it takes and in what colour. A test builds a ResultDrawing, which resets the
 * shared globals, enters the scene and hides the lines; it then sets the ResultState fields it is
 * about, calls Draw() and filters the returned records. The fields have to be set after the object
 * is built, since building it would undo them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "shell/frontend/result.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "support/kit_print.h"

namespace {

// Named compares these with the logged name as a whole string, so a change to either part makes
// the filter come back empty.
constexpr const char* kRankingFont = "gf\\system.dat|ranking_font";
constexpr const char* kRecordFont = "gf\\system.dat|record_font";
constexpr const char* kWeaponFont = "gf\\system.dat|weapon_font";

// A result with every picture loaded and every panel faded out, so that a
// test turns on the panel it looks at.
class ResultDrawing {
public:
    // Practice is the default because the names of the next weapons appear in arcade alone and
    // would add draws that other tests do not expect.
    explicit ResultDrawing(int32_t mode = MODE_PRACTICE) : kit_(true)
    {
        // The order matters: the reset would wipe the outcome, EnterResult tallies from it, and
        // the alphas are zeroed last so that nothing set on entry still shows.
        ResetFrontEndGlobals();
        SetOutcome({mode, 0, 1000, 1000, 12000, 0, 0, 1234});
        EnterResult(kit_);
        for (float& line : ResultState.lineAlpha) line = 0;
    }

    std::vector<KitDrawRecord> Draw()
    {
        // Dropping the earlier log lets a test change the state and draw again without counting
        // the first frame's pictures.
        kit_.Kit().Video().ClearLog();
        ResultDraw();
        return kit_.Kit().Draws();
    }

private:
    FrontEndKit kit_;
};

// Keeps the log's order, which the callers rely on when they index the result, and leaves out
// texts and other operations.
std::vector<KitDrawRecord> Named(const std::vector<KitDrawRecord>& draws, const std::string& name)
{
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& draw : draws) {
        if (draw.op == KitDrawOp::Draw && draw.name == name) out.push_back(draw);
    }
    return out;
}

TEST(ResultDraw, AGradeLineHalfFadedInSitsFiftyPixelsRight)
{
    ResultDrawing result;
    // Half an alpha is 127 of 255, hence the 0x7F in the colour's top byte below.
    ResultState.lineAlpha[5] = 0.5f;
    std::vector<KitDrawRecord> draws = result.Draw();
    std::vector<KitDrawRecord> labels = Named(draws, kRecordFont);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].dst, (KitRect{250, 348, 410, 373}));
    EXPECT_EQ(labels[0].src, (KitRect{0, 125, 159, 149}));
    EXPECT_EQ(labels[0].color, 0x7FFFFFFFu);
    std::vector<KitDrawRecord> grade = Named(draws, kRankingFont);
    ASSERT_EQ(grade.size(), 1u);
    EXPECT_EQ(grade[0].dst, (KitRect{380, 340, 420, 380}));
    const int32_t g = ComputeStageGrade();
    // Grades lie side by side in cells 40 wide, so grade 2 is read from x 80 to 119.
    EXPECT_EQ(grade[0].src, (KitRect{40 * g, 200, 40 * g + 39, 239}));
}

TEST(ResultDraw, FiguresShowSevenPlacesWithDimLeadingZeros)
{
    ResultDrawing result;
    ResultState.lineAlpha[0] = 1.5f;  // above 1 counts as 1
    std::vector<KitDrawRecord> font = Named(result.Draw(), kRankingFont);
    // The outcome's score of 1234 padded to seven places; the first three zeros are the dim ones.
    const int digits[7] = {0, 0, 0, 1, 2, 3, 4};
    std::vector<KitDrawRecord> places;
    for (const KitDrawRecord& draw : font) {
        // Picking by the row at y 100 keeps other draws from the same sheet out of the count.
        if (draw.dst.top == 100) places.push_back(draw);
    }
    ASSERT_EQ(places.size(), 7u);
    for (int m = 0; m < 7; ++m) {
        // Places are 20 wide but 18 apart, so neighbours overlap by 2. Place 3 shows the 1: drawn
        // at x 258, read from x 20 to 39.
        EXPECT_EQ(places[m].dst, (KitRect{204 + 18 * m, 100, 224 + 18 * m, 125})) << m;
        EXPECT_EQ(places[m].src, (KitRect{20 * digits[m], 150, 20 * digits[m] + 19, 174})) << m;
        EXPECT_EQ(places[m].color, m < 3 ? 0x7FFFFFFFu : 0xFFFFFFFFu) << m;
    }
}

TEST(ResultDraw, TheCursorOnEndIsTheLargeOrangeGlyphAtTheBottom)
{
    ResultDrawing result;
    ResultState.state = RESULT_RANKING_NAME;
    ResultState.wheelAlpha = 1;
    ResultState.cursor = NAME_WHEEL_END;
    ResultState.wheelAngle = NAME_WHEEL_END_ANGLE;
    std::vector<KitDrawRecord> font = Named(result.Draw(), kRankingFont);
    std::vector<KitDrawRecord> orange;
    for (const KitDrawRecord& draw : font) {
        // The mask ignores alpha. The height is needed too, because the first entry of the name
        // line has the same orange.
        if ((draw.color & 0xFFFFFF) == 0xFFC800 && draw.dst.bottom - draw.dst.top == 36) orange.push_back(draw);
    }
    ASSERT_EQ(orange.size(), 1u);
    EXPECT_EQ(orange[0].src, (KitRect{80, 75, 99, 99}));
    // At the front: x 320, y 200 + 140 (the sine falls a hair short of 1).
    EXPECT_EQ(orange[0].dst.left, 305);
    EXPECT_EQ(orange[0].dst.right, 335);
    EXPECT_NEAR((orange[0].dst.top + orange[0].dst.bottom) / 2, 340, 1);
    EXPECT_GE(orange[0].color >> 24, 254u);
    // The cursor is at the lowest point of the wheel, so no other glyph may reach further down.
    for (const KitDrawRecord& draw : font) EXPECT_LE(draw.dst.bottom, orange[0].dst.bottom);
    // 41 wheel glyphs, the eight name entries (the first in orange).
    EXPECT_EQ(font.size(), 41u + 8u);
}

TEST(ResultDraw, TheSummaryRowsComeInStaggered)
{
    ResultDrawing result;
    ResultState.state = RESULT_RANKING;
    // Rows rest at x 110. At half alpha the first is still 50 to the right and the seventh 110,
    // which is 10 more for each row between them if the steps are even.
    ResultState.summaryAlpha = 0.5f;
    std::vector<KitDrawRecord> labels;
    for (const KitDrawRecord& draw : Named(result.Draw(), kRecordFont)) {
        if (draw.src == KitRect{320, 0, 389, 25}) labels.push_back(draw);
    }
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[0].dst.left, 110 + 50);
    EXPECT_EQ(labels[6].dst.left, 110 + 110);
    EXPECT_EQ(labels[0].dst.top, 80);
    EXPECT_EQ(labels[6].dst.top, 320);
}

TEST(ResultDraw, MarksTruncateTheirSizeTowardZero)
{
    // z = sin(phase) * 0.2 + t with t = 0: half sizes 75 - (int)(-75 z) and
    // 13 - (int)(-13 z).
    struct Case {
        double sine;
        KitRect dst;
    };
    const Case cases[] = {
        {0.5, {450 - 82, 360 - 14, 450 + 82, 360 + 14}},   // -7.5 and -1.3 to -7 and -1
        {-0.5, {450 - 68, 360 - 12, 450 + 68, 360 + 12}},  // 7.5 and 1.3 to 7 and 1
    };
    for (const Case& c : cases) {
        ResultDrawing result;
        ResultState.lineAlpha[6] = 1;
        ResultState.newStageBest = 1;
        // The phase starts 0.05 short because the draw adds that step before taking the sine: for
        // 0.5 it is 0.5236 - 0.05 = 0.4736. The full turn added for a negative sine keeps the
        // phase positive without changing the sine.
        ResultDrawPhases.recordMarkPhase = static_cast<float>(std::asin(c.sine) - 0.05 + (c.sine < 0 ? 6.2831853 : 0));
        std::vector<KitDrawRecord> marks;
        for (const KitDrawRecord& draw : Named(result.Draw(), kRecordFont)) {
            if (draw.src == KitRect{160, 50, 309, 74}) marks.push_back(draw);
        }
        ASSERT_EQ(marks.size(), 1u) << c.sine;
        EXPECT_EQ(marks[0].dst, c.dst) << c.sine;
        EXPECT_EQ(marks[0].color, 0xFFA0C8FFu);
        // Without a new stage best, no mark.
        ResultState.newStageBest = 0;
        // The loop below appends, so the mark found by the first draw has to go or the check would
        // fail.
        marks.clear();
        for (const KitDrawRecord& draw : Named(result.Draw(), kRecordFont)) {
            if (draw.src == KitRect{160, 50, 309, 74}) marks.push_back(draw);
        }
        EXPECT_TRUE(marks.empty());
    }
}

TEST(ResultDraw, TheReplayFileLine)
{
    struct Case {
        int32_t state;
        int32_t number;
        const char* text;  // none: no line
    };
    const Case cases[] = {
        {RESULT_REPLAY_NAME, 7, "「nkrpl007.rpl」に保存されます"},
        {RESULT_REPLAY_NAME, 42, "「nkrpl042.rpl」に保存されます"},
        {RESULT_REPLAY_NAME, 123, "「nkrpl123.rpl」に保存されます"},
        {RESULT_RANKING_NAME, 7, nullptr},
    };
    for (const Case& c : cases) {
        // A new object for each row resets the globals, so the number and state of the row before
        // do not carry over.
        ResultDrawing result;
        ResultState.state = c.state;
        ResultState.wheelAlpha = 1;
        ResultState.replayNumber = c.number;
        std::vector<KitDrawRecord> texts;
        for (const KitDrawRecord& draw : result.Draw()) {
            if (draw.op == KitDrawOp::Text) texts.push_back(draw);
        }
        // The number is set here as well, so the missing line is due to the state and not to a
        // missing number.
        if (!c.text) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.number;
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].x, 360);
        EXPECT_EQ(texts[0].y, 440);
        EXPECT_FALSE(texts[0].toTexture);
        EXPECT_EQ(texts[0].color, 0xFFFFFFFFu);
    }
}

TEST(ResultDraw, TheNextWeaponsOnlyInArcade)
{
    for (int32_t mode : {MODE_ARCADE, MODE_PRACTICE}) {
        ResultDrawing result(mode);
        ResultState.lineAlpha[0] = 1;
        std::vector<KitDrawRecord> names = Named(result.Draw(), kWeaponFont);
        if (mode != MODE_ARCADE) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0].dst, (KitRect{410, 448, 510, 473}));
        // Names are stacked in rows of 25, so the source top is 25 times the index: 25 for 1, 75
        // for 3.
        EXPECT_EQ(names[0].src, (KitRect{0, 25, 149, 49}));  // index 1
        EXPECT_EQ(names[1].dst, (KitRect{510, 448, 610, 473}));
        EXPECT_EQ(names[1].src, (KitRect{0, 75, 149, 99}));  // index 3
    }
}

}  // namespace
