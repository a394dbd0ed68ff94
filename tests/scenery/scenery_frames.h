// Helpers of the background tests: a headless kit with the fixture
// pictures, a stage background made and drawn by direct calls, and views
// of the recorded renders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/context.h"
#include "kit/kit.h"
#include "scenery/scenery.h"
#include "shell/main.h"
#include "stage/game_state.h"
#include "support/headless_game.h"
#include "support/scenery_fixture.h"

// A headless kit whose program folder holds the fixture archives, read by
// the game's own image loader.
class SceneryKit : public HeadlessKit {
public:
    SceneryKit()
    {
        WriteSceneryFixture(Folder());
        SetImageLoader(LoadKitImage);
    }
};

// The background of `stage` created as the stage start does: right after
// seeding the generator with 0.
inline void CreateScenery(int32_t stage)
{
    StageIndex = stage;
    GameState.camera = KitCamera{};
    RandomSeed(0);
    CreateStageScenery();
}

// One drawn frame as the stage draw makes it, with the background advancing
// or not.
inline void DrawSceneryFrame(bool updateRan = true)
{
    FramePump();
    if (!BeginScene()) return;
    ClearTarget(GameState.GameStateTextures.clearColor);
    ClearDepth(1.0f);
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetBlendingType(KIT_BLEND_ALPHA);
    StageUpdateRan = updateRan ? 1 : 0;
    DrawStageScenery();
    EndScene();
    Present();
}

inline std::vector<KitModelRender> RendersOfFrame(const HeadlessRecord& record, int frame)
{
    std::vector<KitModelRender> out;
    for (const KitModelRender& render : record.renders) {
        if (render.frame == frame) out.push_back(render);
    }
    return out;
}

inline std::vector<KitDrawRecord> DrawsOfFrame(const HeadlessRecord& record, int frame, const std::string& name)
{
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& draw : record.draws) {
        if (draw.frame == frame && draw.op == KitDrawOp::Draw && draw.name == name) out.push_back(draw);
    }
    return out;
}

inline KitVector3 RenderPosition(const KitModelRender& render)
{
    return KitVector3{render.world.m[3][0], render.world.m[3][1], render.world.m[3][2]};
}

// How many results of the generator lie between two of its states (-1 when
// more than `limit`).
inline int DrawsBetween(uint32_t before, uint32_t after, int limit = 1000)
{
    uint32_t state = before;
    for (int n = 0; n <= limit; ++n) {
        if (state == after) return n;
        state = state * 214013u + 2531011u;
    }
    return -1;
}

// The far distance of the camera in GameState's slot (0 when there is none).
inline float CameraFarDistance()
{
    const CameraObject* camera = Kit().cameras.Find(GameState.camera.id);
    return camera ? camera->farZ : 0;
}

// The references held on the texture of a model's first material (the
// model's own included).
inline int ModelTextureRefs(KitModel model)
{
    const ModelObject* object = Kit().models.Find(model.id);
    if (!object || object->materials.empty()) return 0;
    return Kit().textures.RefCount(object->materials[0].texture.id);
}
