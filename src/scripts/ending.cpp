// The ending cinematic: its models and pictures, the drawing of each state
// and the per-frame steps that lead from one state to the next.
#include "scripts/ending.h"

#include <iterator>

#include "rivals/actor_pool.h"
#include "scenery/scenery.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "shell/music.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"

float SwordScroll = 0;

namespace {

constexpr float ENDING_HALF_PI = 1.5707964f;

// One timed effect: SpawnEffect(kind, x, y, 0, startAge).
struct EndingEffect {
    int32_t kind;
    float x;
    float y;
    int32_t startAge;
};

// The picture sequence under the clouds of state 19.
constexpr EndingEffect CloudEffects[] = {
    {603, 320, 420, -10}, {604, 320, 420, -210}, {605, 320, 420, -410}, {606, 320, 420, -610}, {607, 320, 420, -900},
};

// The staff roll of state 22.
constexpr EndingEffect StaffRollEffects[] = {
    {501, 240, -50, 0},     {502, 400, -150, 0},    {608, 320, 420, -100},  {701, 500, 200, -600},
    {702, 500, 280, -600},  {609, 320, 420, -1300}, {703, 500, 200, -1900}, {704, 500, 280, -1900},
    {610, 320, 420, -2500}, {705, 500, 200, -3100}, {706, 500, 280, -3100}, {611, 320, 420, -3700},
    {707, 500, 240, -4300}, {612, 320, 420, -4900}, {708, 500, 240, -5500}, {613, 320, 420, -6100},
    {709, 500, 240, -6800},
};

// The end screen of state 30.
constexpr EndingEffect EndEffects[] = {
    {510, 320, 700, 0},   {511, 320, -150, -400}, {512, 500, 40, -800},  {513, 120, 200, -150},  {514, 500, 260, -550},
    {515, 150, 90, -900}, {516, 300, 160, -910},  {517, 225, 230, -920}, {518, 320, 240, -1800},
};

template <size_t N>
void SpawnEndingEffects(const EndingEffect (&effects)[N])
{
    for (const EndingEffect& e : effects) SpawnEffect(e.kind, e.x, e.y, 0, e.startAge);
}

// The four slots of GameStateTextures that hold the ending's pictures.
struct EndingPictures {
    const char* weaponA;
    const char* weaponB;
    const char* heroineCutIn;
    const char* rivalCutIn;
};

constexpr EndingPictures FirstPictures = {"ed_talk1", "ed_talk2", "ed_miagete", "ed_cut"};
constexpr EndingPictures LastPictures = {"ed_nerika", "ed_tilia", "ed_hutari", "ed_text"};

// The slot's texture is released before the new one is loaded.
void LoadEndingPicture(KitTexture& slot, const char* archive, const char* entry)
{
    ReleaseSceneryTexture(slot);
    slot = CreateTexture(archive, entry, 1, nullptr);
}

void LoadEndingPictures(const EndingPictures& pictures)
{
    GameStateTexturesData& t = GameState.GameStateTextures;
    LoadEndingPicture(t.weaponASheet, "gf\\ending.dat", pictures.weaponA);
    LoadEndingPicture(t.weaponBSheet, "gf\\ending.dat", pictures.weaponB);
    LoadEndingPicture(t.heroineCutIn, "gf\\ending.dat", pictures.heroineCutIn);
    LoadEndingPicture(t.rivalCutIn, "gf\\ending.dat", pictures.rivalCutIn);
}

KitModel CreateUfoModel(const char* path)
{
    KitModel model = CreateModelFromX(path, nullptr);
    SetLightType(model, KIT_LIGHT_VERTEX, -1);
    SetMaterialColor(model, 0.5f, 0.5f, 0.8f, 1.0f, -1);
    SetFogType(model, KIT_FOG_NONE, -1);
    BuildShader(model, -1);
    ApplyShaderConstants(model, -1);
    return model;
}

// Once the stage phase is 15 the player has skipped the ending: the fade
// to the stage's end runs and the ending must not take the phase back.
bool EndingSkipped()
{
    return StagePhase == STAGE_PHASE_FINAL_FADE;
}

// ---- Drawing -------------------------------------------------------------

void AimEndingCamera(float eyeY, float eyeZ, float targetY)
{
    AimSceneryCamera({0, eyeY, eyeZ}, {0, targetY, 0});
    ApplySceneryCamera();
}

// The sky, clouds and models turn by one angle about the vertical axis.
void RenderTurned(KitModel model, float x, float y, float z)
{
    ResetTransform(model);
    RotateY(model, RadianToAngle(Stage7Scenery.orbitAngle));
    PlaceSceneryModel(model, x, y, z);
}

void RenderUfo(KitModel model, float z)
{
    ResetTransform(model);
    SetScale(model, 5, 5, 5);
    RotateY(model, RadianToAngle(Stage7Scenery.orbitAngle));
    PlaceSceneryModel(model, 0, 300, z);
}

// Fog and depth test off for a picture laid over the scene.
void BeginEndingPicture()
{
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetRenderState(KIT_RS_ZENABLE, 0);
}

// States 10, 12 and 13: the night scene; ufoModel3 drifts back in 12 and 13.
void DrawEndingNightScene(float targetY, float ufo3Z)
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimEndingCamera(s.eyeY, s.eyeZ, targetY);
    RenderTurned(s.skySphere, 0, 0, 0);
    RenderTurned(s.cloudPlane, s.cloudOffset, -10, 0);
    RenderUfo(s.ufoModel2, 0);
    RenderUfo(s.ufoModel3, ufo3Z);
}

void DrawEndingNight()
{
    DrawEndingNightScene(250, 0);
    BeginEndingPicture();
    Draw(GameState.GameStateTextures.heroineCutIn, KitRect{64, -16, 576, 496}, 0, KitRect{0, 0, 511, 511}, 0xFF7878A0u,
         KIT_BLEND_ALPHA);
}

void DrawEndingPicture()
{
    DrawEndingNightScene(300, -Stage7Scenery.ufoDistance);
    if (Stage7Scenery.state != ENDING_PICTURE) return;
    BeginEndingPicture();
    Draw(GameState.GameStateTextures.weaponBSheet, KitRect{-64, 90, 704, 390}, 0, KitRect{0, 150, 511, 349},
         0xFFFFFFFFu, KIT_BLEND_ALPHA);
}

void DrawEndingClouds()
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimSceneryCamera({0, -40, 10}, {0, 0, 0});
    RotateZ(GameState.camera, -DegreeToAngle(70));
    ApplySceneryCamera();
    RenderSceneryModel(s.cloudPlane, -s.eyeY, 0, 0);
}

// The sword's scroll and rise are part of its drawing: they move on every
// drawn frame once the camera is up.
void DrawEndingSword()
{
    Stage7SceneryData& s = Stage7Scenery;
    AimEndingCamera(s.eyeY, s.eyeZ, 300);
    RenderTurned(s.skySphere, 0, 0, 0);
    RenderUfo(s.ufoModel2, 0);
    if (s.eyeY < 350) return;
    SetBlendingType(KIT_BLEND_ADD);
    SetTextureScrollV(s.swordPlane, SwordScroll, -1);
    RenderSceneryModel(s.swordPlane, 0, s.swordY, s.ufoDistance);
    SetBlendingType(KIT_BLEND_ALPHA);
    SwordScroll += 0.05;
    if (SwordScroll > 1) SwordScroll -= 1;
    if (s.swordY < 300) s.swordY += 50;
}

// The sky at its turn and the 200 stars, a third of them at half and a
// third at a fifth of their size.
void DrawEndingStarField()
{
    const Stage7SceneryData& s = Stage7Scenery;
    RenderTurned(s.skySphere, 0, 0, 0);
    SetBlendingType(KIT_BLEND_ADD);
    for (int k = 0; k < STAGE7_STAR_COUNT; ++k) {
        ResetTransform(s.starBillboard);
        if (k % 3 == 1) SetScale(s.starBillboard, 0.5f, 0.5f, 0.5f);
        if (k % 3 == 2) SetScale(s.starBillboard, 0.2f, 0.2f, 0.2f);
        PlaceSceneryModel(s.starBillboard, s.stars[k].x, s.stars[k].y, s.stars[k].z);
    }
    SetBlendingType(KIT_BLEND_ALPHA);
}

void DrawEndingDaybreak()
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimEndingCamera(s.eyeY, s.eyeZ, 300);
    DrawEndingStarField();
}

// The wash's alpha, 0 as eyeY passes below 200, 60 at 150.
uint32_t EndingWashColour(float eyeY)
{
    const uint32_t alpha = static_cast<uint32_t>((200 - eyeY) * 0.02 * 60);
    return alpha * 0x1000000u + 0xFFFFFFu;
}

void DrawEndingStaffRoll()
{
    const Stage7SceneryData& s = Stage7Scenery;
    AimSceneryCamera({0, 200, s.eyeZ}, {0, s.eyeY, 0});
    ApplySceneryCamera();
    DrawEndingStarField();
    if (s.eyeY >= 200) return;
    BeginEndingPicture();
    DrawRotate(FadeState.texture, KitRect{0, 0, 640, 480}, 0, KitRect{32, 0, 62, 30}, 0, EndingWashColour(s.eyeY),
               KIT_BLEND_ADD);
}

void DrawEndingWhite()
{
    ClearTarget(0xFFFFFFFFu);
    BeginEndingPicture();
}

// ---- Steps ---------------------------------------------------------------

void TurnEnding()
{
    Stage7SceneryData& s = Stage7Scenery;
    s.orbitAngle += s.orbitStep;
    WrapSceneryAngle(s.orbitAngle);
}

void DriftEndingClouds()
{
    AdvanceSceneryScroll(Stage7Scenery.cloudOffset, 0.5, 200);
}

void DriftUfo()
{
    Stage7SceneryData& s = Stage7Scenery;
    s.ufoDistance += 0.2;
    if (s.ufoDistance > 300) s.ufoDistance = 300;
}

// One particle of the rain: its place drawn y first, then x, made whether
// or not the pool takes the particle.
void SpawnEndingBurst()
{
    float y;
    float x;
    {
        const RandomCallerScope caller("SpawnEndingBurst");
        y = RandomFloat(-300, 0);
        x = RandomFloat(10, 630);
    }
    SpawnParticles(7, 1, x, y, ENDING_HALF_PI);
}

// The camera and model values each scene starts from.
void ResetEndingValues(float orbitStep, float eyeY, float eyeZ, float swordY)
{
    Stage7SceneryData& s = Stage7Scenery;
    s.orbitAngle = 0;
    s.orbitStep = orbitStep;
    s.eyeY = eyeY;
    s.eyeZ = eyeZ;
    s.ufoDistance = 0;
    s.swordY = swordY;
    s.cloudOffset = 0;
}

void StepEndingNight()
{
    TurnEnding();
    DriftEndingClouds();
}

void StepEndingPause()
{
    Stage7SceneryData& s = Stage7Scenery;
    s.counter += 1;
    if (s.counter < 120) return;
    ClearEffects();
    s.state = ENDING_TALK;
    if (!EndingSkipped()) {
        StartConversation(18);
        StagePhase = STAGE_PHASE_ENDING_TALK_2;
    }
    ResetEndingValues(0.0005f, 400, 400, 0);
    s.counter = 0;
}

void StepEndingTalk()
{
    TurnEnding();
    DriftEndingClouds();
    DriftUfo();
}

// The end's new values are those the turn, clouds and drift step from in
// the same frame.
void StepEndingPicture()
{
    Stage7SceneryData& s = Stage7Scenery;
    if (s.counter % 30 == 0) SpawnEffect(40, 320, 240, 0, 0);
    if (s.eyeZ > 150) s.eyeZ -= 0.5;
    s.counter += 1;
    if (s.counter >= 400) {
        ClearEffects();
        SpawnEffect(503, 520, -50, 0, 0);
        if (!EndingSkipped()) StagePhase = STAGE_PHASE_ENDING;
        s.state = ENDING_CLOUDS;
        ResetEndingValues(0.05f, 0, 50, -500);
        s.counter = 0;
        Actors[1].active = 0;
        Actors[2].active = 0;
        LoadEndingPicture(GameState.GameStateTextures.rivalCutIn, "gf\\system.dat", "cutin00");
    }
    TurnEnding();
    DriftEndingClouds();
    DriftUfo();
}

void StepEndingClouds()
{
    Stage7SceneryData& s = Stage7Scenery;
    s.eyeY += 5;
    if (s.eyeY > 500) s.eyeY -= 1000;
    if (s.counter == 0) SpawnEndingEffects(CloudEffects);
    if (s.counter == 850) StartCutIn(1, 320, 450, ENDING_HALF_PI);
    s.counter += 1;
    if (s.counter < 1000) return;
    s.state = ENDING_SWORD;
    ResetEndingValues(0.05f, 50, 50, -500);
    ClearEffects();
}

void StepEndingSword()
{
    Stage7SceneryData& s = Stage7Scenery;
    TurnEnding();
    if (s.orbitStep > 0.005) s.orbitStep -= 0.001;
    if (s.eyeY < 350) {
        s.eyeY += 1;
        if (s.eyeY >= 350) PlaySE(23);
    }
    if (s.eyeZ < 400) s.eyeZ += 1;
    DriftEndingClouds();
    if (s.eyeZ >= 400 && s.ufoDistance < 390) s.ufoDistance += 5;
    if (s.ufoDistance < 390) return;
    SpawnEffect(45, 320, 240, 0, 0);
    PlaySE(20);
    s.state = ENDING_DAYBREAK;
    for (int i = 0; i < 200; ++i) SpawnEndingBurst();
    KitTexture daybreak = CreateTexture("gf\\3dbg.dat", "st07_daybreak", 1, nullptr);
    SetTexture(s.skySphere, 0, daybreak, -1, -1);
    Release(daybreak);
    LoadEndingPicture(GameState.GameStateTextures.heroineCutIn, "gf\\ending.dat", "ed_staff");
    RequestBgm(16);
}

void StepEndingDaybreak()
{
    Stage7SceneryData& s = Stage7Scenery;
    const bool ends = s.eyeY <= 200;
    SpawnEndingBurst();
    if (s.eyeY > 200) s.eyeY -= 0.5;
    s.orbitAngle += 0.0005;
    WrapSceneryAngle(s.orbitAngle);
    if (!ends) return;
    s.state = ENDING_STAFF_ROLL;
    s.eyeY = 300;
    s.counter = 0;
}

void StepEndingStaffRoll()
{
    Stage7SceneryData& s = Stage7Scenery;
    const bool ends = s.eyeY <= 150;
    if (s.counter == 0) SpawnEndingEffects(StaffRollEffects);
    s.counter += 1;
    if (s.eyeY > 150) s.eyeY -= 0.02;
    s.orbitAngle += 0.001;
    WrapSceneryAngle(s.orbitAngle);
    if (!ends) return;
    s.counter = 0;
    s.state = ENDING_WHITE;
    ClearEffects();
    LoadEndingPictures(LastPictures);
}

// The stage-7 script ends the stage once the fade is over.
void StepEndingWhite()
{
    Stage7SceneryData& s = Stage7Scenery;
    SpawnEndingBurst();
    if (s.counter == 0) SpawnEndingEffects(EndEffects);
    s.counter += 1;
    if (s.counter == 2400 && !EndingSkipped()) {
        StartFade(FADE_COVER, 0.01f);
        StagePhase = STAGE_PHASE_FINAL_FADE;
    }
}

struct EndingStep {
    int32_t state;
    void (*step)();
};

// In this order; a state entered by one step runs its own step in the same
// frame when it comes later here.
constexpr EndingStep EndingSteps[] = {
    {ENDING_NIGHT, StepEndingNight},       {ENDING_PAUSE, StepEndingPause},          {ENDING_TALK, StepEndingTalk},
    {ENDING_PICTURE, StepEndingPicture},   {ENDING_CLOUDS, StepEndingClouds},        {ENDING_SWORD, StepEndingSword},
    {ENDING_DAYBREAK, StepEndingDaybreak}, {ENDING_STAFF_ROLL, StepEndingStaffRoll}, {ENDING_WHITE, StepEndingWhite},
};
static_assert(std::size(EndingSteps) == 9);

}  // namespace

void CreateEndingScenery()
{
    Stage7SceneryData& s = Stage7Scenery;
    ReleaseSceneryCamera();
    CreateSceneryWorld({2000, 0xFF001432u, 0, 1000, 0, 0.2f, 0.2f, 0.3f, {-8, -20, 8}});
    SetModelTextureArchive("gf\\3dbg.dat");
    s.ufoModel2 = CreateUfoModel("gf\\ufo2.x");
    s.ufoModel3 = CreateUfoModel("gf\\ufo3.x");
    ReleaseSceneryModel(s.skySphere);
    ReleaseSceneryModel(s.cloudPlane);
    s.skySphere = SetUpSceneryModel(CreateModelSphere(990, 990, 990, 4, 10, nullptr),
                                    {"st05_sky", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE});
    s.cloudPlane = SetUpSceneryModel(CreateModelPlaneXZ(2000, 2000, 40, 40, 20, nullptr),
                                     {"st05_clowd", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_LINEAR});
    s.swordPlane = SetUpSceneryModel(CreateModelPlaneXY(30, 1000, 40, 40, 1.0f, nullptr),
                                     {"st07_sword", KIT_LIGHT_WHITE, 1, 1, 1, 1, KIT_FOG_NONE});
    LoadEndingPictures(FirstPictures);
    // A first play's value, not what an earlier ending left.
    SwordScroll = 0;
}

void DrawEndingScenery()
{
    switch (Stage7Scenery.state) {
        case ENDING_NIGHT: DrawEndingNight(); break;
        case ENDING_TALK:
        case ENDING_PICTURE: DrawEndingPicture(); break;
        case ENDING_CLOUDS: DrawEndingClouds(); break;
        case ENDING_SWORD: DrawEndingSword(); break;
        case ENDING_DAYBREAK: DrawEndingDaybreak(); break;
        case ENDING_STAFF_ROLL: DrawEndingStaffRoll(); break;
        case ENDING_WHITE: DrawEndingWhite(); break;
        default: break;  // 11 and every other value draw nothing
    }
}

void StepEndingScenery()
{
    for (const EndingStep& row : EndingSteps) {
        if (Stage7Scenery.state == row.state) row.step();
    }
}
