// The start-up logos.
#include "shell/frontend/logo.h"

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/frontend/lobby.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/scene.h"
#include "shell/sound.h"

LogoStateData LogoState;

namespace {

void SetLogoRenderStates()
{
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetBlendingType(KIT_BLEND_ALPHA);
}

void StartFadeOut(int32_t nextState)
{
    LogoState.state = nextState;
    StartFade(FADE_COVER, 0.05f);
}

// States 10 and 20: Z during the fade-in shows the logo at once (and counts
// the frame); Z later fades it out. Without Z the counter rises in every
// frame with no fade running, and past the hold the logo fades out.
void RunShownLogo(int32_t zState, int32_t timeoutState)
{
    const int32_t shown = LogoState.state;
    if (InputTable[INPUT_Z] == KEY_PRESSED) {
        if (FadeState.mode == FADE_UNCOVER) {
            FadeState.mode = FADE_NONE;
            LogoState.counter += 1;
        } else {
            StartFadeOut(zState);
        }
    } else if (FadeState.mode == FADE_NONE) {
        LogoState.counter += 1;
    }
    if (LogoState.counter > LOGO_HOLD_FRAMES) {
        LogoState.counter = 0;
        StartFadeOut(shown == LOGO_FIRST ? LOGO_FIRST_OUT : timeoutState);
    }
}

// Returns true when the scene leaves in this frame.
bool RunLogoState()
{
    switch (LogoState.state) {
        case LOGO_FIRST: RunShownLogo(LOGO_FIRST_OUT, LOGO_FIRST_OUT); break;
        case LOGO_SECOND: RunShownLogo(LOGO_SECOND_OUT, LOGO_SECOND_TIMEOUT); break;
        case LOGO_FIRST_OUT:
            // Z here brings the second logo in slowly.
            if (InputTable[INPUT_Z] == KEY_PRESSED) {
                LogoState.state = LOGO_SECOND;
                StartFade(FADE_UNCOVER, 0.01f);
            } else if (FadeState.mode == FADE_NONE) {
                LogoState.state = LOGO_SECOND;
                StartFade(FADE_UNCOVER, 0.05f);
            }
            break;
        case LOGO_SECOND_OUT:
        case LOGO_SECOND_TIMEOUT: return FadeState.mode == FADE_NONE;
        default: break;
    }
    return false;
}

}  // namespace

void LogoScene()
{
    if (SceneInitFlag) LogoInit();
    PollInput();
    const bool leaving = RunLogoState();
    RearmSoundEffects();
    if (leaving) {
        // The hand-over frame draws nothing; the title opens with its own fade.
        SceneInitFlag = 1;
        CurrentScene = SCENE_LOBBY;
        LobbyState.entry = LOBBY_ENTRY_TITLE;
        Release(LogoState.first);
        Release(LogoState.second);
        LogoState.first = KitSurface{};
        LogoState.second = KitSurface{};
    } else {
        LogoDraw();
    }
    StepFade();
    BgmStep();
}

void LogoInit()
{
    SceneInitFlag = 0;
    LogoState.first = CreateSurface("gf\\surface.dat", "tavoro", KIT_SURFACE_PICTURE, nullptr);
    LogoState.second = CreateSurface("gf\\surface.dat", "kelvast", KIT_SURFACE_PICTURE, nullptr);
    LogoState.state = LOGO_FIRST;
    SetLogoRenderStates();
    StartFade(FADE_UNCOVER, 0.025f);
    RequestBgm(0);
}

void LogoDraw()
{
    if (!BeginScene()) {
        Present();
        return;
    }
    ClearTarget(0);
    ClearDepth(1.0f);
    SetLogoRenderStates();
    const bool first = LogoState.state == LOGO_FIRST || LogoState.state == LOGO_FIRST_OUT;
    Blit(first ? LogoState.first : LogoState.second, 0, 0, 0, 0, 640, 480);
    DrawFade();
    EndScene();
    Present();
}
