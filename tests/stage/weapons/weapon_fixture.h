// The common set-up of the weapon tests: an empty stage world, the heroine
// flying free in the middle of the field with two weapons, and frames of
// UpdatePlayer driven by scripted keys, each recorded with the state it
// left and what it spawned. The pools are not updated, so what a frame
// spawns stays where it was put.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/sprite_tables.h"
#include "support/stage_reset.h"

// One spawn of a frame.
enum SpawnPool : char { POOL_SHOT = 'S', POOL_HEAVY = 'H', POOL_BEAM = 'B', POOL_EFFECT = 'E' };
struct SpawnRecord {
    SpawnPool pool;
    int32_t type;  // shot or heavy-shot type, beam or effect kind
    float x;
    float y;
    float angle;
    int32_t slot;
};

// One frame of the heroine: the state and timer it was entered with, those
// it left, and its spawns and sounds.
struct FrameRecord {
    int32_t stateIn;
    int32_t t;      // stateTimer on entry
    int32_t state;  // after the frame, as the rest
    int32_t stateTimer;
    float x;
    float y;
    float aim;
    float heat;
    double speed;
    double moveAngle;
    std::vector<SpawnRecord> spawns;
    std::vector<int32_t> sounds;

    int Count(SpawnPool pool, int32_t type = -1) const
    {
        int n = 0;
        for (const SpawnRecord& s : spawns) n += s.pool == pool && (type < 0 || s.type == type) ? 1 : 0;
        return n;
    }
    bool Sounded(int32_t id) const
    {
        for (int32_t s : sounds) {
            if (s == id) return true;
        }
        return false;
    }
};

class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStagePools();
        ClearSpriteTables();
        ResetShots();
        ResetHeavyShots();
        ResetBeams();
        ResetParticles();
        ClearEffects();
        FadeState.mode = FADE_NONE;
        SlowMotion = 0;
        ClearInput();
        PlayerState = PlayerStateData{};
        Arm(WEAPON_BEAM_RIFLE, WEAPON_BAZOOKA);
        ResetPlayer();
        Fly();
        RandomSeed(1);
        for (bool& active : shotWasActive_) active = false;
        for (bool& active : heavyWasActive_) active = false;
        for (bool& active : effectWasActive_) active = false;
        frames_.clear();
        beforeUpdate = nullptr;
    }

    static void Arm(int32_t weaponA, int32_t weaponB)
    {
        PlayerState.weaponA = weaponA;
        PlayerState.weaponB = weaponB;
    }

    // Free flight at (x, y), hittable, no momentum, no lock target.
    static void Fly(float x = 320, float y = 240)
    {
        PlayerStateData& p = PlayerState;
        p.state = PLAYER_FREE;
        p.stateTimer = 0;
        p.invulnerability = 0;
        p.x = x;
        p.y = y;
        p.aim = 0;
        p.speed = 0;
        p.moveAngle = 0;
        p.maySwitch = 1;
    }

    // A lockable enemy at (x, y) in slot `slot`.
    static void PlaceTarget(int32_t slot, float x, float y)
    {
        Enemies[slot].state = ENEMY_STATE_ACTIVE;
        Enemies[slot].targetable = 1;
        Enemies[slot].x = x;
        Enemies[slot].y = y;
    }

    // One stage frame of the heroine with these inputs down (their states
    // step as a poll would): the beam list emptied, the sound gates re-armed,
    // UpdatePlayer. Returns the frame's record.
    const FrameRecord& Frame(std::initializer_list<int> down = {})
    {
        std::vector<int> keys(down);
        return Frame(keys);
    }
    const FrameRecord& Frame(const std::vector<int>& down)
    {
        for (int i = 0; i < INPUT_COUNT; ++i) {
            bool isDown = false;
            for (int d : down) isDown = isDown || d == i;
            InputTable[i] = NextKeyState(InputTable[i], isDown);
        }
        RearmSoundEffects();
        ClearBeams();
        if (beforeUpdate) beforeUpdate();
        FrameRecord record{};
        record.stateIn = PlayerState.state;
        record.t = PlayerState.stateTimer;
        UpdatePlayer();
        record.state = PlayerState.state;
        record.stateTimer = PlayerState.stateTimer;
        record.x = PlayerState.x;
        record.y = PlayerState.y;
        record.aim = PlayerState.aim;
        record.heat = PlayerState.heat;
        record.speed = PlayerState.speed;
        record.moveAngle = PlayerState.moveAngle;
        for (int32_t i = 0; i < SHOT_COUNT; ++i) {
            const ShotSlot& s = Shots[i];
            if (s.active == 1 && !shotWasActive_[i]) record.spawns.push_back({POOL_SHOT, s.type, s.x, s.y, s.angle, i});
            shotWasActive_[i] = s.active == 1;
        }
        for (int32_t i = 0; i < HEAVY_SHOT_COUNT; ++i) {
            const HeavyShotSlot& s = HeavyShots[i];
            if (s.active == 1 && !heavyWasActive_[i]) {
                record.spawns.push_back({POOL_HEAVY, s.type, s.x, s.y, s.angle, i});
            }
            heavyWasActive_[i] = s.active == 1;
        }
        for (int32_t i = 0; i < BEAM_COUNT; ++i) {
            const BeamSlot& b = Beams[i];
            if (b.active == 1) record.spawns.push_back({POOL_BEAM, b.kind, b.x, b.y, b.angle, i});
        }
        for (int32_t i = 0; i < EFFECT_COUNT; ++i) {
            const EffectSlot& e = Effects[i];
            if (e.active == 1 && !effectWasActive_[i])
                record.spawns.push_back({POOL_EFFECT, e.kind, e.x, e.y, e.angle, i});
            effectWasActive_[i] = e.active == 1;
        }
        for (int32_t id = 0; id < SE_ID_COUNT; ++id) {
            if (SEBank.ids[id].mayPlay == 0) record.sounds.push_back(id);
        }
        frames_.push_back(record);
        return frames_.back();
    }

    // Frames with the same keys down until the heroine is back in free
    // flight or the dash (at most `limit`); the number run.
    int RunToEnd(std::initializer_list<int> down = {}, int limit = 400)
    {
        int n = 0;
        do {
            Frame(down);
            ++n;
        } while (PlayerState.state != PLAYER_FREE && PlayerState.state != PLAYER_DASH && n < limit);
        return n;
    }

    // Every spawn of the recorded frames into `pool`, with the state and t
    // of its frame.
    struct TimedSpawn {
        int32_t state;
        int32_t t;
        SpawnRecord spawn;
    };
    std::vector<TimedSpawn> SpawnsInto(SpawnPool pool, int32_t type = -1) const
    {
        std::vector<TimedSpawn> out;
        for (const FrameRecord& f : frames_) {
            for (const SpawnRecord& s : f.spawns) {
                if (s.pool == pool && (type < 0 || s.type == type)) out.push_back({f.stateIn, f.t, s});
            }
        }
        return out;
    }

    static int CountActiveHeavy(int32_t type)
    {
        int n = 0;
        for (const HeavyShotSlot& s : HeavyShots) n += s.active == 1 && s.type == type ? 1 : 0;
        return n;
    }

    std::vector<FrameRecord> frames_;
    // Runs after the beam list is emptied, before UpdatePlayer.
    std::function<void()> beforeUpdate;

private:
    bool shotWasActive_[SHOT_COUNT];
    bool heavyWasActive_[HEAVY_SHOT_COUNT];
    bool effectWasActive_[EFFECT_COUNT];
};
