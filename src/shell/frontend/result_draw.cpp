// The result's drawing: the background picture, the tally lines sliding in
// from the right, the grade, the spinning marks, the next stage's weapons,
// the run summary, the save prompt, the name wheel and the line naming the
// replay file, the unlock panel and the title plate, then the fade. Each
// panel is drawn only while its fade is above 0; a fade above 1 counts as
// 1. Only the two mark phases change here.
#include <cmath>
#include <cstdio>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/frontend/result.h"
#include "shell/geometry.h"
#include "shell/records.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/weapons/weapon_tables.h"

// Turns ResultState into one picture without changing it. ResultDraw lays down the background,
// calls the function of each panel whose fade is above 0, and ends with the title plate and the
// screen fade. A panel passes its raw fade through FadeOf, which yields the opacity and the
// distance still to slide, then cuts cells out of the loaded textures with DrawCell. As one panel
// falls while the next rises, two may be drawn in the same frame. The mark phases move on only in
// frames that draw their mark.
ResultDrawPhasesData ResultDrawPhases;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t ORANGE = 0xFFC800;
constexpr uint32_t MARK_TINT = 0xA0C8FF;
// The run summary adds the stage's zero-based index to this to number its rows.
constexpr int32_t GLYPH_DIGIT_1 = 31;
// The last entry DrawGlyph accepts; the wheel's own positions end earlier, at 40.
constexpr int32_t NAME_GLYPH_LAST = 43;

// A fade value as the drawing uses it: a, clamped to 1; its alpha byte
// A = (int)(255 a) and the slide share t = 1 - a.
struct Fade {
    double a;
    int32_t alpha;
    double t;
};

Fade FadeOf(float value)
{
    // Only the upper end is clamped, as callers come here with a fade above 0. A value of 0.5
    // gives alpha 127 and a slide share of 0.5.
    const double a = value > 1.0f ? 1.0 : static_cast<double>(value);
    return Fade{a, static_cast<int32_t>(255 * a), 1 - a};
}

uint32_t Colour(int32_t alpha, uint32_t rgb)
{
    // Without the clamp an alpha outside 0..255 would spill out of its byte. The top byte of `rgb`
    // has to be 0, as the two are joined with a plain OR.
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    return static_cast<uint32_t>(alpha) << 24 | rgb;
}

void DrawCell(KitTexture texture, const KitRect& dst, const KitRect& src, uint32_t colour)
{
    Draw(texture, dst, 0, src, colour, KIT_BLEND_ALPHA);
}

// "ranking_font": glyph n of the 12-column grid of 20 x 25 cells.
KitRect GlyphCell(int32_t n)
{
    // Right and bottom are the cell's last pixels, hence 19 and 24. Glyph 40 is column 4 of row 3:
    // {80, 75, 99, 99}.
    return {(n % 12) * 20, (n / 12) * 25, (n % 12) * 20 + 19, (n / 12) * 25 + 24};
}

void DrawGlyph(uint32_t entry, const KitRect& dst, uint32_t colour)
{
    // Being unsigned, a negative entry would arrive as a huge value and be dropped here too.
    if (entry > NAME_GLYPH_LAST) return;
    DrawCell(ResultState.rankingFontTexture, dst, GlyphCell(static_cast<int32_t>(entry)), colour);
}

void DrawWeaponName(int32_t weaponIndex, const KitRect& dst, uint32_t colour)
{
    if (weaponIndex < 0 || weaponIndex >= WEAPON_INDEX_COUNT) return;
    // One name to a row, 150 x 25, in the order of the weapon indices.
    DrawCell(ResultState.weaponFontTexture, dst, {0, 25 * weaponIndex, 149, 25 * weaponIndex + 24}, colour);
}

// "record_font": the labels of the tally lines, k = 0 score .. 5 grade.
KitRect LabelCell(int32_t k)
{
    return {0, 25 * k, 159, 25 * k + 24};
}

const KitRect UNIT_LABEL = {0, 175, 69, 199};
const KitRect STAGE_LABEL = {320, 0, 389, 25};

// A seven-digit figure from the millions (k = 7) to the units, each digit
// 20 x 25 and 18 px after the one before; places beyond the figure's
// digits show 0 at half the alpha. A digit that is not 0..9 (a negative
// figure) is not drawn.
void DrawFigure(int32_t value, int32_t left, int32_t top, int32_t bottom, int32_t alpha, uint32_t rgb)
{
    const int32_t digits = CountDecimalDigits(value);
    for (int32_t k = 7; k >= 1; --k) {
        const int32_t x = left + 18 * (7 - k);
        // 12345 has five digits, so places 7 and 6 are dim zeros and 1 2 3 4 5 follow at full
        // alpha. A figure with more than seven digits loses its upper places.
        const bool leading = k > digits;
        const int32_t d = leading ? 0 : GetDecimalDigit(value, k);
        if (d < 0 || d > 9) continue;
        DrawCell(ResultState.rankingFontTexture, {x, top, x + 20, bottom}, {20 * d, 150, 20 * d + 19, 174},
                 Colour(leading ? alpha / 2 : alpha, rgb));
    }
}

// A mark zooms in from double size while it turns once, then pulses by a
// fifth.
void DrawMark(float& phase, const Fade& fade, const KitRect& src, int32_t cx, int32_t cy)
{
    // At 0.05 a drawn frame, one pulse takes about 126 frames; the wrap below keeps the phase
    // within one turn.
    phase = static_cast<float>(phase + 0.05f);
    if (phase > 6.2831855f) phase = static_cast<float>(phase - 6.2831855f);
    // With the fade just begun t is near 1 and the mark about double size. Once t is 0 only the
    // sine is left, and the half width swings between 60 and 90 around 75.
    const double z = std::sin(phase) * 0.2f + fade.t;
    const int32_t w = 75 - static_cast<int32_t>(-75 * z);
    const int32_t h = 13 - static_cast<int32_t>(-13 * z);
    // t falls from 1 to 0, so the mark starts a full turn away and comes to rest upright.
    DrawRotate(ResultState.recordFontTexture, {cx - w, cy - h, cx + w, cy + h}, 0, src,
               RadianToAngle(fade.t * TWO_PI_F), Colour(fade.alpha, MARK_TINT), KIT_BLEND_ALPHA);
}

// ---- The panels -------------------------------------------------------------------

void DrawTallyLines()
{
    const ResultStateData& result = ResultState;
    // Index i picks the height, the figure, the label and the fade of one line, so these arrays
    // keep the order of lineAlpha. The gap before the last entry sets the total apart.
    const int32_t tops[5] = {100, 140, 180, 220, 300};
    const int32_t values[5] = {result.stageScore, result.lifeBonus, result.timeBonus, result.maxCombo,
                               result.stageTotal};
    for (int32_t i = 0; i < 5; ++i) {
        // Lines whose fade is still waiting below 0 are skipped, which brings them in one by one.
        if (!(result.lineAlpha[i] > 0)) continue;
        const Fade fade = FadeOf(result.lineAlpha[i]);
        // Pixels still to go, to the right of the resting place: a fade of 0.25 leaves 75.
        const int32_t s = static_cast<int32_t>(100 * fade.t);
        const int32_t y = tops[i];
        const uint32_t white = Colour(fade.alpha, WHITE);
        DrawCell(result.recordFontTexture, {40 + s, y, 200 + s, y + 25}, LabelCell(i), white);
        DrawFigure(values[i], 204 + s, y, y + 25, fade.alpha, WHITE);
        DrawCell(result.rankingFontTexture, {330 + s, y + 5, 390 + s, y + 25}, UNIT_LABEL, white);
    }
}

void DrawGradeLine()
{
    const ResultStateData& result = ResultState;
    const Fade fade = FadeOf(result.lineAlpha[5]);
    const int32_t s = static_cast<int32_t>(100 * fade.t);
    const uint32_t white = Colour(fade.alpha, WHITE);
    DrawCell(result.recordFontTexture, {200 + s, 348, 360 + s, 373}, LabelCell(5), white);
    // Worked out anew in each frame instead of read from the replay buffer, so it also serves
    // replays, which ResultInit does not record. It relies on the stage index, clock, kills and
    // hit points staying put until the release.
    const int32_t g = ComputeStageGrade();
    DrawCell(result.rankingFontTexture, {330 + s, 340, 370 + s, 380}, {40 * g, 200, 40 * g + 39, 239}, white);
}

void DrawNextWeapons()
{
    // Shares the fade of the first tally line, so the weapons appear and go with it.
    const Fade fade = FadeOf(ResultState.lineAlpha[0]);
    const uint32_t white = Colour(fade.alpha, WHITE);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t x = 410 + 100 * side;
        // Taken from SystemRecord, which ResultRelease copies to the player for the next stage,
        // not from the weapons used in this one.
        const int32_t weapon = side == 0 ? SystemRecord.weaponA : SystemRecord.weaponB;
        DrawWeaponName(GetWeaponIndex(weapon), {x, 448, x + 100, 473}, white);
        DrawCell(ResultState.lobbyTexture, {x + 20, 430, x + 80, 450}, {350, 25 * side, 429, 25 * side + 24}, white);
    }
}

void DrawRunSummary()
{
    const ResultStateData& result = ResultState;
    const Fade fade = FadeOf(result.summaryAlpha);
    const int32_t s = static_cast<int32_t>(100 * fade.t);
    const uint32_t white = Colour(fade.alpha, WHITE);
    for (int32_t j = 0; j < STAGE_COUNT; ++j) {
        const int32_t y = 80 + 40 * j;
        // Lower rows start farther out, 100 px for the first stage and 220 for the seventh, yet
        // all arrive together, which gives a slanted entry.
        const int32_t x = 110 + static_cast<int32_t>((100 + 20 * j) * fade.t);
        DrawCell(result.recordFontTexture, {x, y, x + 70, y + 25}, STAGE_LABEL, white);
        DrawGlyph(static_cast<uint32_t>(GLYPH_DIGIT_1 + j), {x + 70, y, x + 90, y + 25}, white);
        DrawFigure(ReplayBuffer.score[j], 204 + s, y, y + 25, fade.alpha, WHITE);
        DrawCell(result.rankingFontTexture, {330 + s, y + 5, 390 + s, y + 25}, UNIT_LABEL, white);
    }
    const uint32_t orange = Colour(fade.alpha, ORANGE);
    const int32_t x = 40 + static_cast<int32_t>(240 * fade.t);
    DrawCell(result.recordFontTexture, {x, 370, x + 160, 395}, LabelCell(4), orange);
    DrawFigure(result.runTotal, 204 + s, 370, 395, fade.alpha, ORANGE);
    DrawCell(result.rankingFontTexture, {330 + s, 375, 390 + s, 395}, UNIT_LABEL, orange);
}

void DrawSavePrompt()
{
    const ResultStateData& result = ResultState;
    const uint32_t white = Colour(FadeOf(result.promptAlpha).alpha, WHITE);
    DrawCell(result.recordFontTexture, {110, 188, 530, 213}, {0, 200, 419, 224}, white);
    // While the panel fades out the cursor already means a wheel position or a notice, so the
    // answer is drawn only in the prompt's own state.
    if (result.state == RESULT_SAVE_PROMPT) {
        const KitRect answer = result.cursor == 0 ? KitRect{160, 0, 319, 24} : KitRect{160, 25, 319, 49};
        DrawCell(result.recordFontTexture, {240, 228, 400, 253}, answer, white);
    }
}

void DrawReplayFileLine()
{
    const ResultStateData& result = ResultState;
    if (!Begin(result.font14)) return;
    char line[128];
    const int32_t n = result.replayNumber;
    // Pads the number to three places: 7 becomes 007 and 42 becomes 042.
    if (n < 10) {
        snprintf(line, sizeof line, "「nkrpl00%d.rpl」に保存されます", n);
    } else if (n < 100) {
        snprintf(line, sizeof line, "「nkrpl0%d.rpl」に保存されます", n);
    } else {
        snprintf(line, sizeof line, "「nkrpl%d.rpl」に保存されます", n);
    }
    SetTarget(result.font14, KIT_FONT_TARGET_SCREEN, KitTexture{});
    DrawText(result.font14, 360, 440, 0xFFFFFFFF, line);
    End(result.font14);
}

// The wheel of 41 glyphs shrinks to its size as it fades in; its front (the
// bottom) is opaque, its back fades out.
void DrawNameWheel()
{
    const ResultStateData& result = ResultState;
    const Fade fade = FadeOf(result.wheelAlpha);
    // The radii start near double, 400 by 280, and settle at 200 by 140.
    const double rx = 200 * (2 - fade.a);
    const double ry = 140 * (2 - fade.a);
    for (int32_t i = 0; i < NAME_WHEEL_POSITIONS; ++i) {
        // The quarter turn puts the glyph whose own angle equals wheelAngle at the bottom, at
        // (320, 340) when settled. The next glyph lies about 30 px to its right.
        const double theta = i * static_cast<double>(NAME_WHEEL_STEP) + 1.5707964f - result.wheelAngle;
        const int32_t x = 320 - static_cast<int32_t>(std::cos(theta) * rx);
        const int32_t y = 200 + static_cast<int32_t>(std::sin(theta) * ry);
        // Opacity follows the height on the ellipse: 255 at the bottom, 127 at the sides, 0 at the
        // top, all scaled by the panel's fade.
        const int32_t alpha = static_cast<int32_t>((std::sin(theta) + 1) * 0.5 * 255 * fade.a);
        // The cursor jumps at once while the wheel turns after it, so the large orange glyph is
        // seen travelling to the front.
        if (i == result.cursor) {
            DrawCell(result.rankingFontTexture, {x - 15, y - 18, x + 15, y + 18}, GlyphCell(i), Colour(alpha, ORANGE));
        } else {
            DrawCell(result.rankingFontTexture, {x - 10, y - 12, x + 10, y + 12}, GlyphCell(i), Colour(alpha, WHITE));
        }
    }
    for (int32_t k = 0; k < NAME_LENGTH; ++k) {
        // Orange marks the place the next glyph will take; a full name has none. Places not yet
        // filled hold 0 and are drawn as glyph 0.
        const uint32_t rgb = k == result.nameLength ? ORANGE : WHITE;
        DrawGlyph(result.name[k], {192 + 30 * k, 220, 224 + 30 * k, 260}, Colour(fade.alpha, rgb));
    }
    DrawCell(result.recordFontTexture, {110, 128, 530, 153}, {0, 225, 419, 249}, Colour(fade.alpha, WHITE));
    if (result.state == RESULT_REPLAY_NAME) DrawReplayFileLine();
}

void DrawUnlockPanel()
{
    const ResultStateData& result = ResultState;
    const Fade fade = FadeOf(result.unlockAlpha);
    const int32_t s = static_cast<int32_t>(100 * fade.t);
    const uint32_t white = Colour(fade.alpha, WHITE);
    // Slides in from the left, against the direction of the other panels.
    DrawCell(result.picture, {60 - s, 140, 260 - s, 340}, {0, 0, 255, 255}, white);
    DrawCell(result.weaponFontTexture, {295, 185, 545, 215}, {0, 460, 249, 489}, white);
    const int32_t shown = result.cursor;
    // Guards the list lookup. The picture above was loaded by ShowUnlockNotice for the same index,
    // so the two change together.
    if (shown >= 0 && shown < static_cast<int32_t>(result.unlockNotices.size())) {
        DrawWeaponName(result.unlockNotices[static_cast<size_t>(shown)], {345, 235, 495, 265}, white);
    }
}

}  // namespace

void ResultDraw()
{
    const ResultStateData& result = ResultState;
    if (!BeginScene()) {
        // If the scene cannot be opened, nothing is drawn but the frame is still presented.
        Present();
        return;
    }
    ClearTarget(0);
    ClearDepth(1.0f);
    Blit(result.background, 0, 0, 0, 0, 640, 480);

    DrawTallyLines();
    if (result.lineAlpha[5] > 0) DrawGradeLine();
    // The seventh fade rises in every tally, so the flag is what limits the mark to a new stage
    // best.
    if (result.lineAlpha[6] > 0 && result.newStageBest) {
        DrawMark(ResultDrawPhases.recordMarkPhase, FadeOf(result.lineAlpha[6]), {160, 50, 309, 74}, 450, 360);
    }
    if (GameMode == MODE_ARCADE && result.lineAlpha[0] > 0) DrawNextWeapons();
    if (result.summaryAlpha > 0) DrawRunSummary();
    if (result.rankMarkAlpha > 0 && result.ranked) {
        DrawMark(ResultDrawPhases.rankMarkPhase, FadeOf(result.rankMarkAlpha), {160, 75, 309, 99}, 450, 385);
    }
    if (result.promptAlpha > 0) DrawSavePrompt();
    if (result.wheelAlpha > 0) DrawNameWheel();
    if (result.unlockAlpha > 0) DrawUnlockPanel();
    DrawCell(result.lobbyTexture, {20, 5, 220, 55}, {0, 250, 200, 299}, 0xFFFFFFFF);

    // Drawn after everything else so that the wipe covers the title plate too.
    DrawFade();
    EndScene();
    Present();
}
