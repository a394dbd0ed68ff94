// The homing missile: pods that stay beside the heroine, at most five, and
// the hyper that launches five at once or sends the ones out to attack.
#include "shell/geometry.h"
#include "shell/sound.h"
#include "stage/lockon.h"
#include "stage/shots/heavy_shots.h"
#include "stage/weapons/weapon_blocks.h"
#include "stage/weapons/weapon_routines.h"

namespace {

constexpr int32_t SE_LAUNCH = SE_BURST00;
constexpr int32_t POD_LIMIT = 5;

bool IsPod(const HeavyShotSlot& shot)
{
    return shot.active == 1 && (shot.type == HEAVY_MISSILE_POD || shot.type == HEAVY_FIRING_POD);
}

// Over the whole pool: the heroine is the only one who fires pods.
int32_t CountPods()
{
    int32_t n = 0;
    for (const HeavyShotSlot& shot : HeavyShots) n += IsPod(shot) ? 1 : 0;
    return n;
}

}  // namespace

// State 28: a pod launched backwards at t = 20 unless five are out; the
// switch is allowed either way. The aim is the target's, never the arrows'.
void UpdateMissile(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) p.aim = GetTargetAngle(p.lockTarget);
    if (t == 20) {
        if (CountPods() < POD_LIMIT) {
            const float back = static_cast<float>(static_cast<double>(p.aim) + PI_F);
            SpawnWeaponHeavyShot(HEAVY_MISSILE_POD, p.x, p.y, back, 0, -1);
            PlaySE(SE_LAUNCH);
        }
        SwitchOn();
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfter(30);
    CancelAfter(20);
}

// State 29: at t = 10, with no pod out, five pods a fifth of a turn apart
// at ages 0 to 40; with pods out, every one of them turns to its beam.
void UpdateMissileHyper(const int32_t[ACTION_STATE_COUNT])
{
    PlayerStateData& p = PlayerState;
    const int32_t t = p.stateTimer;
    if (t == 0) {
        p.aim = GetTargetAngle(p.lockTarget);
        CutIn();
    }
    if (t == 10) {
        if (CountPods() == 0) {
            for (int32_t i = 0; i < POD_LIMIT; ++i) {
                const double turn = i * static_cast<double>(0.2f) * TWO_PI_F;
                const float angle = static_cast<float>(turn + p.aim);
                SpawnWeaponHeavyShot(HEAVY_MISSILE_POD, p.x, p.y, angle, 10 * i, -1);
            }
            PlaySE(SE_LAUNCH);
        } else {
            for (HeavyShotSlot& shot : HeavyShots) {
                if (!IsPod(shot)) continue;
                shot.age = 0;
                shot.type = HEAVY_FIRING_POD;
            }
        }
    }
    Drift(DRIFT_LOSS);
    ClampHeroineToField();
    EndAfter(30);
    CancelAfter(20);
}
