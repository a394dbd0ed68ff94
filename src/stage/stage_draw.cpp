// StageDraw: the 3D background, then the 2D layers from the bottom up:
// flashes and cut-ins, the lower effects, actors and enemies, shots, the
// heroine, particles, beams, heavy shots, the upper effects, popups, the
// conversation, the HUD, the slow-motion afterimage, the fade and the pause
// menu. Every pool is walked in slot order, so within a layer a lower slot
// lies below. Actors and enemies are drawn for any nonzero active or state
// field; every other pool draws the slots whose active flag is exactly 1.
#include "stage/stage_draw.h"

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "scenery/scenery.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/hud.h"
#include "stage/particles.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/player_draw.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"

namespace {

constexpr KitRect SCREEN{0, 0, 640, 480};
// The previous frame over this one at alpha 160 of 255.
constexpr uint32_t AFTERIMAGE_COLOUR = 0xA0FFFFFFu;

// The effects of one layer in slot order, those waiting to start left out:
// layer 1 lies under the sprites, layer 0 over them; no other layer is
// drawn.
void DrawEffectLayer(int32_t layer)
{
    for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
        const EffectSlot& effect = Effects[i];
        if (effect.active == 1 && effect.age >= 0 && effect.layer == layer) DrawEffect(i);
    }
}

// The stage objects of one layer in slot order; a slot of a layer other
// than the back and the front one is never drawn.
void DrawEnemyLayer(int32_t layer)
{
    for (EnemySlot& enemy : Enemies) {
        if (enemy.state != ENEMY_STATE_FREE && enemy.backLayer == layer) DrawEnemy(enemy);
    }
}

void DrawShotLayer()
{
    for (int32_t i = 0; i < SHOT_COUNT; ++i) {
        if (Shots[i].active == 1 && Shots[i].age >= 0) DrawShot(i);
    }
}

void DrawParticleLayer()
{
    for (int32_t i = 0; i < PARTICLE_COUNT; ++i) {
        if (Particles[i].active == 1 && Particles[i].age >= 0) DrawParticle(i);
    }
}

void DrawBeamLayer()
{
    for (int32_t i = 0; i < BEAM_COUNT; ++i) {
        if (Beams[i].active == 1) DrawBeam(i);
    }
}

void DrawHeavyShotLayer()
{
    for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
        if (HeavyShots[i].active == 1 && HeavyShots[i].age >= 0) DrawHeavyShot(i);
    }
}

void DrawPopupLayer()
{
    for (int32_t i = 0; i < POPUP_COUNT; ++i) {
        if (Popups[i].active == 1) DrawPopup(i);
    }
}

bool IsConversationPhase(int32_t phase)
{
    return phase >= STAGE_PHASE_BOSS_TALK && phase <= STAGE_PHASE_ENDING_TALK_3;
}

// The HUD gives way to the stage-7 conversations of phases 9 to 11 and to
// the ending's phases 13 to 15.
bool IsHudPhase(int32_t phase)
{
    switch (phase) {
        case STAGE_PHASE_OPENING_TALK:
        case STAGE_PHASE_ENDING_TALK_2:
        case STAGE_PHASE_ENDING_TALK_3:
        case STAGE_PHASE_CLASH:
        case STAGE_PHASE_ENDING:
        case STAGE_PHASE_FINAL_FADE: return false;
        default: return true;
    }
}

// Everything after the background: 2D, without depth test and fog, with
// the generator locked.
void DrawFlatLayers()
{
    RandomLockScope noDraws;
    DrawFlash();
    DrawCutIns();
    DrawEffectLayer(1);
    // Actors of type 100 and above under the enemies, the others over them,
    // then the second layer of slot 3.
    DrawActorsUnderEnemies();
    DrawEnemyLayer(ENEMY_LAYER_BACK);
    DrawEnemyLayer(ENEMY_LAYER_FRONT);
    DrawActorsOverEnemies();
    DrawActorRedraw();
    DrawShotLayer();
    DrawPlayer(PlayerState.state);
    DrawParticleLayer();
    DrawBeamLayer();
    DrawHeavyShotLayer();
    DrawEffectLayer(0);
    DrawPopupLayer();
    if (IsConversationPhase(StagePhase)) DrawPortraits();
    if (IsHudPhase(StagePhase)) DrawHud();
    SetBlendingType(KIT_BLEND_ALPHA);
    // The copy made before the clear: the whole previous frame, its HUD,
    // fade and pause menu included.
    if (SlowMotion) {
        DrawRotate(GameState.GameStateTextures.screenCopy, SCREEN, 0.0f, SCREEN, 0, AFTERIMAGE_COLOUR, KIT_BLEND_ALPHA);
    }
    DrawFade();
    if (PauseState.PauseOpen) DrawPause();
}

}  // namespace

void StageDraw()
{
    if (!BeginScene()) {
        Present();  // the back buffer as it stands
        return;
    }
    GameStateTexturesData& textures = GameState.GameStateTextures;
    // Nothing is drawn yet: the back buffer still holds the previous frame.
    if (SlowMotion) CopyFromBackBuffer(textures.screenCopy, 0, 0, SCREEN);
    ClearTarget(textures.clearColor);
    ClearDepth(1.0f);
    // Set every frame, whatever the previous frame's routines left.
    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 1);
    SetRenderState(KIT_RS_ZWRITEENABLE, 1);
    SetRenderState(KIT_RS_FOGENABLE, 1);
    SetBlendingType(KIT_BLEND_ALPHA);
    // The only drawing that may draw random numbers (stages 2 and 7).
    DrawStageScenery();
    SetRenderState(KIT_RS_FOGENABLE, 0);
    SetRenderState(KIT_RS_ZENABLE, 0);
    DrawFlatLayers();
    EndScene();
    Present();
}
