// The trap: a trap laid where the heroine is, at most three at a time, and
// the hyper that lays four about her without the limit.
#include "shell/sound.h"
#include "stage/shots/heavy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_TRAP = SE_PI2;
constexpr int32_t TRAP_LIMIT = 3;
// A quarter turn, as the double the hyper turns by.
constexpr double QUARTER_TURN = 1.5707963705062866;

int32_t CountTraps()
{
    int32_t n = 0;
    for (const HeavyShotSlot& shot : HeavyShots) n += shot.active == 1 && shot.type == HEAVY_TRAP ? 1 : 0;
    return n;
}

}  // namespace

// State 31: a trap at t = 10 unless three lie in the field; the switch is
// allowed either way.
void UpdateTrap(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) p.aim = 0;
    if (t == 10) {
        if (CountTraps() < TRAP_LIMIT) {
            SpawnWeaponHeavyShot(HEAVY_TRAP, p.x, p.y, p.aim, 0, -1);
            PlaySE(SE_TRAP);
        }
        SwitchOn();
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(10);
    EndAfter(20);
}

// State 32: four traps 150 pixels right of, below, left of and above her,
// at t = 15, 19, 23 and 27; silent.
void UpdateTrapHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        p.aim = 0;
        CutIn();
    }
    if (t >= 15 && t <= 27 && (t - 15) % 4 == 0) {
        const int32_t k = (t - 15) / 4;
        const FieldPoint trap = PointFromHeroine(150, 0, k * QUARTER_TURN);
        SpawnWeaponHeavyShot(HEAVY_TRAP, trap.x, trap.y, 0, 0, -1);
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    CancelAfter(31);
    EndAfterAndSwitch(40);
}
