// DrawHud: the thirteen elements of the head-up display, in drawing order.
// Everything comes from the "System" sheet but the rival's label, from the
// "player" sheet. Quads are {top-left, top-right, bottom-right,
// bottom-left}; every conversion to a pixel truncates toward zero.
#include "stage/hud.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/config.h"
#include "shell/geometry.h"
#include "stage/draw_pixels.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"

HudStateData HudState;

namespace {

// The f32 constants of the readouts, widened.
constexpr double STOCK_STEP = static_cast<double>(0.1f);
constexpr double LOCK_STEP = static_cast<double>(0.1f);
constexpr double COMBO_STEP = static_cast<double>(0.15f);
constexpr double PHASE_TURN = static_cast<double>(TWO_PI_F);
constexpr double RIVAL_BAR_SCALE = static_cast<double>(0.00033333333f);  // 200 px for 3000 hit points
constexpr double DIAL_STRIP_STEP = 0.031415927410125735;                 // 100 strips sweep half a turn
constexpr double COMBO_BAR_SCALE = static_cast<double>(0.008333334f);
constexpr double COMBO_WAVE_STEP = static_cast<double>(1.0471976f);

constexpr int32_t RIVAL_BAR_HP = 3000;
constexpr int32_t DIAL_STRIPS = 100;
// A layer's count above this is shown full at grey 200 under the next one.
constexpr int32_t DIAL_FULL = 100;
constexpr int32_t OPAQUE = 255;
constexpr int32_t HIGH_HUD_ALPHA = 96;
constexpr float HIGH_HUD_Y = 150;

KitTexture SystemSheet()
{
    return GameState.GameStateTextures.systemSheet;
}

constexpr uint32_t Colour(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | static_cast<uint32_t>(red & 0xFF) << 16 |
           static_cast<uint32_t>(green & 0xFF) << 8 | static_cast<uint32_t>(blue & 0xFF);
}

constexpr uint32_t White(int32_t alpha)
{
    return Colour(alpha, 255, 255, 255);
}

void Quad(const KitRect& src, KitPoint a, KitPoint b, KitPoint c, KitPoint d, uint32_t colour)
{
    const KitPoint corners[4] = {a, b, c, d};
    DrawQuad(SystemSheet(), corners, 0.0f, src, colour, KIT_BLEND_ALPHA);
}

KitPoint At(int32_t x, int32_t y)
{
    return KitPoint{static_cast<float>(x), static_cast<float>(y)};
}

// Cell d of a row of 20 x 24 digit cells.
KitRect DigitCell(int32_t d, int32_t top)
{
    return KitRect{20 * d, top, 20 * d + 19, top + 24};
}

// A phase steps only in frames drawn with the menu closed and loses a turn
// once it passes one.
void StepPhase(double& phase, double step)
{
    if (PauseState.PauseOpen) return;
    phase += step;
    if (phase > PHASE_TURN) phase -= PHASE_TURN;
}

void StepPhase(float& phase, double step)
{
    if (PauseState.PauseOpen) return;
    phase = static_cast<float>(phase + step);
    if (phase > PHASE_TURN) phase = static_cast<float>(phase - PHASE_TURN);
}

// (int)(value / whole * 200), a real division; no whole gives length 0.
bool GaugeLength(int32_t value, int32_t whole, int32_t& length)
{
    if (whole <= 0) {
        length = 0;
        return true;
    }
    return TruncToPixel(static_cast<double>(value) / whole * 200, length);
}

// The heroine's gauge: frame, the trail of the shown value above the real
// one, the bar.
void DrawHeroineGauge(uint32_t white)
{
    const PlayerStateData& p = PlayerState;
    Quad(KitRect{0, 20, 99, 39}, At(30, 34), At(230, 34), At(240, 50), At(40, 50), white);
    int32_t s = 0;
    int32_t h = 0;
    if (!GaugeLength(p.shownHp, p.maxHp, s) || !GaugeLength(p.hp, p.maxHp, h)) return;
    Quad(KitRect{100, 60, 199, 79}, At(30 + h, 30), At(30 + s, 30), At(40 + s, 46), At(40 + h, 46), white);
    Quad(KitRect{0, 40, 99, 59}, At(30, 30), At(30 + h, 30), At(40 + h, 46), At(40, 46), white);
}

// Bar 1 up to 3000 hit points, bar 2 up to 6000, bar 3 above; each full bar
// shows under the next one in grey.
void DrawRivalGauge(int32_t alpha, uint32_t white)
{
    const ActorSlot& rival = Actors[0];
    if (rival.active != 1) return;
    Quad(KitRect{0, 20, 99, 39}, At(430, 30), At(630, 30), At(620, 46), At(420, 46), white);
    int32_t bar = 3;
    if (rival.hp <= RIVAL_BAR_HP) {
        bar = 1;
    } else if (rival.hp <= 2 * RIVAL_BAR_HP) {
        bar = 2;
    }
    const double base = static_cast<double>((bar - 1) * RIVAL_BAR_HP);
    int32_t shown = 0;
    int32_t held = 0;
    if (!TruncToPixel((rival.hpBar - base) * RIVAL_BAR_SCALE * 200, shown)) return;
    if (!TruncToPixel((rival.hp - base) * RIVAL_BAR_SCALE * 200, held)) return;
    shown = std::min(shown, 200);  // the real length is not capped
    const KitRect barCells[3] = {{100, 0, 199, 19}, {100, 20, 199, 39}, {100, 40, 199, 59}};
    if (bar >= 2) {
        Quad(barCells[bar - 2], At(430, 26), At(630, 26), At(620, 42), At(420, 42), Colour(alpha, 200, 200, 200));
    }
    Quad(KitRect{100, 60, 199, 79}, At(430 + held, 26), At(430 + shown, 26), At(420 + shown, 42), At(420 + held, 42),
         white);
    Quad(barCells[bar - 1], At(430, 26), At(430 + held, 26), At(420 + held, 42), At(420, 42), white);
    const int32_t row = 200 + 25 * StageIndex;
    Draw(GameState.GameStateTextures.playerSheet, KitRect{492, 4, 588, 24}, 0.0f, KitRect{370, row, 489, row + 24},
         white, KIT_BLEND_ALPHA);
}

// Seven places, units rightmost; places beyond the score's digits are
// dimmed zeros. Only the low seven digits show.
void DrawScore(int32_t alpha, uint32_t white)
{
    Draw(SystemSheet(), KitRect{30, 11, 90, 29}, 0.0f, KitRect{0, 105, 79, 129}, white, KIT_BLEND_ALPHA);
    const int32_t digits = CountDecimalDigits(DisplayedScore);
    for (int32_t k = 1; k <= 7; ++k) {
        const int32_t x = 171 - 13 * (k - 1);
        const uint32_t colour = k > digits ? White(alpha / 2) : white;
        Draw(SystemSheet(), KitRect{x, 11, x + 15, 29}, 0.0f, DigitCell(GetDecimalDigit(DisplayedScore, k), 80), colour,
             KIT_BLEND_ALPHA);
    }
}

// White at heat 0, yellow at 1, orange at 2, red at 3.
void DrawHeat(int32_t alpha)
{
    int32_t h = 0;
    if (!TruncToPixel(static_cast<double>(PlayerState.heat) * 100, h)) return;
    const int32_t green = std::clamp(355 - h, 0, 255);
    const int32_t blue = std::clamp(255 - h, 0, 255);
    const uint32_t colour = Colour(alpha, 255, green, blue);
    Draw(SystemSheet(), KitRect{60, 50, 110, 70}, 0.0f, KitRect{80, 105, 139, 129}, colour, KIT_BLEND_ALPHA);
    const int32_t digits = CountDecimalDigits(h);
    for (int32_t k = 1; k <= 3; ++k) {
        const int32_t x = 142 - 14 * (k - 1);
        const uint32_t placeColour = k > digits ? Colour(alpha / 2, 255, green, blue) : colour;
        Draw(SystemSheet(), KitRect{x, 50, x + 16, 70}, 0.0f, DigitCell(GetDecimalDigit(h, k), 80), placeColour,
             KIT_BLEND_ALPHA);
    }
    Draw(SystemSheet(), KitRect{157, 54, 173, 70}, 0.0f, KitRect{140, 105, 164, 129}, colour, KIT_BLEND_ALPHA);
}

// One layer of the dial: `count` strips of the 60 x 2 rows from column
// `left`, fanned about the dial's centre.
void DrawDialLayer(int32_t left, const KitRect& dst, int32_t count, uint32_t colour)
{
    for (int32_t k = 0; k < count; ++k) {
        const int32_t angle = RadianToAngle(k * DIAL_STRIP_STEP + 1.0);
        DrawRotate(SystemSheet(), dst, 0.0f, KitRect{left, 130 + k, left + 59, 132 + k}, angle, colour,
                   KIT_BLEND_ALPHA);
    }
}

// A layer counted above full is drawn full at grey 200, so that a full
// layer under a fuller one shows darker.
int32_t CapDialLayer(int32_t& count)
{
    if (count <= DIAL_FULL) return 255;
    count = DIAL_FULL;
    return 200;
}

// The three layers over the background dial, then the stock figure.
void DrawHyper(int32_t alpha, uint32_t white)
{
    DrawDialLayer(180, KitRect{5, 43, 65, 45}, DIAL_STRIPS, white);
    const double hyper = PlayerState.hyper;
    const KitRect layerDst{5, 39, 65, 41};
    int32_t c1 = 0;
    if (!TruncToPixel(hyper * 100, c1)) return;
    const int32_t g1 = CapDialLayer(c1);
    DrawDialLayer(0, layerDst, c1, Colour(alpha, g1, g1, g1));
    if (hyper > 1.0) {
        int32_t c2 = 0;
        if (!TruncToPixel((hyper - 1) * 100, c2)) return;
        const int32_t g2 = CapDialLayer(c2);
        DrawDialLayer(60, layerDst, c2, Colour(alpha, g2, g2, g2));
    }
    if (hyper > 2.0) {
        int32_t c3 = 0;
        if (!TruncToPixel((hyper - 2) * 100, c3)) return;
        DrawDialLayer(120, layerDst, std::min(c3, DIAL_FULL), white);
    }
    int32_t n = 0;
    if (!TruncToPixel(hyper, n) || n < 1) return;
    StepPhase(HudState.stockPhase, STOCK_STEP);
    const int32_t s = static_cast<int32_t>(std::sin(HudState.stockPhase) * 4 + 16);
    Draw(SystemSheet(), KitRect{28 - s, 40 - s, 28 + s, 40 + s}, 0.0f, KitRect{200, 24 * n - 24, 223, 24 * n - 1},
         white, KIT_BLEND_ALPHA);
}

// Opaque whatever the HUD's alpha; leading zeros are not dimmed.
void DrawFrameRate()
{
    if (!ConfigRecord.showFps) return;
    const uint32_t opaque = White(OPAQUE);
    Draw(SystemSheet(), KitRect{540, 450, 582, 470}, 0.0f, KitRect{165, 105, 214, 129}, opaque, KIT_BLEND_ALPHA);
    const int32_t fps = GetFps();
    for (int32_t k = 1; k <= 2; ++k) {
        const int32_t x = 601 - 13 * (k - 1);
        Draw(SystemSheet(), KitRect{x, 451, x + 15, 469}, 0.0f, DigitCell(GetDecimalDigit(fps, k), 80), opaque,
             KIT_BLEND_ALPHA);
    }
}

// Breathes by up to 4 px on each side; a 2 x 2 blank cell while lock-on is
// off.
void DrawLockLabel(uint32_t white)
{
    StepPhase(HudState.lockPhase, LOCK_STEP);
    const int32_t w = static_cast<int32_t>(std::sin(HudState.lockPhase) * -4.0);
    const KitRect src = PlayerState.lockMode == 1 ? KitRect{0, 370, 89, 399} : KitRect{0, 340, 1, 341};
    Draw(SystemSheet(), KitRect{170 + w, 50, 230 - w, 70}, 0.0f, src, white, KIT_BLEND_ADD);
}

// Slides in from the left over the first 20 frames of the 120-frame timer,
// waves its digits until the timer falls to 80, and slides out during the
// last 50 frames of the count-down below 0.
void DrawCombo(int32_t alpha, uint32_t white)
{
    if (ComboTimer <= -100 || ComboDamage < 1) return;
    StepPhase(HudState.comboPhase, COMBO_STEP);
    int32_t o = 0;
    if (ComboTimer > 100) {
        o = (100 - ComboTimer) * 2;
    } else if (ComboTimer < -50) {
        o = ComboTimer * 4 + 200;
    }
    if (ComboTimer > 0) {
        Draw(SystemSheet(), KitRect{o + 10, 105, o + 170, 110}, 0.0f, KitRect{0, 20, 99, 39}, white, KIT_BLEND_ALPHA);
        const int32_t length = static_cast<int32_t>(ComboTimer * COMBO_BAR_SCALE * 160);
        Draw(SystemSheet(), KitRect{o + 10, 105, o + 10 + length, 110}, 0.0f, KitRect{0, 40, 99, 59},
             Colour(alpha, 255, 200, 200), KIT_BLEND_ALPHA);
    }
    const int32_t digits = CountDecimalDigits(ComboDamage);
    // The halving is an integer division.
    const int32_t amplitude = (ComboTimer - 80) / 2;
    for (int32_t k = 1; k <= 6; ++k) {
        const int32_t x = o + 120 - 22 * (k - 1);
        int32_t y = 90;
        if (ComboTimer > 80) {
            y = 90 + static_cast<int32_t>(std::sin((k - 1) * COMBO_WAVE_STEP + HudState.comboPhase) * amplitude);
        }
        const uint32_t colour = k > digits ? White(alpha / 4) : white;
        Draw(SystemSheet(), KitRect{x, y - 16, x + 24, y + 16}, 0.0f, DigitCell(GetDecimalDigit(ComboDamage, k), 400),
             colour, KIT_BLEND_ALPHA);
    }
    Draw(SystemSheet(), KitRect{o + 85, 100, o + 175, 130}, 0.0f, KitRect{90, 370, 179, 399}, white, KIT_BLEND_ALPHA);
}

}  // namespace

void DrawHud()
{
    const int32_t alpha = PlayerState.y >= HIGH_HUD_Y ? OPAQUE : HIGH_HUD_ALPHA;
    const uint32_t white = White(alpha);
    DrawHeroineGauge(white);
    DrawRivalGauge(alpha, white);
    DrawScore(alpha, white);
    DrawHeat(alpha);
    DrawHyper(alpha, white);
    DrawFrameRate();
    DrawLockLabel(white);
    DrawCombo(alpha, white);
}
