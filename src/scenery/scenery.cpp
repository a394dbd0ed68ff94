// The stage backgrounds' dispatch by StageIndex and the routines they share.
#include "scenery/scenery.h"

#include <iterator>

#include "scenery/stage1_scenery.h"
#include "scenery/stage2_scenery.h"
#include "scenery/stage3_scenery.h"
#include "scenery/stage4_scenery.h"
#include "scenery/stage5_scenery.h"
#include "scenery/stage6_scenery.h"
#include "scenery/stage7_scenery.h"
#include "stage/game_state.h"

namespace {

// Sends the three stage calls, create, draw and release, to the current stage's routines, and
// supplies the steps those routines share. StageIndex is read afresh on each call, so it has to
// keep its value from create to release, or another stage's release would run. The camera lives in
// GameState, while models and textures are passed in as handles by the caller. In a frame the
// camera is aimed, optionally turned, and applied before models are rendered.
struct SceneryRoutines {
    void (*create)();
    void (*draw)();
    void (*release)();
};

// Rows are found by position, so their order must follow StageIndex: index 0 is stage 1.
constexpr SceneryRoutines SceneryRoutineTable[] = {
    /* stage 1 */ {CreateStage1Scenery, DrawStage1Scenery, ReleaseStage1Scenery},
    /* stage 2 */ {CreateStage2Scenery, DrawStage2Scenery, ReleaseStage2Scenery},
    /* stage 3 */ {CreateStage3Scenery, DrawStage3Scenery, ReleaseStage3Scenery},
    /* stage 4 */ {CreateStage4Scenery, DrawStage4Scenery, ReleaseStage4Scenery},
    /* stage 5 */ {CreateStage5Scenery, DrawStage5Scenery, ReleaseStage5Scenery},
    /* stage 6 */ {CreateStage6Scenery, DrawStage6Scenery, ReleaseStage6Scenery},
    /* stage 7 */ {CreateStage7Scenery, DrawStage7Scenery, ReleaseStage7Scenery},
};
static_assert(std::size(SceneryRoutineTable) == STAGE_COUNT);

// The row of the current stage; none outside 0..6.
const SceneryRoutines* CurrentSceneryRoutines()
{
    // An index out of range gives null, which turns the three stage calls into no-ops.
    if (StageIndex < 0 || StageIndex >= STAGE_COUNT) return nullptr;
    return &SceneryRoutineTable[StageIndex];
}

}  // namespace

void CreateStageScenery()
{
    const SceneryRoutines* row = CurrentSceneryRoutines();
    if (row) row->create();
}

void DrawStageScenery()
{
    const SceneryRoutines* row = CurrentSceneryRoutines();
    if (row) row->draw();
}

void ReleaseStageScenery()
{
    const SceneryRoutines* row = CurrentSceneryRoutines();
    if (row) row->release();
}

void CreateSceneryWorld(const SceneryWorld& world)
{
    // The old handle is overwritten, so a previous camera must already be released.
    GameState.camera = CreateCamera();
    SetProjection(GameState.camera, 30, 1, world.farDistance, 0);
    GameState.GameStateTextures.clearColor = world.color;
    SetFog(world.fogStart, world.fogEnd, world.color);
    SetAmbientLevel(world.ambient);
    SetLightColor(0, world.lightR, world.lightG, world.lightB);
    SetLightDirection(0, world.lightDirection);
    SetLightEnable(0, 1);
}

KitModel SetUpSceneryModel(KitModel model, const SceneryLook& look, KitTexture* keptTexture)
{
    KitTexture texture = CreateTexture("gf\\3dbg.dat", look.entry, 1, nullptr);
    SetTexture(model, 0, texture, -1, -1);
    // A caller that keeps the texture takes over this reference and must release it itself.
    if (keptTexture) {
        *keptTexture = texture;
    } else {
        Release(texture);
    }
    SetLightType(model, look.light, -1);
    SetMaterialColor(model, look.a, look.r, look.g, look.b, -1);
    SetFogType(model, look.fog, -1);
    BuildShader(model, -1);
    ApplyShaderConstants(model, -1);
    return model;
}

void AimSceneryCamera(const KitVector3& eye, const KitVector3& target)
{
    // Without the reset, the turns a stage adds after aiming would pile up from frame to frame.
    ResetOrientation(GameState.camera);
    LookAt(GameState.camera, eye, target, nullptr);
}

void ApplySceneryCamera()
{
    UpdateView(GameState.camera);
    Apply(GameState.camera);
}

void RenderSceneryModel(KitModel model, float x, float y, float z)
{
    ResetTransform(model);
    PlaceSceneryModel(model, x, y, z);
}

void PlaceSceneryModel(KitModel model, float x, float y, float z)
{
    SetPosition(model, x, y, z);
    UpdateTransform(model, 0);
    Render(model);
}

void DrawSceneryTunnel(KitModel face, float scroll)
{
    RenderSceneryModel(face, -scroll, -100, 0);  // floor
    RenderSceneryModel(face, -scroll, 100, 0);   // ceiling
    for (float z : {-100.0f, 100.0f}) {
        ResetTransform(face);
        // The turn has to fall between reset and placing; RenderSceneryModel would reset it away.
        RotateX(face, DegreeToAngle(90));
        PlaceSceneryModel(face, -scroll, 0, z);
    }
}

void AdvanceSceneryScroll(float& scroll, double step, float bound)
{
    scroll += step;
    // With step 1 and bound 500, 500 stays and 501 becomes -499.
    if (scroll > bound) scroll -= 2.0 * bound;
}

void WrapSceneryAngle(float& angle)
{
    // One turn is taken off per call, and negative angles are left alone.
    if (angle > SCENERY_TWO_PI) angle -= SCENERY_TWO_PI;
}

void ApproachByFixedStep(float& value, float target, double step)
{
    // With target 4 and step 2, 5 drops to 3 and returns to 5, while 3 rises to 5 and then rests
    // there.
    if (value > target) value -= step;
    if (value < target) value += step;
}

void ApproachBySignedStep(float& value, float target, double step)
{
    // Nothing clamps to the target: 9 with target 10 and step 2 ends at 11.
    if (value < target && step > 0) value += step;
    if (value > target && step < 0) value += step;
}

void ReleaseSceneryModel(KitModel& model)
{
    if (!model) return;
    Release(model);
    // The handle is a reference, so clearing it here clears the caller's own copy.
    model = KitModel{};
}

void ReleaseSceneryTexture(KitTexture& texture)
{
    if (!texture) return;
    Release(texture);
    texture = KitTexture{};
}

void ReleaseSceneryCamera()
{
    if (!GameState.camera) return;
    Release(GameState.camera);
    GameState.camera = KitCamera{};
}
