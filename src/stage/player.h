// The heroine: her record, the action states and weapon numbering, and the
// per-frame update that flies her, dashes, starts hypers and weapons, and
// runs her stun, dying, entry, exit and sink states.
#pragma once

#include <cstdint>

// One routine per action state. Weapon states are named by the action state
// of the weapon's normal attack (its WeaponId); the hyper form is that + 1.
enum ActionState : int32_t {
    PLAYER_FREE = 0,
    PLAYER_STUN = 1,
    PLAYER_DASH = 2,
    PLAYER_BEAM_RIFLE = 3,
    PLAYER_BEAM_RIFLE_HYPER = 4,
    PLAYER_BEAM_RIFLE_FOLLOW = 5,  // fired while dashing
    PLAYER_BAZOOKA = 6,
    PLAYER_BAZOOKA_HYPER = 7,
    PLAYER_SWORD = 8,
    PLAYER_SWORD_HYPER = 9,
    PLAYER_SWORD_COMBO2 = 10,
    PLAYER_SWORD_COMBO3 = 11,
    PLAYER_SWORD_ALT = 12,  // the dash swing
    PLAYER_VULCAN = 13,
    PLAYER_VULCAN_HYPER = 14,
    PLAYER_UNUSED_15 = 15,  // 15, 16, 17 and 30: no routine, no weapon leads here
    PLAYER_UNUSED_16 = 16,
    PLAYER_UNUSED_17 = 17,
    PLAYER_HIGHMAT = 18,
    PLAYER_HIGHMAT_HYPER = 19,
    PLAYER_SPREAD = 20,
    PLAYER_SPREAD_HYPER = 21,
    PLAYER_SPREAD_FOLLOW = 22,
    PLAYER_BEAM_BAZOOKA = 23,
    PLAYER_BEAM_BAZOOKA_HYPER = 24,
    PLAYER_HYPER_RIFLE = 25,
    PLAYER_HYPER_RIFLE_HYPER = 26,
    PLAYER_HYPER_RIFLE_FOLLOW = 27,
    PLAYER_MISSILE = 28,
    PLAYER_MISSILE_HYPER = 29,
    PLAYER_UNUSED_30 = 30,
    PLAYER_TRAP = 31,
    PLAYER_TRAP_HYPER = 32,
    PLAYER_FLAME = 33,
    PLAYER_FLAME_HYPER = 34,
    PLAYER_BLADE = 35,
    PLAYER_BLADE_HYPER = 36,
    PLAYER_DYING = 37,
    PLAYER_ENTRY = 38,
    PLAYER_EXIT_UP = 39,     // leaves up and to the right
    PLAYER_EXIT_RIGHT = 40,  // leaves to the right
    PLAYER_SINK = 41,
    ACTION_STATE_COUNT = 42,
};

// A weapon in play: the action state of its normal attack.
enum WeaponId : int32_t {
    WEAPON_BEAM_RIFLE = PLAYER_BEAM_RIFLE,
    WEAPON_BAZOOKA = PLAYER_BAZOOKA,
    WEAPON_SWORD = PLAYER_SWORD,
    WEAPON_VULCAN = PLAYER_VULCAN,
    WEAPON_HIGHMAT = PLAYER_HIGHMAT,
    WEAPON_SPREAD = PLAYER_SPREAD,
    WEAPON_BEAM_BAZOOKA = PLAYER_BEAM_BAZOOKA,
    WEAPON_HYPER_RIFLE = PLAYER_HYPER_RIFLE,
    WEAPON_MISSILE = PLAYER_MISSILE,
    WEAPON_TRAP = PLAYER_TRAP,
    WEAPON_FLAME = PLAYER_FLAME,
    WEAPON_BLADE = PLAYER_BLADE,
};

// The heroine's record. The weapons and the option are set by whoever
// starts the stage; ResetPlayer sets every other field.
struct PlayerStateData {
    int32_t active;           // 1 = exists and is updated
    int32_t frameCounter;     // 1..3600, wraps to 1; 0 at every dash start
    int32_t lockTarget;       // target id, -1 none
    int32_t markerTimer;      // frames left of the lock marker's pick animation
    int32_t lockMode;         // 1 lock-on on, 0 off
    int32_t invulnerability;  // steps toward 0 from either side; hittable only at 0
    int32_t hp;
    int32_t shownHp;  // eases down toward hp
    int32_t maxHp;
    int32_t state;       // ActionState
    int32_t stateTimer;  // frames in the current state
    float x;
    float y;
    float prevX;  // position at the start of this frame's update
    float prevY;
    float aim;          // facing and aim, radians
    float heat;         // the dash, boost and DashCancel cap their additions at 3.0
    float hyper;        // 0..3
    uint8_t maySwitch;  // 1 = a Z or X press may start that weapon now
    double moveAngle;   // direction of the momentum
    double speed;       // momentum along moveAngle, pixels per frame
    int32_t weaponA;    // WeaponId fired by Z
    int32_t weaponB;    // WeaponId fired by X
    int32_t option;     // 0..3; 2 = heat rises less and decays faster
    uint8_t bossPresent;
};

extern PlayerStateData PlayerState;

// Input states (KEY_*) by weapon state: the Z state at weaponA, the X state
// at weaponB, 0 elsewhere. Rebuilt at the top of every UpdatePlayer.
extern int32_t BoundButtons[ACTION_STATE_COUNT];

// The routine of one action state. Weapon routines read their own button
// from the bound buttons.
using PlayerStateRoutine = void (*)(const int32_t boundButtons[ACTION_STATE_COUNT]);

// The stage start's reset: every field but the weapons and the option.
void ResetPlayer();
// The per-frame update in the phases with play.
void UpdatePlayer();
// The per-frame update in the conversation phases.
void UpdatePlayerInTalk();
// Starts a dash out of any state (the stun and the weapon routines call it
// when C is pressed).
void DashCancel();

// The eight-way direction of the arrows held (up wins over down, right
// over left; none gives 0).
float GetEightWayDirection();
