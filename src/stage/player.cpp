// The heroine's per-frame update: flight, dash and heat, the hyper start,
// the stun, dying, entry, exit and sink states, and the weapon switch.
#include "stage/player.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "shell/fade.h"
#include "shell/geometry.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/screen_effects.h"
#include "stage/solids.h"
#include "stage/weapons/weapon_routines.h"

PlayerStateData PlayerState;
int32_t BoundButtons[ACTION_STATE_COUNT];

namespace {

// The heroine's sounds.
constexpr int32_t SE_DASH = SE_AIR01;
constexpr int32_t SE_DEATH = SE_DON11;
constexpr int32_t SE_ENTRY = SE_POWER36;
constexpr int32_t SE_HYPER = SE_UP01;

constexpr int32_t FRAME_COUNTER_WRAP = 3600;
constexpr float HEAT_CAP = 3.0f;
constexpr double DASH_SPEED = 16.0;
constexpr double BOOST_SPEED = 10.0;
// The f32 0.8 widened: the momentum lost per frame.
constexpr double MOMENTUM_LOSS = 0.800000011920929;

bool Held(int32_t input)
{
    return InputTable[input] == KEY_HELD || InputTable[input] == KEY_PRESSED;
}

bool Pressed(int32_t input)
{
    return InputTable[input] == KEY_PRESSED;
}

bool AnyArrowHeld()
{
    return Held(INPUT_UP) || Held(INPUT_DOWN) || Held(INPUT_LEFT) || Held(INPUT_RIGHT);
}

// Adds to the heat with the 3.0 cap; true when the cap was reached.
bool AddCappedHeat(float amount)
{
    PlayerState.heat = static_cast<float>(static_cast<double>(PlayerState.heat) + amount);
    if (PlayerState.heat > HEAT_CAP) {
        PlayerState.heat = HEAT_CAP;
        return true;
    }
    return false;
}

void MoveByMomentum()
{
    PlayerStateData& p = PlayerState;
    p.x = static_cast<float>(p.x + std::cos(p.moveAngle) * p.speed);
    p.y = static_cast<float>(p.y + std::sin(p.moveAngle) * p.speed);
}

void ClampToField()
{
    PlayerStateData& p = PlayerState;
    if (p.x > 640) p.x = 640;
    if (p.x < 0) p.x = 0;
    if (p.y > 480) p.y = 480;
    if (p.y < 0) p.y = 0;
}

// Any frame that ends with momentum left is a dash frame.
void SettleMomentum()
{
    PlayerStateData& p = PlayerState;
    if (p.speed > 0) {
        p.state = PLAYER_DASH;
        p.speed -= MOMENTUM_LOSS;
    } else {
        p.speed = 0;
        p.state = PLAYER_FREE;
    }
}

void AdvanceFrameCounter()
{
    PlayerState.frameCounter += 1;
    if (PlayerState.frameCounter > FRAME_COUNTER_WRAP) PlayerState.frameCounter = 1;
}

void DecayHeat(bool useOption)
{
    PlayerStateData& p = PlayerState;
    p.heat = static_cast<float>(static_cast<double>(p.heat) - 0.01f);
    if (useOption && p.option == 2) p.heat = static_cast<float>(static_cast<double>(p.heat) - 0.0035f);
    if (p.heat < 0) p.heat = 0;
}

void EaseShownHp()
{
    PlayerStateData& p = PlayerState;
    if (p.shownHp > p.hp + 5) {
        p.shownHp -= 5;
    } else if (p.shownHp > p.hp) {
        p.shownHp -= 1;
    }
}

void BuildBoundButtons()
{
    for (int32_t& entry : BoundButtons) entry = KEY_FREE;
    const int32_t a = PlayerState.weaponA;
    const int32_t b = PlayerState.weaponB;
    // A weapon outside the table binds nothing rather than writing past it.
    if (a >= 0 && a < ACTION_STATE_COUNT) BoundButtons[a] = InputTable[INPUT_Z];
    if (b >= 0 && b < ACTION_STATE_COUNT) {
        BoundButtons[b] = a == b ? std::max(InputTable[INPUT_Z], InputTable[INPUT_X]) : InputTable[INPUT_X];
    }
}

// The vulcan also starts from its button held since an earlier frame.
bool VulcanButtonHeld(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    return boundButtons[PLAYER_VULCAN] == KEY_HELD && InputTable[INPUT_C] != KEY_HELD;
}

void StartState(int32_t state)
{
    PlayerState.state = state;
    PlayerState.stateTimer = 0;
    PlayerState.maySwitch = 0;
}

// Free flight and dash (states 0 and 2).
void UpdatePlayerFree(const int32_t boundButtons[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    if (Pressed(INPUT_C)) {
        p.frameCounter = 0;
        p.state = PLAYER_DASH;
        // Overheating leaves the dash itself alone: the momentum below puts
        // the state back to 2, so only this frame's boost gives way to the
        // arrow movement.
        if (AddCappedHeat(0.25f)) p.state = PLAYER_FREE;
        p.aim = GetEightWayDirection();
        p.speed = DASH_SPEED;
        p.moveAngle = p.aim;
        PlaySE(SE_DASH);
        SpawnEffect(EFFECT_DASH_RING, p.x, p.y, p.aim, 0);
    }
    if (Held(INPUT_C) && p.state == PLAYER_DASH) {
        if (p.speed < BOOST_SPEED) {
            p.speed = BOOST_SPEED;
            if (AddCappedHeat(0.014f)) p.state = PLAYER_FREE;
        }
        if (AnyArrowHeld()) TurnToward(p.aim, GetEightWayDirection(), 0.08f);
        p.moveAngle = p.aim;
        // The ring trail; in slow motion the rings point right.
        if (p.frameCounter % 6 == 0) SpawnEffect(EFFECT_DASH_RING, p.x, p.y, SlowMotion ? 0.0f : p.aim, 0);
    } else {
        if (Held(INPUT_UP)) p.y = static_cast<float>(p.y - 4.0);
        if (Held(INPUT_DOWN)) p.y = static_cast<float>(p.y + 4.0);
        if (Held(INPUT_LEFT)) p.x = static_cast<float>(p.x - 4.0);
        if (Held(INPUT_RIGHT)) p.x = static_cast<float>(p.x + 4.0);
        if (SlowMotion && p.frameCounter % 6 == 0) SpawnEffect(EFFECT_DASH_RING, p.x, p.y, 0.0f, 0);
    }
    MoveByMomentum();
    SettleMomentum();
    // Z wins when both are pressed; the weapon's routine first runs next frame.
    if (Pressed(INPUT_Z)) {
        StartState(p.weaponA);
    } else if (Pressed(INPUT_X)) {
        StartState(p.weaponB);
    }
    if (VulcanButtonHeld(boundButtons)) StartState(PLAYER_VULCAN);
    ClampToField();
}

// Hit stun (state 1): 22 frames after a hit, or a dash out of it.
void UpdatePlayerStun(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    MoveByMomentum();
    if (p.speed > 0) {
        p.speed -= MOMENTUM_LOSS;
    } else {
        p.speed = 0;
    }
    ClampToField();
    if (Pressed(INPUT_C)) DashCancel();
    // KEPT: the end of the stun overrides a DashCancel of the same frame.
    const int32_t t = p.stateTimer;
    p.stateTimer += 1;
    if (t > 20) {
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
        p.maySwitch = 1;
    }
}

// Dying (state 37): never ends by itself; the stage ends once the fade
// started at frame 100 has finished.
void UpdatePlayerDying(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    if (p.stateTimer == 0) {
        p.aim = 0;
        SpawnEffect(EFFECT_DEATH_BURST, p.x, p.y, 0.0f, 0);
    }
    if (p.stateTimer == 40) {
        for (float a : {0.0f, 1.57079637f, PI_F, 4.71238899f}) SpawnParticles(0, 10, p.x, p.y, a);
        PlaySE(SE_DEATH);
    }
    const int32_t t = p.stateTimer;
    p.stateTimer += 1;
    if (t == 100) StartFade(FADE_COVER_WIPE, 0.01f);
    p.maySwitch = 0;
}

// Entry (state 38): flies in from x -100 at frame 80, slows and drifts back
// a little; hands over to free flight after its 152nd frame.
void UpdatePlayerEntry(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    if (p.stateTimer == 80) {
        p.moveAngle = 0;
        p.aim = 0;
        p.speed = 12.0;
        PlaySE(SE_ENTRY);
    }
    if (p.stateTimer >= 80) {
        // KEPT: no clamp and no floor on the speed, so she drifts back.
        MoveByMomentum();
        p.speed -= 0.26666667064030963;
    }
    const int32_t t = p.stateTimer;
    p.stateTimer += 1;
    if (t > 150) {
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
    }
    p.maySwitch = 0;
}

// The tail both exits share: the dash sound, the ring trail and the timer.
void FinishExitFrame()
{
    PlayerStateData& p = PlayerState;
    if (p.stateTimer == 1) PlaySE(SE_DASH);
    if (p.stateTimer % 6 == 0) SpawnEffect(EFFECT_DASH_RING, p.x, p.y, p.aim, 0);
    p.stateTimer += 1;
    p.maySwitch = 0;
}

// Exit up (state 39): leaves up and to the right until y -100; never ends
// and never clamps.
void UpdatePlayerExitUp(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    p.aim = -1.0471976f;
    p.speed = 10.0;
    p.moveAngle = -1.0471975803375244;
    if (p.y > -100) MoveByMomentum();
    FinishExitFrame();
}

// Exit right (state 40): leaves to the right until x 700; never ends and
// never clamps.
void UpdatePlayerExitRight(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    p.aim = 0;
    p.speed = 12.0;
    p.moveAngle = 0;
    if (p.x < 700) p.x = static_cast<float>(p.x + 12.0);
    FinishExitFrame();
}

// Sink (state 41): sinks for 102 frames, then free flight.
void UpdatePlayerSink(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    p.speed = 0;
    p.moveAngle = 0;
    p.aim = 0;
    p.y = static_cast<float>(p.y + 2.0);
    p.maySwitch = 0;
    const int32_t t = p.stateTimer;
    p.stateTimer += 1;
    if (t > 100) {
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
    }
}

// The routine of each action state; the weapon routines are in
// src/stage/weapons, one file per weapon. The states that no weapon leads
// to (15, 16, 17, 30) fly free, and so does any number outside the table:
// the heroine is never left in a state that nothing moves her out of.
const PlayerStateRoutine PlayerStateRoutines[ACTION_STATE_COUNT] = {
    /* PLAYER_FREE */ UpdatePlayerFree,
    /* PLAYER_STUN */ UpdatePlayerStun,
    /* PLAYER_DASH */ UpdatePlayerFree,
    /* PLAYER_BEAM_RIFLE */ UpdateBeamRifle,
    /* PLAYER_BEAM_RIFLE_HYPER */ UpdateBeamRifleHyper,
    /* PLAYER_BEAM_RIFLE_FOLLOW */ UpdateBeamRifleFollow,
    /* PLAYER_BAZOOKA */ UpdateBazooka,
    /* PLAYER_BAZOOKA_HYPER */ UpdateBazookaHyper,
    /* PLAYER_SWORD */ UpdateSword,
    /* PLAYER_SWORD_HYPER */ UpdateSwordHyper,
    /* PLAYER_SWORD_COMBO2 */ UpdateSwordCombo2,
    /* PLAYER_SWORD_COMBO3 */ UpdateSwordCombo3,
    /* PLAYER_SWORD_ALT */ UpdateSwordAlt,
    /* PLAYER_VULCAN */ UpdateVulcan,
    /* PLAYER_VULCAN_HYPER */ UpdateVulcanHyper,
    /* PLAYER_UNUSED_15 */ nullptr,
    /* PLAYER_UNUSED_16 */ nullptr,
    /* PLAYER_UNUSED_17 */ nullptr,
    /* PLAYER_HIGHMAT */ UpdateHighmat,
    /* PLAYER_HIGHMAT_HYPER */ UpdateHighmatHyper,
    /* PLAYER_SPREAD */ UpdateSpread,
    /* PLAYER_SPREAD_HYPER */ UpdateSpreadHyper,
    /* PLAYER_SPREAD_FOLLOW */ UpdateSpreadFollow,
    /* PLAYER_BEAM_BAZOOKA */ UpdateBeamBazooka,
    /* PLAYER_BEAM_BAZOOKA_HYPER */ UpdateBeamBazookaHyper,
    /* PLAYER_HYPER_RIFLE */ UpdateHyperRifle,
    /* PLAYER_HYPER_RIFLE_HYPER */ UpdateHyperRifleHyper,
    /* PLAYER_HYPER_RIFLE_FOLLOW */ UpdateHyperRifleFollow,
    /* PLAYER_MISSILE */ UpdateMissile,
    /* PLAYER_MISSILE_HYPER */ UpdateMissileHyper,
    /* PLAYER_UNUSED_30 */ nullptr,
    /* PLAYER_TRAP */ UpdateTrap,
    /* PLAYER_TRAP_HYPER */ UpdateTrapHyper,
    /* PLAYER_FLAME */ UpdateFlame,
    /* PLAYER_FLAME_HYPER */ UpdateFlameHyper,
    /* PLAYER_BLADE */ UpdateBlade,
    /* PLAYER_BLADE_HYPER */ UpdateBladeHyper,
    /* PLAYER_DYING */ UpdatePlayerDying,
    /* PLAYER_ENTRY */ UpdatePlayerEntry,
    /* PLAYER_EXIT_UP */ UpdatePlayerExitUp,
    /* PLAYER_EXIT_RIGHT */ UpdatePlayerExitRight,
    /* PLAYER_SINK */ UpdatePlayerSink,
};
static_assert(std::size(PlayerStateRoutines) == ACTION_STATE_COUNT);

PlayerStateRoutine RoutineOfState(int32_t state)
{
    if (state < 0 || state >= ACTION_STATE_COUNT || PlayerStateRoutines[state] == nullptr) return UpdatePlayerFree;
    return PlayerStateRoutines[state];
}

bool MayStartHyper()
{
    const PlayerStateData& p = PlayerState;
    if (!Pressed(INPUT_V) || p.hyper < 1.0f || p.invulnerability >= 70) return false;
    return p.state < PLAYER_DYING || p.state > PLAYER_SINK;
}

void StartHyper()
{
    PlayerStateData& p = PlayerState;
    const int32_t weapon = Held(INPUT_X) ? p.weaponB : p.weaponA;
    SpawnEffect(EFFECT_HYPER_BURST, p.x, p.y, 0.0f, 0);
    StartFlash();
    PlaySE(SE_HYPER);
    // Widened so that no weapon value can overflow; a state outside the
    // table flies free.
    p.state = static_cast<int32_t>(static_cast<int64_t>(weapon) + 1);
    p.hyper = static_cast<float>(static_cast<double>(p.hyper) - 1.0f);
    p.invulnerability = 100;
    p.stateTimer = 0;
    SpawnPopup(POPUP_HIT, 0, p.x, p.y);
    p.maySwitch = 0;
}

// After the state's routine: a Z or X press switches weapons once the
// routine has allowed it, and the vulcan's held button starts the vulcan.
void RunWeaponSwitchTail()
{
    PlayerStateData& p = PlayerState;
    if (p.maySwitch != 1) return;
    if (Pressed(INPUT_Z) && p.state != p.weaponA) {
        StartState(p.weaponA);
    } else if (Pressed(INPUT_X) && p.state != p.weaponB) {
        StartState(p.weaponB);
    }
    if (VulcanButtonHeld(BoundButtons)) StartState(PLAYER_VULCAN);
}

}  // namespace

float GetEightWayDirection()
{
    const bool up = Held(INPUT_UP);
    const bool down = Held(INPUT_DOWN);
    const bool left = Held(INPUT_LEFT);
    const bool right = Held(INPUT_RIGHT);
    if (up) {
        if (left) return 3.926991f;
        if (right) return 5.4977875f;
        return 4.712389f;
    }
    if (down) {
        if (left) return 2.3561945f;
        if (right) return 0.7853982f;
        return 1.5707964f;
    }
    if (right) return 0.0f;
    if (left) return 3.1415927f;
    return 0.0f;
}

void ResetPlayer()
{
    PlayerStateData& p = PlayerState;
    p.moveAngle = 0;
    p.speed = 0;
    p.hp = 1000;
    p.shownHp = 1000;
    p.maxHp = 1000;
    p.active = 1;
    p.lockTarget = -1;
    p.markerTimer = 0;
    p.lockMode = 1;
    p.invulnerability = 20;
    p.aim = 0;
    p.state = PLAYER_ENTRY;
    p.stateTimer = 0;
    p.frameCounter = 0;
    p.heat = 0;
    p.hyper = 0;
    p.maySwitch = 1;
    p.bossPresent = 0;
    p.x = -100;
    p.y = 240;
    p.prevX = -100;
    p.prevY = 240;
}

void UpdatePlayer()
{
    PlayerStateData& p = PlayerState;
    BuildBoundButtons();
    if (p.active == 1) {
        p.prevX = p.x;
        p.prevY = p.y;
        AdvanceFrameCounter();
        if (p.invulnerability > 0) {
            p.invulnerability -= 1;
        } else if (p.invulnerability < 0) {
            p.invulnerability += 1;
        }
        DecayHeat(true);
        EaseShownHp();
        if (p.markerTimer > 0) p.markerTimer -= 1;

        RebuildLockList();
        if (!IsInLockList(p.lockTarget)) p.lockTarget = -1;
        CycleLockTarget();

        // A hyper cuts any weapon routine, the stun and the dash short; its
        // routine runs in this same frame.
        if (MayStartHyper()) StartHyper();

        const bool sinking = p.state == PLAYER_SINK;
        RoutineOfState(p.state)(BoundButtons);
        if (!sinking) RunWeaponSwitchTail();
    }
    // Also when the heroine is not active.
    PushPlayerOutOfSolids();
    PushPlayerOutOfSolids();
}

void UpdatePlayerInTalk()
{
    PlayerStateData& p = PlayerState;
    if (p.active != 1) return;
    AdvanceFrameCounter();
    DecayHeat(false);
    EaseShownHp();
    if (p.markerTimer > 0) p.markerTimer -= 1;

    // The list is not kept during a conversation: the locked target is
    // tested against the field instead.
    if (p.lockTarget >= 0 && !IsTargetOnField(p.lockTarget)) p.lockTarget = -1;
    CycleLockTarget();

    if (p.state == PLAYER_FREE || p.state == PLAYER_DASH) {
        const double left = Held(INPUT_LEFT) ? 4.0 : 0.0;
        const double right = Held(INPUT_RIGHT) ? 4.0 : 0.0;
        const double up = Held(INPUT_UP) ? 4.0 : 0.0;
        const double down = Held(INPUT_DOWN) ? 4.0 : 0.0;
        p.x = static_cast<float>(p.x - left + right + std::cos(p.moveAngle) * p.speed);
        p.y = static_cast<float>(p.y - up + down + std::sin(p.moveAngle) * p.speed);
        SettleMomentum();
        ClampToField();
    } else if (p.state == PLAYER_DYING) {
        const int32_t t = p.stateTimer;
        p.stateTimer += 1;
        if (t == 100) StartFade(FADE_COVER_WIPE, 0.01f);
    }
    // Every other state holds still through the conversation.
}

void DashCancel()
{
    PlayerStateData& p = PlayerState;
    p.frameCounter = 0;
    AddCappedHeat(0.4f);
    p.aim = GetEightWayDirection();
    p.speed = DASH_SPEED;
    p.moveAngle = p.aim;
    PlaySE(SE_DASH);
    SpawnEffect(EFFECT_DASH_OUT, p.x, p.y, p.aim, 0);
    p.state = PLAYER_DASH;
}
