// The lobby's drawing: the scrolling sky behind everything, then every
// panel whose fade is above 0, so that panels cross-fade while the lobby
// changes state. It changes nothing of the lobby but its own three phases.
//
// Z test and Z write stay on for the 2D draws: every quad has depth 0 but
// the wheel cells (200 - 100 cos), so a wheel cell in front covers those
// behind it whatever the drawing order.
#include <cmath>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/geometry.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "stage/game_state.h"

// Each call of LobbyDraw builds one frame from LobbyState: it sets the render states, renders the
// sky through the 3D camera, lays the 2D panels over it and ends with the screen fade. Each panel
// takes its alpha, and mostly its slide, from its own fade value. Small helpers turn an index into
// a source rectangle, and those fed with stored numbers drop whatever lies outside the table. The
// phases here start at zero and advance per drawn frame, not by the clock; wheelPulse and
// arrowPulse move only while their panel is drawn.
LobbyDrawPhasesData LobbyDrawPhases;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t ORANGE = 0xFFC800;

// Alpha bytes are a float times a factor, truncated.
uint32_t Colour(double alpha, uint32_t rgb)
{
    // The clamp has to come before the shift: an alpha of 300 would otherwise keep only its low
    // eight bits and come out as 44. rgb must leave its top byte clear, because the alpha is
    // simply OR-ed into it.
    int32_t a = static_cast<int32_t>(alpha);
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    return static_cast<uint32_t>(a) << 24 | rgb;
}

// S(f, k): the pixels a panel still has to slide while it fades in.
int32_t Slide(float f, int32_t k)
{
    // Runs from k at f = 0 down to 0 at f = 1, truncated to whole pixels: k = 50 and f = 0.25 give
    // 37.
    return static_cast<int32_t>(k * (1.0 - f));
}

void DrawCell(KitTexture texture, const KitRect& dst, const KitRect& src, uint32_t colour)
{
    Draw(texture, dst, 0, src, colour, KIT_BLEND_ALPHA);
}

void StepPhase(float& phase)
{
    // One step per drawn frame, so a full turn takes about 63 frames. Subtracting the turn instead
    // of setting 0 keeps the remainder, and the sine stays smooth across the wrap.
    phase = static_cast<float>(phase + 0.1f);
    if (phase > TWO_PI_F) phase = static_cast<float>(phase - TWO_PI_F);
}

// ---- Cells of the pictures ----------------------------------------------------

const KitRect BAR = {200, 150, 299, 160};
// Left and right are swapped so that the strip is sampled backwards. It serves the bars that start
// at the left screen edge, while BAR serves those that run to the right edge.
const KitRect BAR_MIRRORED = {299, 150, 200, 160};
const KitRect UNIT_LABEL = {0, 175, 69, 199};
const KitRect UNPLAYED_LABEL = {100, 175, 219, 199};
const KitRect STAGE_CAPTION = {430, 135, 499, 159};
// Digit glyphs follow one another from here, so digit d is glyph 30 + d.
constexpr int32_t GLYPH_DIGIT_0 = 30;
constexpr int32_t GLYPH_SLASH = 28;
constexpr int32_t NAME_GLYPH_LAST = 43;  // the alphabet's last entry
constexpr int32_t WEAPON_NAME_LAST = 15;
constexpr int32_t GRADE_LAST = 5;

// "ranking_font": glyph g of the 12-column grid of 20 x 25 cells.
KitRect GlyphCell(int32_t g)
{
    // Source edges are inclusive, hence the 19 and 24 for a 20 x 25 cell. Digit 3 is glyph 33:
    // column 9, row 2, which gives {180, 50, 199, 74}.
    return {20 * (g % 12), 25 * (g / 12), 20 * (g % 12) + 19, 25 * (g / 12) + 24};
}

KitRect LargeDigitCell(int32_t d)
{
    // A separate row of digits below the glyph grid, used by the score fields; page and stage
    // numbers take theirs from the grid through DrawDigitGlyph.
    return {20 * d, 150, 20 * d + 19, 174};
}

// "lobby": the captions of weapon A, weapon B and the option.
KitRect CaptionCell(int32_t k)
{
    return {350, 25 * k, 429, 25 * k + 24};
}

KitRect DifficultyLabelCell(int32_t d)
{
    return {350, 135 + 25 * d, 429, 159 + 25 * d};
}

// "record_font": the caption strip at the top of a page.
void DrawPageCaption(const KitRect& src, uint32_t colour)
{
    DrawCell(LobbyState.recordFontTexture, {190, 18, 610, 43}, src, colour);
}

// Cells picked by values read from files (names, grades, weapon indices):
// a value outside its table is not drawn.
void DrawNameGlyph(uint32_t entry, const KitRect& dst, uint32_t colour)
{
    // The parameter is unsigned, so one test covers both ends: a negative value turns into a huge
    // one on conversion and is rejected too.
    if (entry > NAME_GLYPH_LAST) return;
    DrawCell(LobbyState.rankingFontTexture, dst, GlyphCell(static_cast<int32_t>(entry)), colour);
}

void DrawGrade(int32_t grade, const KitRect& dst, uint32_t colour)
{
    if (grade < 0 || grade > GRADE_LAST) return;
    DrawCell(LobbyState.rankingFontTexture, dst, {40 * grade, 200, 40 * grade + 39, 239}, colour);
}

void DrawWeaponName(int32_t weaponIndex, const KitRect& dst, uint32_t colour)
{
    // Names exist for indices 0 to 15 only, fewer than the LOBBY_WEAPON_ROWS entries of the
    // picture tables; a higher index leaves the field empty.
    if (weaponIndex < 0 || weaponIndex > WEAPON_NAME_LAST) return;
    DrawCell(LobbyState.weaponFontTexture, dst, {0, 25 * weaponIndex, 149, 25 * weaponIndex + 24}, colour);
}

void DrawDigitGlyph(int32_t digit, const KitRect& dst, uint32_t colour)
{
    if (digit < 0 || digit > 9) return;
    DrawCell(LobbyState.rankingFontTexture, dst, GlyphCell(GLYPH_DIGIT_0 + digit), colour);
}

// A seven-place score field, most significant place first, each place 16
// pixels wide from `left`; places beyond the number's digits show 0 at half
// the alpha. A place whose digit is not 0..9 (a negative score read from a
// file) is not drawn.
void DrawScoreField(int32_t score, int32_t left, int32_t top, int32_t bottom, double alpha, uint32_t rgb)
{
    // k numbers the places from the right, 7 down to 1, as m walks from the left. With a count of
    // 5, places 7 and 6 become faint zeros and places 5 to 1 show the number. Places above the
    // seventh are not shown. The alpha comes in unpacked because the padding needs half of it.
    const int32_t digits = CountDecimalDigits(score);
    for (int32_t m = 0; m < 7; ++m) {
        const int32_t k = 7 - m;
        const KitRect dst = {left + 16 * m, top, left + 16 * m + 16, bottom};
        if (k > digits) {
            DrawCell(LobbyState.rankingFontTexture, dst, LargeDigitCell(0), Colour(alpha / 2, rgb));
            continue;
        }
        const int32_t d = GetDecimalDigit(score, k);
        if (d < 0 || d > 9) continue;
        DrawCell(LobbyState.rankingFontTexture, dst, LargeDigitCell(d), Colour(alpha, rgb));
    }
}

// ---- The frame's steps ----------------------------------------------------------

void DrawSky()
{
    // The view is set afresh each frame, with the orientation cleared first so that nothing left
    // over from an earlier use tilts the sky. The eye sits 800 units from the origin, where the
    // sky model is placed, and looks straight at it.
    KitCamera camera = GameState.camera;
    ResetOrientation(camera);
    const KitVector3 eye = {0, 0, -800};
    const KitVector3 target = {0, 0, 0};
    LookAt(camera, eye, target, nullptr);
    UpdateView(camera);
    Apply(camera);

    float& scroll = LobbyDrawPhases.skyScroll;
    scroll = static_cast<float>(scroll + 0.001f);
    // Wraps after about a thousand frames. Taking off exactly one texture width moves a repeating
    // texture onto itself, so no jump shows.
    if (scroll > 1.0f) scroll = static_cast<float>(scroll - 1.0);
    KitModel sky = LobbyState.skyModel;
    SetTextureScrollU(sky, scroll, -1);
    // Without this reset the three rotations below would add to those of the previous frame. Their
    // order matters as well, since rotations about different axes do not commute.
    ResetTransform(sky);
    SetPosition(sky, 0, 0, 0);
    RotateX(sky, DegreeToAngle(90));
    RotateZ(sky, DegreeToAngle(-30));
    RotateY(sky, DegreeToAngle(180));
    UpdateTransform(sky, 0);
    Render(sky);
    // The 2D quads that follow rely on fog being off; LobbyDraw switches it on again at the start
    // of the next frame.
    SetRenderState(KIT_RS_FOGENABLE, 0);
}

void DrawTitle()
{
    const float t = LobbyState.titleAlpha;
    const KitTexture fade = FadeState.texture;
    DrawCell(fade, {0, 0, 640, 480}, {32, 0, 62, 30}, Colour(t * 80.0, WHITE));
    DrawCell(LobbyState.heroTexture, {150, -70, 850, 630}, {0, 0, 511, 511}, Colour(t * 80.0, BLACK));
    const double a = t * 225.0;
    // The logo is laid down twice, first blended and then added on top to brighten it. At full
    // title alpha the passes use 112 and 75, and the prompt line uses the whole 225.
    DrawCell(LobbyState.titleTexture, {70, 110, 390, 310}, {0, 0, 319, 199}, Colour(a / 2, WHITE));
    Draw(LobbyState.titleTexture, {70, 110, 390, 310}, 0, {0, 0, 319, 199}, Colour(a / 3, WHITE), KIT_BLEND_ADD);
    DrawCell(LobbyState.titleTexture, {220, 365, 620, 395}, {0, 200, 399, 229}, Colour(a, WHITE));
}

void DrawHeader()
{
    const float blend = LobbyState.panelBlend;
    // Only the outgoing header moves, drifting up to 50 pixels right as it fades; the incoming one
    // appears in place. At blend 0.5 the old one is 25 pixels along and both have alpha 127.
    const int32_t p = static_cast<int32_t>(blend * 50.0);
    const int32_t from = LobbyState.panelFrom;
    const int32_t to = LobbyState.panelTo;
    DrawCell(LobbyState.lobbyTexture, {20 + p, 5, 220 + p, 55}, {0, 50 * from, 200, 50 * from + 50},
             Colour((1.0 - blend) * 255.0, WHITE));
    DrawCell(LobbyState.lobbyTexture, {20, 5, 220, 55}, {0, 50 * to, 200, 50 * to + 50}, Colour(blend * 255.0, WHITE));
}

void DrawMenu()
{
    const float f = LobbyState.menuAlpha;
    const double m = f * 255.0;
    const int32_t x = 540 + Slide(f, 50);
    // LobbyState.cursor belongs to whichever state is current. While the menu fades out under
    // another state, the cursor counts something else, so no item may be highlighted from it.
    const bool inMenu = LobbyState.state == LOBBY_MENU;
    for (int32_t i = 0; i < MENU_ITEM_COUNT; ++i) {
        const int32_t y = 122 + 35 * i;
        const bool onCursor = inMenu && i == LobbyState.cursor;
        if (onCursor) DrawCell(LobbyState.lobbyTexture, {400, y, 640, y + 24}, BAR, Colour(m / 2, WHITE));
        DrawCell(LobbyState.lobbyTexture, {x - 75, y - 4, x + 75, y + 21}, {200, 25 * i, 349, 25 * i + 25},
                 Colour(onCursor ? m : m / 2, WHITE));
    }
    // The help line needs the same state test because the cursor also picks its source row, 25
    // pixels per item from 240. Its bar follows the menu's alpha while the text has a fade of its
    // own.
    if (LobbyState.menuHelpAlpha > 0 && inMenu) {
        const int32_t c = LobbyState.cursor;
        DrawCell(LobbyState.lobbyTexture, {300, 390, 640, 404}, BAR, Colour(m / 2, WHITE));
        DrawCell(LobbyState.lobbyTexture, {320, 378, 620, 403}, {200, 240 + 25 * c, 499, 264 + 25 * c},
                 Colour(LobbyState.menuHelpAlpha * 255.0, WHITE));
    }
}

void DrawStageWheel()
{
    const float f = LobbyState.wheelAlpha;
    StepPhase(LobbyDrawPhases.wheelPulse);
    for (int32_t i = 0; i < STAGE_COUNT; ++i) {
        // The angle is 0 for the stage the wheel has turned to, which puts that cell at the front.
        // The last term adds up to half a turn, so the wheel spins into place while it fades in.
        const double theta =
            static_cast<double>(i) * LOBBY_WHEEL_STEP - static_cast<double>(LobbyState.wheelAngle) + (1.0 - f) * PI_F;
        const double c = std::cos(theta);
        // Half the cell's size: 74 at the front, where c is 1, and 42 at the back, shrunk further
        // by the fade. The cell under the cursor swells and shrinks by up to 6 more.
        int32_t h = static_cast<int32_t>(((c + 1) * 16 + 42) * f);
        const bool onCursor = i == LobbyState.cursor;
        if (onCursor) h += static_cast<int32_t>(std::sin(LobbyDrawPhases.wheelPulse) * 6);
        // The cells lie on an ellipse centred on (130, 240). Fully faded in, the front cell is at
        // (270, 240) with depth 100; the next stage, at 0.8976 radians, is at (217, 333) and
        // farther back.
        const int32_t x = 130 + static_cast<int32_t>(140.0 * f * c);
        const int32_t y = 240 + static_cast<int32_t>(120.0 * f * std::sin(theta));
        const KitRect src = {128 * (i % 4), 128 * (i / 4), 128 * (i % 4) + 127, 128 * (i / 4) + 127};
        DrawRotate(LobbyState.stageSelectTexture, {x - h, y - h, x + h, y + h}, static_cast<float>(200 - 100 * c), src,
                   0, onCursor ? 0xFFFFFFFF : 0xFF808080, KIT_BLEND_OPAQUE);
    }
    const uint32_t colour = Colour(f * 255.0, WHITE);
    // The intro picture follows StageIndex, not the cursor, and the range test keeps the array
    // access inside its STAGE_COUNT entries.
    if (StageIndex >= 0 && StageIndex < STAGE_COUNT) {
        DrawCell(LobbyState.introTextures[StageIndex], {352, 112, 608, 368}, {0, 0, 255, 255}, colour);
    }
    DrawPageCaption({0, 250, 419, 274}, colour);
}

void DrawDifficulties()
{
    const float f = LobbyState.difficultyAlpha;
    const double d = f * 255.0;
    const int32_t x = 530 + Slide(f, 50);
    const bool inList = LobbyState.state == LOBBY_DIFFICULTY;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t y = 155 + 60 * i;
        const bool onCursor = inList && i == LobbyState.cursor;
        if (onCursor) DrawCell(LobbyState.lobbyTexture, {350, y, 640, y + 25}, BAR, Colour(d / 2, WHITE));
        DrawCell(LobbyState.lobbyTexture, {x - 75, y - 14, x + 75, y + 24}, {0, 350 + 50 * i, 199, 399 + 50 * i},
                 Colour(onCursor ? d : d / 2, WHITE));
    }
    DrawPageCaption({0, 325, 419, 349}, Colour(d, WHITE));
}

void DrawWeaponPanel()
{
    const float f = LobbyState.weaponAlpha;
    StepPhase(LobbyDrawPhases.arrowPulse);
    // w is the panel's full strength and q about half of it, for the large picture and the backing
    // boxes behind the text.
    const uint32_t w = Colour(f * 255.0, WHITE);
    const uint32_t q = Colour(f * 128.0, WHITE);
    const int32_t s = Slide(f, 50);
    DrawCell(LobbyState.heroTexture, {-56 - s, -16, 456 - s, 496}, {0, 0, 511, 511}, q);
    DrawCell(LobbyState.weaponPicture, {350, 80, 550, 280}, {0, 0, 255, 255}, w);
    DrawCell(LobbyState.lobbyTexture, {300, 280, 600, 400}, {350, 75, 509, 134}, q);
    // A black copy one pixel down and right forms the shadow of the description. It has to be
    // drawn before the white copy, or it would cover the text.
    DrawCell(LobbyState.descriptionTexture, {322, 292, 578, 548}, {0, 0, 255, 255}, Colour(f * 255.0, BLACK));
    DrawCell(LobbyState.descriptionTexture, {321, 291, 577, 547}, {0, 0, 255, 255}, w);

    const int32_t k = Slide(f, 80);
    for (int32_t r = 0; r < 3; ++r) {
        const int32_t y = 173 + 80 * r;
        // The middle row slides in from the right and the outer two from the left: at f = 0 their
        // centres are 230 and 70, and at f = 1 all three meet at 150.
        const int32_t x = r == 1 ? 150 + k : 150 - k;
        DrawCell(LobbyState.lobbyTexture, {x - 100, y - 43, x + 100, y + 17}, {350, 75, 509, 134}, q);
        const KitRect name = {x - 75, y - 25, x + 75, y};
        if (r == 2) {
            const int32_t o = SystemRecord.option;
            if (o >= 0 && o < OPTION_COUNT) {
                DrawCell(LobbyState.weaponFontTexture, name, {300, 25 * o, 449, 25 * o + 24}, w);
            }
        } else {
            // The weapons in SystemRecord go through GetWeaponIndex first, whereas replay headers
            // and stage records hand their stored numbers straight to DrawWeaponName.
            DrawWeaponName(GetWeaponIndex(r == 0 ? SystemRecord.weaponA : SystemRecord.weaponB), name, w);
        }
        DrawCell(LobbyState.lobbyTexture, {x - 80, y - 49, x, y - 24}, CaptionCell(r), w);
        if (r == LobbyState.cursor) {
            // One phase drives both the size and the distance of the arrows, so they grow as they
            // move apart: half-size 12 to 18, offset -5 to 5.
            const int32_t g = 15 + static_cast<int32_t>(3 * std::sin(LobbyDrawPhases.arrowPulse));
            const int32_t j = static_cast<int32_t>(5 * std::sin(LobbyDrawPhases.arrowPulse));
            const int32_t lx = x - 80 - j;
            const int32_t rx = x + 80 + j;
            const int32_t cy = y - 13;
            DrawCell(LobbyState.lobbyTexture, {lx - g, cy - g, lx + g, cy + g}, {430, 0, 459, 29}, w);
            DrawCell(LobbyState.lobbyTexture, {rx - g, cy - g, rx + g, cy + g}, {460, 0, 489, 29}, w);
        }
    }
    DrawPageCaption({0, 350, 419, 374}, w);
}

void DrawReplayDetail(const ReplayHeader& header)
{
    const float g = LobbyState.replayDetailAlpha;
    double h = g * 255.0;
    // In the list state the detail is only a preview at half strength. Once the stage choice is
    // active it gets full strength, and DrawReplays dims the list instead.
    if (LobbyState.state == LOBBY_REPLAYS) h /= 2;
    const int32_t s = Slide(g, 40);
    if (header.difficulty >= 0 && header.difficulty <= 2) {
        DrawCell(LobbyState.lobbyTexture, {260 + s, 78, 340 + s, 103}, DifficultyLabelCell(header.difficulty),
                 Colour(h, WHITE));
    }
    for (int32_t i = 0; i < STAGE_COUNT; ++i) {
        const int32_t y = 130 + 40 * i;
        const bool onCursor = LobbyState.state == LOBBY_REPLAY_STAGE && i == LobbyState.cursor;
        const uint32_t rgb = onCursor ? ORANGE : WHITE;
        const uint32_t colour = Colour(h, rgb);
        if (onCursor) DrawCell(LobbyState.lobbyTexture, {200, y - 15, 640, y + 10}, BAR, Colour(h / 2, rgb));
        DrawCell(LobbyState.lobbyTexture, {270 + s, y - 20, 330 + s, y}, STAGE_CAPTION, colour);
        DrawDigitGlyph(i + 1, {332 + s, y - 20, 346 + s, y}, colour);
        // For an unplayed stage the label replaces the whole block, and the score, grade and
        // weapons stored for it are not read.
        if (header.played[i]) {
            DrawScoreField(header.score[i], 360 + s, y - 20, y, h, rgb);
            DrawCell(LobbyState.rankingFontTexture, {470 + s, y - 20, 520 + s, y}, UNIT_LABEL, colour);
            DrawGrade(header.grade[i], {528 + s, y - 22, 552 + s, y + 2}, colour);
            for (int32_t w = 0; w < 2; ++w) {
                const int32_t u = 360 + 120 * w + s;
                DrawCell(LobbyState.lobbyTexture, {u - 20, y + 4, u + 20, y + 17}, CaptionCell(w), colour);
                const int32_t weapon = w == 0 ? header.weapons[i].weaponA : header.weapons[i].weaponB;
                DrawWeaponName(weapon, {u + 25, y + 4, u + 95, y + 17}, colour);
            }
        } else {
            DrawCell(LobbyState.rankingFontTexture, {400 + s, y - 16, 500 + s, y + 4}, UNPLAYED_LABEL, colour);
        }
    }
}

void DrawReplays()
{
    const float f = LobbyState.replayAlpha;
    const int32_t n = static_cast<int32_t>(LobbyState.replayHeaders.size());
    double r = f * 255.0;
    if (n > 0) {
        DrawPageCaption({0, 275, 419, 299}, Colour(r, WHITE));
        // The halving comes after the page caption, which therefore keeps full strength during the
        // stage choice; the page numbers and rows below are dimmed. An empty list is not dimmed,
        // so its message stays bright.
        if (LobbyState.state == LOBBY_REPLAY_STAGE) r /= 2;
    }

    const int32_t shownPage = LobbyState.page + 1;
    // Rounds up: 20 replays make 2 pages and 21 make 3. An empty list still counts as one page.
    const int32_t pages = n == 0 ? 1 : (n - 1) / LOBBY_REPLAY_ROWS + 1;
    const KitTexture font = LobbyState.rankingFontTexture;
    DrawDigitGlyph(shownPage / 10 % 10, {24, 73, 36, 88}, Colour(r, ORANGE));
    DrawDigitGlyph(shownPage % 10, {36, 73, 48, 88}, Colour(r, ORANGE));
    DrawCell(font, {48, 73, 60, 88}, GlyphCell(GLYPH_SLASH), Colour(r, WHITE));
    DrawDigitGlyph(pages / 10 % 10, {60, 73, 72, 88}, Colour(r, WHITE));
    DrawDigitGlyph(pages % 10, {72, 73, 84, 88}, Colour(r, WHITE));

    for (int32_t j = 0; j < LOBBY_REPLAY_ROWS && LobbyState.page * LOBBY_REPLAY_ROWS + j < n; ++j) {
        const int32_t index = LobbyState.page * LOBBY_REPLAY_ROWS + j;
        // A negative index would pass the loop's upper test and turn into a huge one in the cast
        // below.
        if (index < 0) continue;
        const int32_t y = 95 + 30 * j;
        // The comparison uses selectedReplay rather than the cursor, so the row stays marked while
        // the cursor moves among the replay's stages.
        const bool selected = index == LobbyState.selectedReplay;
        if (selected) DrawCell(LobbyState.lobbyTexture, {0, y, 260, y + 21}, BAR_MIRRORED, Colour(r / 2, WHITE));
        const ReplayHeader& header = LobbyState.replayHeaders[static_cast<size_t>(index)];
        for (int32_t k = 0; k < REPLAY_NAME_LENGTH; ++k) {
            DrawNameGlyph(header.name[k], {30 + 20 * k, y - 7, 50 + 20 * k, y + 18},
                          Colour(r, selected ? ORANGE : WHITE));
        }
    }

    const int32_t chosen = LobbyState.selectedReplay;
    // The selection is checked against the current list before it is used as an index, as an
    // out-of-range value would read past the vector.
    if (n > 0 && LobbyState.replayDetailAlpha > 0 && chosen >= 0 && chosen < n) {
        DrawReplayDetail(LobbyState.replayHeaders[static_cast<size_t>(chosen)]);
    }
    if (n == 0) DrawCell(LobbyState.recordFontTexture, {110, 228, 530, 253}, {0, 300, 419, 324}, Colour(r, WHITE));
}

void DrawRankingOf(int32_t d, double alpha, bool bright)
{
    const float f = LobbyState.rankingAlpha;
    // The three blocks form a staircase, each 100 pixels right of and 80 below the one before, and
    // the heading slides in from 100 pixels to the left.
    const int32_t x = 100 * d + 180 - static_cast<int32_t>(100 * (1.0 - f));
    if (bright) {
        DrawCell(LobbyState.lobbyTexture, {0, 70 + 80 * d, x + 200, 91 + 80 * d}, BAR_MIRRORED,
                 Colour(alpha / 2, WHITE));
    }
    DrawCell(LobbyState.lobbyTexture, {x - 40, 63 + 80 * d, x + 40, 88 + 80 * d}, DifficultyLabelCell(d),
             Colour(alpha, WHITE));
    for (int32_t k = 0; k < RANKING_SHOWN_ROWS; ++k) {
        const int32_t y = 88 + 80 * d + 26 * k;
        // Even rows come from the left and odd ones from the right, each starting 20 pixels
        // farther out than the row before: 100, 120, 140. All of them reach their place at f = 1.
        const int32_t shift = static_cast<int32_t>((1.0 - f) * (100 + 20 * k));
        const int32_t xk = 100 * d + 40 + (k % 2 == 0 ? -shift : shift);
        // Row 2 of difficulty 1 is coded as 12. The value 9 can mean no highlight only as long as
        // fewer than ten rows are shown, since row 9 of difficulty 0 would have the same code.
        const uint32_t rgb = LobbyState.rankingHighlight == 10 * d + k ? ORANGE : WHITE;
        const uint32_t colour = Colour(alpha, rgb);
        const RankingRow& row = RecordImage.ranking[d][k];
        DrawCell(LobbyState.recordFontTexture, {xk - 25, y, xk + 25, y + 25}, {420, 200 + 25 * k, 469, 224 + 25 * k},
                 colour);
        for (int32_t n = 0; n < NAME_LENGTH; ++n) {
            DrawNameGlyph(row.name[n], {xk + 40 + 20 * n, y, xk + 60 + 20 * n, y + 25}, colour);
        }
        DrawScoreField(row.score, xk + 210, y + 2, y + 22, alpha, rgb);
        DrawCell(LobbyState.rankingFontTexture, {xk + 320, y + 2, xk + 370, y + 22}, UNIT_LABEL, colour);
    }
}

// The difficulty under the cursor bright, the other two faint beneath it.
void DrawRankings()
{
    const float f = LobbyState.rankingAlpha;
    for (int32_t d = 0; d < DIFFICULTY_COUNT; ++d) {
        if (d != LobbyState.cursor) DrawRankingOf(d, f * 30.0, false);
    }
    // The second pass draws the chosen difficulty last because the blocks overlap at equal depth,
    // where the drawing order decides what ends up on top.
    for (int32_t d = 0; d < DIFFICULTY_COUNT; ++d) {
        if (d == LobbyState.cursor) DrawRankingOf(d, f * 255.0, true);
    }
    DrawCell(LobbyState.recordFontTexture, {190, 18, 650, 43}, {0, 375, 459, 399}, Colour(f * 255.0, WHITE));
}

void DrawStageRecords()
{
    const float f = LobbyState.bestAlpha;
    for (int32_t d = 0; d < DIFFICULTY_COUNT; ++d) {
        const bool onCursor = d == LobbyState.cursor;
        const double a = onCursor ? f * 255.0 : f * 30.0;
        // Columns settle at x = 50, 210 and 370. Each is wider than the 160 pixels between them,
        // so the faint ones, at alpha 30, partly share space with the bright one.
        const int32_t x = 160 * d + 50 + Slide(f, 40);
        if (onCursor) DrawCell(LobbyState.lobbyTexture, {x - 100, 85, 640, 106}, BAR, Colour(a / 2, WHITE));
        DrawCell(LobbyState.lobbyTexture, {x + 60, 78, x + 140, 103}, DifficultyLabelCell(d), Colour(a, WHITE));
        for (int32_t i = 0; i < STAGE_COUNT; ++i) {
            const int32_t y = 110 + 40 * i;
            const StageBest& best = RecordImage.best[d][i];
            // Stage index 3 of difficulty 2 is flag 2 * 7 + 3 = 17. The factor must match the
            // layout of newRecord, whose 21 entries are three difficulties of seven stages. A set
            // flag turns the stage's whole entry orange.
            const uint32_t rgb = LobbyState.newRecord[7 * d + i] ? ORANGE : WHITE;
            const uint32_t colour = Colour(a, rgb);
            DrawCell(LobbyState.lobbyTexture, {x - 30, y, x + 30, y + 20}, STAGE_CAPTION, colour);
            DrawDigitGlyph(i + 1, {x + 32, y, x + 46, y + 20}, colour);
            DrawScoreField(best.score, x + 50, y, y + 20, a, rgb);
            DrawCell(LobbyState.rankingFontTexture, {x + 160, y, x + 210, y + 20}, UNIT_LABEL, colour);
            DrawGrade(best.grade, {x + 208, y - 2, x + 232, y + 22}, colour);
            for (int32_t w = 0; w < 2; ++w) {
                const int32_t u = x + 45 + 120 * w;
                DrawCell(LobbyState.lobbyTexture, {u - 45, y + 24, u - 5, y + 37}, CaptionCell(w), colour);
                DrawWeaponName(w == 0 ? best.weaponA : best.weaponB, {u, y + 24, u + 70, y + 37}, colour);
            }
        }
    }
    DrawPageCaption({0, 400, 419, 424}, Colour(f * 255.0, WHITE));
}

void DrawLoadout()
{
    // Shows the weapons currently held in SystemRecord, not a stored run, so a change of weapon
    // appears here in the next frame.
    const uint32_t colour = Colour(LobbyState.loadoutAlpha * 255.0, WHITE);
    for (int32_t w = 0; w < 2; ++w) {
        const int32_t x = 410 + 100 * w;
        DrawWeaponName(GetWeaponIndex(w == 0 ? SystemRecord.weaponA : SystemRecord.weaponB), {x, 448, x + 100, 473},
                       colour);
        DrawCell(LobbyState.lobbyTexture, {x + 20, 430, x + 80, 450}, CaptionCell(w), colour);
    }
}

void DrawVersion()
{
    // If the font cannot begin, the text is skipped for this frame and End is not called. The grey
    // copy is drawn first, one pixel off, as the shadow of the white one.
    if (!Begin(LobbyState.font12)) return;
    SetTarget(LobbyState.font12, KIT_FONT_TARGET_SCREEN, KitTexture{});
    DrawText(LobbyState.font12, 471, 396, 0xFF646464, "Ver 1.1");
    DrawText(LobbyState.font12, 470, 395, 0xFFFFFFFF, "Ver 1.1");
    End(LobbyState.font12);
}

}  // namespace

void LobbyDraw()
{
    // These states are set on every frame because they do not hold by themselves: DrawSky leaves
    // fog off, and the logo scene turns it off too.
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetBlendingType(KIT_BLEND_ALPHA);
    if (!BeginScene()) {
        // When the scene cannot begin, Present is still called but nothing is drawn, and none of
        // the phases advances.
        Present();
        return;
    }
    ClearTarget(0);
    // With Z test and Z write on, depths left from the previous frame would hide parts of this
    // one, above all around the moving wheel cells.
    ClearDepth(1.0f);

    DrawSky();  // fog on for the sky only
    const LobbyStateData& lobby = LobbyState;
    if (lobby.dimAlpha > 0)
        DrawCell(FadeState.texture, {0, 0, 640, 480}, {0, 0, 30, 30}, Colour(lobby.dimAlpha * 100.0, WHITE));
    if (lobby.titleAlpha > 0) DrawTitle();
    // The top and bottom bars lighten with the title, from alpha 128 without it to 64 when it is
    // fully shown.
    const int32_t bars = 128 - static_cast<int32_t>(lobby.titleAlpha * 64.0);
    DrawCell(FadeState.texture, {0, 0, 640, 60}, {0, 0, 30, 30}, Colour(bars, WHITE));
    DrawCell(FadeState.texture, {0, 420, 640, 480}, {0, 0, 30, 30}, Colour(bars, WHITE));
    // The header depends on the state rather than on a fade value, so it vanishes at once when the
    // title state begins.
    if (lobby.state != LOBBY_TITLE) DrawHeader();
    if (lobby.menuAlpha > 0) DrawMenu();
    if (lobby.wheelAlpha > 0) DrawStageWheel();
    if (lobby.difficultyAlpha > 0) DrawDifficulties();
    if (lobby.weaponAlpha > 0) DrawWeaponPanel();
    if (lobby.replayAlpha > 0) DrawReplays();
    if (lobby.rankingAlpha > 0) DrawRankings();
    if (lobby.bestAlpha > 0) DrawStageRecords();
    if (lobby.loadoutAlpha > 0) DrawLoadout();
    // The version text has fixed opaque colours and cannot fade with the title, so it waits until
    // the title is almost fully visible.
    if (static_cast<double>(lobby.titleAlpha) > 0.9) DrawVersion();

    // Comes after every panel so that the screen fade covers them all.
    DrawFade();
    EndScene();
    Present();
}
