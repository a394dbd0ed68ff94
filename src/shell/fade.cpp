// Screen fades.
#include "shell/fade.h"

// Runs one screen transition at a time out of the shared FadeState. StartFade picks the end alpha
// leaves from and the sign of its step, StepFade moves it and drops the mode once it has passed an
// end, and DrawFade reads the same values to choose a texture cell or the tiled wipe.
FadeStateData FadeState;

namespace {

constexpr uint32_t WhiteWithAlpha(int32_t alpha)
{
    return static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
}

// 16 x 12 square tiles of 40 px that grow and turn into place, column by
// column from the left as alpha rises.
void DrawFadeWipe()
{
    // No tile while the step is 0: the turn has no direction.
    if (FadeState.step == 0) return;
    const KitRect source{0, 0, 30, 30};
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 16; ++i) {
            // Tile column i starts at alpha i / 48 and is whole 0.67 later: column 0 between 0 and
            // 0.67, column 15 between 0.31 and 0.98, so the screen is covered just before alpha
            // reaches 1.
            float t = static_cast<float>(FadeState.alpha * 1.5 - i / 32.0);
            if (t < 0) t = 0;
            if (t > 1) t = 1;
            double cx = 20 + 40 * i;
            double cy = 20 + 40 * j;
            double half = 20.0 * t;
            KitRect dst{static_cast<int32_t>(cx - half), static_cast<int32_t>(cy - half),
                        static_cast<int32_t>(cx + half), static_cast<int32_t>(cy + half)};
            int32_t alpha = static_cast<int32_t>(t * 255.0);
            // Covering turns from 90 down to 0, uncovering from 0 down to -90, so the tiles keep
            // one direction of turn in both.
            int32_t degrees = static_cast<int32_t>((1.0 - t) * (FadeState.step > 0 ? 90.0 : -90.0));
            DrawRotate(FadeState.texture, dst, 0, source, DegreeToAngle(degrees), WhiteWithAlpha(alpha),
                       KIT_BLEND_ALPHA);
        }
    }
}

void DrawFadeQuad(const KitRect& source)
{
    int32_t alpha = static_cast<int32_t>(FadeState.alpha * 255.0);
    DrawRotate(FadeState.texture, KitRect{0, 0, 640, 480}, 0, source, 0, WhiteWithAlpha(alpha), KIT_BLEND_ALPHA);
}

}  // namespace

void LoadFadeTexture()
{
    FadeState.mode = FADE_NONE;
    FadeState.texture = CreateTexture("gf\\system.dat", "black", 0, nullptr);
}

void StartFade(uint8_t mode, float speed)
{
    FadeState.mode = mode;
    if (mode >= 1 && mode <= 8) {
        if (mode % 2 == 1) {
            FadeState.alpha = 1.0f;
            FadeState.step = -speed;
        } else {
            FadeState.alpha = 0.0f;
            FadeState.step = speed;
        }
    }
}

void StepFade()
{
    FadeState.alpha = FadeState.alpha + FadeState.step;
    // At a speed of 0.02 this ends a transition after about 50 frames.
    if (FadeState.alpha > 1.0f || FadeState.alpha < 0.0f) FadeState.mode = FADE_NONE;
}

void DrawFade()
{
    switch (FadeState.mode) {
        case FADE_UNCOVER:
        case FADE_COVER: DrawFadeQuad(KitRect{0, 0, 30, 30}); break;
        case FADE_UNCOVER_ALT: DrawFadeQuad(KitRect{32, 0, 62, 30}); break;
        case FADE_COVER_WIPE:
        case FADE_UNCOVER_WIPE: DrawFadeWipe(); break;
        default: break;  // 0 and the blank modes draw nothing
    }
}
