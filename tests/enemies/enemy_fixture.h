// Small tables and a stage block of the tests' own for the enemy pool.
#pragma once

#include <gtest/gtest.h>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "shell/config.h"
#include "shell/sound.h"
#include "stage/game_state.h"
#include "support/audio_fixtures.h"
#include "support/headless_game.h"
#include "support/sprite_tables.h"
#include "support/stage_reset.h"
#include "support/stg_writer.h"

// Sprite, body and motion ids of the fixture's tables.
enum : int32_t {
    TEST_BODY_PLAIN = 1,    // one 20 x 10 part, destruction kind 3
    TEST_BODY_SOLID = 2,    // one part of solid type 1
    TEST_MOTION_STILL = 1,  // one frame, nothing moves
};

class EnemyTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetStagePools();
        ClearSpriteTables();
        SpawnTimer = 0;
        SpawnCursor = 0;
        StagePhase = 0;
        Difficulty = DIFFICULTY_NORMAL;
        RandomSeed(0);
        SetStillMotion(TEST_MOTION_STILL, 1);
        SpriteDefs[1] = SpriteDef{0, 0, 20, 10, 1, 1, {0, 0}, {0, 0}, {5, 5, 0}, 0, SOLID_NONE, 0};
        SpriteDefs[2] = SpriteDef{0, 0, 60, 60, 1, 1, {0, 0}, {0, 0}, {25, 25, 0}, 30, SOLID_BOX, 0};
        Body(TEST_BODY_PLAIN, 1, 3);
        Body(TEST_BODY_SOLID, 2, 1);
    }

    // A body of one root part.
    static void Body(int32_t id, int32_t sprite, int32_t destructionKind)
    {
        SetBodyPart(id, 0, sprite, -1);
        BodyDefs[id].destructionKind = destructionKind;
    }

    EnemyTest& Set(int record, const std::string& element, double value)
    {
        stg.Set(0, record, element, value);
        return *this;
    }

    // A timeline record of one step of `duration` frames that ends the
    // object, shown in the plain body.
    void Object(int record, int delay, int duration = 1000)
    {
        Set(record, "valid", 1);
        Set(record, "delay", delay);
        Set(record, "duration[0]", duration);
        Set(record, "body[0]", TEST_BODY_PLAIN);
        Set(record, "motion[0]", TEST_MOTION_STILL);
        Set(record, "hp", 10);
    }

    // One step of a record.
    void Step(int record, int step, int duration, int mode = MOVEMENT_FREE, int body = TEST_BODY_PLAIN)
    {
        std::string at = "[" + std::to_string(step) + "]";
        Set(record, "duration" + at, duration);
        Set(record, "movementMode" + at, mode);
        Set(record, "body" + at, body);
        Set(record, "motion" + at, TEST_MOTION_STILL);
    }

    void Load()
    {
        stg.WriteTo(kit.Folder());
        LoadStageTable(0);
    }

    // A bank of short tones for every sound id, gates open.
    void LoadSounds()
    {
        ConfigRecord = DefaultConfigRecord();
        SEBank = SEBankData{};
        std::vector<uint8_t> wave = ToneWave(1, 11025, 8, 0.01);
        for (const SoundEffectDef& def : SoundEffectTable) {
            if (def.file) kit.Folder().Write(def.file + 1, wave);  // the names begin with a backslash
        }
        LoadSoundBank();
        RearmSoundEffects();
        kit.Audio().events.clear();
    }

    // The sound ids started since the last call, in order.
    std::vector<int32_t> PlayedSounds()
    {
        std::vector<int32_t> ids;
        for (const HeadlessAudioEvent& event : kit.Audio().Of(HeadlessAudioOp::SoundStart)) {
            for (int32_t id = 0; id < SE_ID_COUNT; ++id) {
                int32_t slot = SEBank.ids[id].slot;
                if (slot == SE_NO_SLOT) continue;
                for (const KitSound& buffer : SEBank.slots[slot].buffers) {
                    if (buffer.id == event.object) ids.push_back(id);
                }
            }
        }
        kit.Audio().events.clear();
        return ids;
    }

    HeadlessKit kit;
    StgWriter stg{1};
};
