// The lightning strike (58) and the breakable barrier (67): what the strike
// marks and fires on its frames, which objects it converts, how the
// converted ones go on in the same pass and the same frame's hits, and
// where the barrier breaks, glows and fires its exhaust.
#include "enemies/patterns/strike_barrier_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"
#include "shell/geometry.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/stage_scene.h"

namespace {

// Records of the strike tests: the body each shows in step 0 (or 3), and
// one step 5 that they all share.
enum : int {
    REC_STRIKER = 0,  // body 0
    REC_BODY_50 = 1,
    REC_BODY_51 = 2,
    REC_BODY_52 = 3,
    REC_BODY_53 = 4,
    REC_BODY_54 = 5,
    REC_51_IN_STEP_3 = 6,
};
constexpr float kStep5Angle = -0.75f;  // negative: taken as stored
constexpr float kStep5Heading = 2.5f;
constexpr float kStep5Speed = -1.5f;
constexpr int32_t kStep5Layer = -1;

class StrikeBarrierPatterns : public PatternTest {
public:
    void StrikeTables()
    {
        const std::pair<int, int> bodies[] = {{REC_STRIKER, 0},  {REC_BODY_50, 50}, {REC_BODY_51, 51},
                                              {REC_BODY_52, 52}, {REC_BODY_53, 53}, {REC_BODY_54, 54}};
        for (const auto& [record, body] : bodies) Set(record, "body[0]", body);
        Set(REC_51_IN_STEP_3, "body[3]", 51);
        for (int r = REC_STRIKER; r <= REC_51_IN_STEP_3; ++r) {
            Set(r, "startAngle[5]", kStep5Angle);
            Set(r, "startHeading[5]", kStep5Heading);
            Set(r, "startSpeed[5]", kStep5Speed);
            Set(r, "backLayer[5]", kStep5Layer);
        }
        Load();
    }

    // An object of `record` in slot `index`, in step `step` at frame 33.
    static EnemySlot& Object(int32_t index, int32_t record, float x, float y, int32_t step = 0)
    {
        EnemySlot& e = Enemies[index];
        e.state = ENEMY_STATE_ACTIVE;
        e.type = record;
        e.step = step;
        e.frame = 33;
        e.hp = 99;
        e.x = x;
        e.y = y;
        e.angle = 0.1f;
        e.heading = 0.2f;
        e.speed = 3;
        e.backLayer = 0;
        return e;
    }

    static bool Struck(const EnemySlot& e)
    {
        return e.step == STRIKE_STEP && e.frame == 0 && e.hp == STRUCK_HP && e.angle == kStep5Angle &&
               e.heading == kStep5Heading && e.speed == kStep5Speed && e.backLayer == kStep5Layer;
    }
};

TEST_F(StrikeBarrierPatterns, StrikeMarksMovesAndFiresOnItsFrames)
{
    for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        for (int32_t f : {0, 1, 2, 69, 70, 71, 99, 100, 101}) {
            SCOPED_TRACE(std::to_string(difficulty) + " frame " + std::to_string(f));
            Reset(difficulty, f);
            EXPECT_EQ(Run(58), 0);
            ExpectEffects(f == 1     ? std::vector<Spawned>{{31, 0, 0, 0}, {43, kHeroX, 30, 0}}
                          : f == 100 ? std::vector<Spawned>{{42, kPartX, 240, kPi / 2}}
                                     : std::vector<Spawned>{});
            ExpectBeams(f == 100 ? std::vector<Spawned>{{47, kPartX, 240, 0}} : std::vector<Spawned>{});
            EXPECT_EQ(PlayedSounds(), f == 100 ? std::vector<int32_t>{17} : std::vector<int32_t>{});
            // The object's own x, not its parts.
            EXPECT_EQ(Enemies[kSlot].x, f == 70 ? kHeroX : kSlotX);
            EXPECT_EQ(Enemies[kSlot].partX[kPart], kPartX);
        }
    }
}

TEST_F(StrikeBarrierPatterns, StrikeConvertsBodies51To53NearAnOnScreenStriker)
{
    StrikeTables();
    struct Case {
        const char* what;
        float strikerX;
        float strikerY;
        int32_t record;
        float dx;  // from the striker's x
        int32_t step = 0;
        int32_t state = ENEMY_STATE_ACTIVE;
        bool struck = true;
    } cases[] = {
        {"body 51", kSlotX, kSlotY, REC_BODY_51, 0},
        {"body 52", kSlotX, kSlotY, REC_BODY_52, 100},
        {"body 53", kSlotX, kSlotY, REC_BODY_53, -100},
        {"body 50", kSlotX, kSlotY, REC_BODY_50, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"body 54", kSlotX, kSlotY, REC_BODY_54, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"just inside +150", kSlotX, kSlotY, REC_BODY_51, 149.99f},
        {"just inside -150", kSlotX, kSlotY, REC_BODY_51, -149.99f},
        {"at +150", kSlotX, kSlotY, REC_BODY_51, 150, 0, ENEMY_STATE_ACTIVE, false},
        {"at -150", kSlotX, kSlotY, REC_BODY_51, -150, 0, ENEMY_STATE_ACTIVE, false},
        {"the current step's body", kSlotX, kSlotY, REC_51_IN_STEP_3, 0, 3},
        {"another step's body", kSlotX, kSlotY, REC_51_IN_STEP_3, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"a free slot", kSlotX, kSlotY, REC_BODY_51, 0, 0, ENEMY_STATE_FREE, false},
        {"a slot of another state", kSlotX, kSlotY, REC_BODY_51, 0, 0, 2, false},
        {"striker at x 0", 0, kSlotY, REC_BODY_51, 10, 0, ENEMY_STATE_ACTIVE, false},
        {"striker at x 640", 640, kSlotY, REC_BODY_51, -10, 0, ENEMY_STATE_ACTIVE, false},
        {"striker at y 0", kSlotX, 0, REC_BODY_51, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"striker at y 480", kSlotX, 480, REC_BODY_51, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"striker just on screen", 0.5f, 479.5f, REC_BODY_51, 0},
        {"a record outside the table", kSlotX, kSlotY, STAGE_RECORD_COUNT, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"a negative record", kSlotX, kSlotY, -1, 0, 0, ENEMY_STATE_ACTIVE, false},
        {"a step outside the table", kSlotX, kSlotY, REC_BODY_51, 0, STAGE_STEP_COUNT, ENEMY_STATE_ACTIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(DIFFICULTY_NORMAL, 100);
        Enemies[kSlot].type = REC_STRIKER;
        Enemies[kSlot].x = c.strikerX;
        Enemies[kSlot].y = c.strikerY;
        // The object's y plays no part.
        EnemySlot& target = Object(20, c.record, c.strikerX + c.dx, 900, c.step);
        target.state = c.state;
        const EnemySlot before = target;
        Run(58);
        if (c.struck) {
            EXPECT_TRUE(Struck(target));
        } else {
            EXPECT_EQ(std::memcmp(&before, &target, sizeof target), 0);
        }
        EXPECT_FALSE(Struck(Enemies[kSlot]));
    }
    // A striker of such a body converts itself.
    Reset(DIFFICULTY_NORMAL, 100);
    Enemies[kSlot].type = REC_BODY_52;
    Run(58);
    EXPECT_TRUE(Struck(Enemies[kSlot]));
}

// In the pool's pass: an object after the striker runs its step 5 from
// frame 0 in the same pass; one before it runs it from the next frame. The
// striker converting itself ends its update at step 5, frame 1, and its
// step change then enters step 5 once more (here a glide, so it glides).
// The frame's hit pass still counts the converted objects with their new
// hit points.
TEST_F(StrikeBarrierPatterns, ConvertedObjectsInThePassAndTheFramesHits)
{
    for (int32_t body : {51, 52, 53}) Body(body, 1, 0);
    const int striker = 10;  // record 10: body 53, pattern 58; step 5 a glide
    Step(striker, 0, 1000, MOVEMENT_FREE, 53);
    Set(striker, "pattern[0][0]", 58);
    Step(striker, 5, 40, MOVEMENT_GLIDE, TEST_BODY_PLAIN);
    Set(striker, "startSpeed[5]", 100).Set(striker, "accel[5]", 200);
    const int target = 11;  // body 52; step 5 moves right at speed 2
    Step(target, 0, 1000, MOVEMENT_FREE, 52);
    Step(target, 5, 40, MOVEMENT_FREE, TEST_BODY_PLAIN);
    Set(target, "startAngle[5]", 1.25).Set(target, "startHeading[5]", 0).Set(target, "startSpeed[5]", 2);
    Load();
    // The objects before the frame: the striker at its frame 100 between
    // two resting objects of body 52.
    auto place = [&] {
        ResetEnemies();
        EnemySlot& s = Object(5, striker, 420, 230);
        s.frame = 100;
        s.speed = 0;
        for (int32_t index : {2, 9}) Object(index, target, index == 2 ? 300.0f : 540.0f, 200).speed = 0;
        PlayerState.x = 100;
        PlayerState.y = 400;
    };
    // The heroine's resting shots on both objects where they stand after
    // the frame's update.
    auto aim = [] {
        ResetShots();
        const float at[][2] = {{300, 200}, {542, 200}};
        for (int i = 0; i < 2; ++i) {
            ShotSlot& shot = Shots[i];
            shot.active = 1;
            shot.type = 20;  // the heroine's rifle shot
            shot.age = 20;
            shot.owner = OWNER_HEROINE;
            shot.x = shot.prevX = shot.endX = at[i][0];
            shot.y = shot.prevY = shot.endY = at[i][1];
            shot.speed = 0;
            shot.hitShape = HitShape{0, 0, 1};
            shot.damage = 7;
        }
    };
    EnemySlot& s = Enemies[5];
    EnemySlot& low = Enemies[2];
    EnemySlot& high = Enemies[9];

    place();
    UpdateEnemies();
    EXPECT_EQ(low.step, 5);
    EXPECT_EQ(low.frame, 0);
    EXPECT_EQ(low.x, 300.0f);
    EXPECT_EQ(low.angle, 1.25f);
    EXPECT_EQ(high.step, 5);
    EXPECT_EQ(high.frame, 1);
    EXPECT_EQ(high.x, 542.0f);
    EXPECT_EQ(s.step, 5);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.hp, STRUCK_HP);
    EXPECT_FLOAT_EQ(s.speed, static_cast<float>(std::hypot(100.0 - 420.0, 200.0 - 230.0) / 40));
    EXPECT_FLOAT_EQ(s.heading, static_cast<float>(std::atan2(200.0 - 230.0, 100.0 - 420.0)));
    // The frame's hits lower the hit points the strike gave.
    aim();
    ResolveStageHits();
    EXPECT_EQ(low.hp, STRUCK_HP - 7);
    EXPECT_EQ(high.hp, STRUCK_HP - 7);

    // The same frame through the whole update chain of the waves.
    place();
    aim();
    StagePhase = STAGE_PHASE_WAVES;
    RunUpdateChain();
    EXPECT_EQ(low.step, 5);
    EXPECT_EQ(high.step, 5);
    EXPECT_EQ(low.hp, STRUCK_HP - 7);
    EXPECT_EQ(high.hp, STRUCK_HP - 7);
}

// ---- 67: the barrier -------------------------------------------------

TEST_F(StrikeBarrierPatterns, BarrierBreaksAtTheHeroinesTouchAndStillFires)
{
    Body(TEST_BODY_PLAIN, 1, 0);  // no death effects to count
    Set(0, "body[0]", TEST_BODY_PLAIN);
    Load();
    float back[2] = {-125, 0};
    RotateVector(back, kSlotAngle);
    const double beamX = kSlotX + static_cast<double>(back[0]);
    const double beamY = kSlotY + static_cast<double>(back[1]);
    struct Case {
        double along;   // from the object's own position, along its heading
        double across;  // and across it
        bool touch;
    } cases[] = {
        {0, 0, true}, {69, 0, true}, {-69, 0, true}, {72, 0, false}, {-72, 0, false}, {0, 20.5, true}, {0, 22, false},
    };
    for (int32_t f : {4, 5, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("frame " + std::to_string(f) + " along " + std::to_string(c.along) + " across " +
                         std::to_string(c.across));
            Reset(DIFFICULTY_NORMAL, f);
            Enemies[kSlot].type = 0;
            Enemies[kSlot].step = 0;
            PlayerState.x =
                static_cast<float>(kSlotX + c.along * std::cos(kSlotHeading) - c.across * std::sin(kSlotHeading));
            PlayerState.y =
                static_cast<float>(kSlotY + c.along * std::sin(kSlotHeading) + c.across * std::cos(kSlotHeading));
            PlayerState.aim = 1.0f;
            Run(67);
            EXPECT_EQ(Enemies[kSlot].state, c.touch ? ENEMY_STATE_FREE : ENEMY_STATE_ACTIVE);
            std::vector<Spawned> effects;
            if (c.touch) effects.push_back({34, kPartX, kPartY, kPartAngle});
            if (f % 2 == 0) effects.push_back({38, kPartX + 70, kPartY, 0});
            ExpectEffects(effects);
            // The beam after the break as before it; the object does not move.
            ExpectBeams({{(f / 2) % 2 == 0 ? 96 : 97, beamX, beamY, kSlotAngle}});
            EXPECT_FLOAT_EQ(Beams[0].drawScale, 1.4f);
            EXPECT_EQ(Enemies[kSlot].x, kSlotX);
            EXPECT_EQ(Enemies[kSlot].y, kSlotY);
            std::vector<int32_t> sounds = PlayedSounds();
            if (c.touch) {
                ASSERT_FALSE(sounds.empty());
                EXPECT_EQ(sounds.front(), SE_BOM35);  // the death's
                sounds.erase(sounds.begin());
            }
            EXPECT_EQ(sounds, f == 5 ? std::vector<int32_t>{15} : std::vector<int32_t>{});
        }
    }
    // The glow only while its x lies strictly inside (-40, 680).
    const std::pair<float, bool> glows[] = {{-110, false}, {-109.5f, true}, {609.5f, true}, {610, false}};
    for (const auto& [partX, glow] : glows) {
        SCOPED_TRACE(partX);
        Reset(DIFFICULTY_NORMAL, 0);
        Enemies[kSlot].partX[kPart] = partX;
        Run(67);
        EXPECT_EQ(Active(Effects).size(), glow ? 1u : 0u);
    }
    // A full beam list: nothing written.
    Reset(DIFFICULTY_NORMAL, 0);
    FillPool(Beams);
    std::vector<uint8_t> full = PoolBytes(Beams);
    Run(67);
    EXPECT_TRUE(PoolBytes(Beams) == full);
}

}  // namespace
