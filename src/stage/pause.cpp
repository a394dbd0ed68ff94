// The pause menu.
#include "stage/pause.h"

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "stage/stage_scene.h"

PauseStateData PauseState;

namespace {

constexpr float PAUSE_ALPHA_STEP = 0.02f;

constexpr uint32_t WhiteWithAlpha(int32_t alpha)
{
    return static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
}

// Live modes 0 and 1 store base - mode (-20, -21 on quit; -30, -31 on
// retry); playback stores -GameMode, so a replay's retry leaves like its
// quit.
void LeaveStage(StageExitCode base)
{
    PauseState.PauseOpen = 0;
    GameMode = (GameMode == MODE_ARCADE || GameMode == MODE_PRACTICE) ? base - GameMode : -GameMode;
    StartFade(FADE_COVER_WIPE, 0.02f);
    StagePhase = STAGE_PHASE_CLOSING;
    PlaySE(SE_DECIDE);
}

void StartClosing()
{
    PauseState.state = PAUSE_CLOSING;
    PauseState.alphaStep = -PAUSE_ALPHA_STEP;
    PlaySE(SE_CANCEL);
}

// 26 x 4 tiles over the menu's band that grow and turn into place from the
// left as alpha rises, and shrink back from the right as it falls.
void DrawPauseWipe()
{
    if (PauseState.alphaStep == 0) return;
    const KitRect source{0, 0, 20, 20};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 26; ++i) {
            // A real division: i / 52 on integers would be 0 for every
            // column and the tiles would all grow at once.
            float t = static_cast<float>(PauseState.alpha * 1.5 - i / 52.0);
            if (t < 0) t = 0;
            if (t > 1) t = 1;
            double cx = 12 + 25 * i;
            double cy = 202 + 25 * j;
            double half = 12.5 * t;
            KitRect dst{static_cast<int32_t>(cx - half), static_cast<int32_t>(cy - half),
                        static_cast<int32_t>(cx + half), static_cast<int32_t>(cy + half)};
            int32_t alpha = static_cast<int32_t>(t * 128.0);
            int32_t degrees = static_cast<int32_t>((1.0 - t) * (PauseState.alphaStep > 0 ? 90.0 : -90.0));
            DrawRotate(FadeState.texture, dst, 0, source, DegreeToAngle(degrees), WhiteWithAlpha(alpha),
                       KIT_BLEND_ALPHA);
        }
    }
}

void DrawPauseShown()
{
    KitTexture sheet = GameState.GameStateTextures.systemSheet;
    FillRect2D(KitRect{0, 189, 640, 289}, 0x80000000u);
    Draw(sheet, KitRect{240, 190, 400, 240}, 0, KitRect{0, 240, 159, 289}, 0xFFFFFFFFu, KIT_BLEND_ALPHA);
    // One picture of the item row per cursor position.
    int32_t row = 290 + 25 * PauseState.cursor;
    Draw(sheet, KitRect{200, 240, 440, 265}, 0, KitRect{0, row, 239, row + 24}, 0xFFFFFFFFu, KIT_BLEND_ALPHA);
}

}  // namespace

void ResetPause()
{
    PauseState.PauseOpen = 0;
}

void OpenPause()
{
    PauseState.PauseOpen = 1;
    PauseState.state = PAUSE_SHOWN;
    PauseState.alpha = 0;
    PauseState.alphaStep = PAUSE_ALPHA_STEP;
    PauseState.cursor = PAUSE_CURSOR_CONTINUE;
}

void UpdatePause()
{
    switch (PauseState.state) {
        case PAUSE_SHOWN:
            if (PauseState.alpha < 1.0f) return;
            // The close keys; the menu still takes the other keys this frame.
            if (InputTable[INPUT_I] == KEY_PRESSED || IsKeyDown(KIT_VK_F2) || InputTable[INPUT_X] == KEY_PRESSED) {
                StartClosing();
            }
            if (InputTable[INPUT_LEFT] == KEY_PRESSED && PauseState.cursor > PAUSE_CURSOR_QUIT) {
                PauseState.cursor -= 1;
                PlaySE(SE_CURSOR);
            }
            if (InputTable[INPUT_RIGHT] == KEY_PRESSED && PauseState.cursor < PAUSE_CURSOR_RETRY) {
                PauseState.cursor += 1;
                PlaySE(SE_CURSOR);
            }
            if (InputTable[INPUT_Z] == KEY_PRESSED) {
                switch (PauseState.cursor) {
                    case PAUSE_CURSOR_QUIT: LeaveStage(EXIT_ARCADE_QUIT); break;
                    case PAUSE_CURSOR_RETRY: LeaveStage(EXIT_ARCADE_RETRY); break;
                    case PAUSE_CURSOR_CONTINUE: StartClosing(); break;
                    default: break;
                }
            }
            break;
        case PAUSE_CLOSING:
            if (PauseState.alpha <= 0) PauseState.PauseOpen = 0;
            break;
        default: break;
    }
}

void DrawPause()
{
    Begin2DPrimitive(1);
    if (PauseState.alpha < 1.0f) {
        DrawPauseWipe();
    } else {
        DrawPauseShown();
    }
    End2DPrimitive();
    float alpha = PauseState.alpha + PauseState.alphaStep;
    if (alpha < 0) alpha = 0;
    if (alpha > 1) alpha = 1;
    PauseState.alpha = alpha;
}
