#include "support/determinism_runs.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "enemies/enemy_pool.h"
#include "enemies/sprites.h"
#include "kit/kit.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "stage/game_state.h"
#include "stage/particles.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "stage/weapons/weapon_tables.h"
#include "support/headless_game.h"
#include "support/heavy_shot_schedule.h"
#include "support/replay_check.h"
#include "support/sprite_tables.h"
#include "support/state_hash.h"
#include "support/stg_writer.h"

const std::vector<ScriptedRun>& ScriptedRuns()
{
    static const std::vector<ScriptedRun> runs = {
        {.name = "stage1-practice",
         .stage = 0,
         .mode = MODE_PRACTICE,
         .difficulty = DIFFICULTY_NORMAL,
         .weaponA = 1,
         .weaponB = 4,
         .option = 2,
         .stageFrames = 3000,
         .inputSeed = 20240601,
         .pauses = {{700, 780}, {1900, 2000}},
         .spawns = SpawnShotAndHeavyShotSchedules},
        {.name = "stage2-arcade",
         .stage = 1,
         .mode = MODE_ARCADE,
         .difficulty = DIFFICULTY_HARD,
         .weaponA = 5,
         .weaponB = 9,
         .option = 1,
         .stageFrames = 3000,
         .inputSeed = 77001,
         .pauses = {{1200, 1290}},
         .spawns = SpawnShotAndHeavyShotSchedules},
        {.name = "stage1-easy",
         .stage = 0,
         .mode = MODE_ARCADE,
         .difficulty = DIFFICULTY_EASY,
         .weaponA = 11,
         .weaponB = 3,
         .option = 0,
         .stageFrames = 1500,
         .inputSeed = 4242,
         .pauses = {},
         .spawns = SpawnShotSchedule},
        {.name = "stage1-hypers",
         .stage = 0,
         .mode = MODE_PRACTICE,
         .difficulty = DIFFICULTY_NORMAL,
         .weaponA = 12,
         .weaponB = 7,
         .option = 3,
         .stageFrames = 2000,
         .inputSeed = 9001,  // a walk that still reaches every solid type after stage 1's entry hold
         .pauses = {},
         .spawns = TopUpHyperGauge},
    };
    return runs;
}

namespace {

// A shot of the schedule, fired on the stage frames with
// stageFrame % period == phase.
struct ScheduledShot {
    int32_t period;
    int32_t phase;
    int32_t type;
    bool atHeroine;  // x and y are taken from the heroine's position
    float x;
    float y;
    float angle;
    int32_t owner;
    int32_t startAge;
};

constexpr ScheduledShot ShotSchedule[] = {
    {240, 10, 440, false, 320, 200, 0, 0, 0},            // ring emitter
    {90, 20, 200, false, 320, 240, 0.5f, 0, 0},          // rebounds from the edges
    {90, 20, 200, false, 320, 240, 2.4f, 0, 0},          //
    {90, 21, 200, false, 330, 250, -2.3f, 0, 0},         //
    {60, 30, 70, false, 600, 120, 3.0f, 0, 0},           //
    {100, 40, 151, false, 200, 300, 0, 0, 0},            // random spin
    {100, 41, 354, false, 450, 120, 0, 0, 0},            // random spin, ageing twice as fast
    {100, 42, 400, false, 620, 240, 3.1f, 0, -5},        // stops, turns at random
    {100, 43, 413, false, 0, 300, 0, 0, 0},              // streak of random explosions
    {120, 60, 411, false, 600, 60, 2.6f, 0, 0},          // stops and turns
    {120, 61, 412, false, 600, 420, 3.6f, 0, 0},         //
    {200, 50, 420, false, 640, 120, 2.8f, 0, 0},         // mine layer
    {200, 51, 434, false, 640, 360, 3.3f, 0, 0},         //
    {200, 52, 431, false, 300, 80, 0, 0, 0},             //
    {15, 0, 55, false, 640, 200, 3.14f, 0, 0},           //
    {15, 1, 121, false, 500, 400, 3.5f, 0, 0},           //
    {15, 2, 150, false, 620, 240, 3.0f, 0, -3},          // trail of effects
    {15, 3, SHOT_SPREAD, true, 0, 0, 0, -1, 0},          // the heroine's
    {45, 5, SHOT_BEAM_RIFLE_BAR, true, 0, 0, 0, -1, 0},  //
    {75, 33, SHOT_FLAME, true, 0, 0, 0.3f, -1, 0},       //
};

}  // namespace

void SpawnShotSchedule(int32_t stageFrame)
{
    // The enemy shots hurt the heroine: she is kept alive (the same way in
    // every build), so that every run reaches its length.
    if (PlayerState.hp < 400) PlayerState.hp = 1000;
    for (const ScheduledShot& s : ShotSchedule) {
        if (stageFrame % s.period != s.phase) continue;
        const float x = s.atHeroine ? PlayerState.x : s.x;
        const float y = s.atHeroine ? PlayerState.y : s.y;
        SpawnShot(s.type, x, y, s.angle, s.owner, s.startAge, -1);
    }
}

void SpawnShotAndHeavyShotSchedules(int32_t stageFrame)
{
    SpawnShotSchedule(stageFrame);
    // The heavy schedule keys on StageFrame, which each call here is the
    // first to see: a fresh record each time acts on the stage frame alone.
    HeavyShotScheduleData schedule;
    RunHeavyShotSchedule(schedule);
}

void TopUpHyperGauge(int32_t stageFrame)
{
    if (stageFrame % 150 == 0) PlayerState.hyper = 3.0f;
}

// --- Fixture tables ---------------------------------------------------------

namespace {

enum FixtureSprite : int32_t {
    SPRITE_HULL = 1,
    SPRITE_ARM = 2,
    SPRITE_FOREARM = 3,
    SPRITE_GUN = 4,
    SPRITE_TURRET = 5,
    SPRITE_SOLID = 10,  // + solid type - 1: the root of the solid of that type
};

enum FixtureBody : int32_t {
    BODY_WALKER = 1,  // hull with two three-joint arms, aimed at the first arm's gun
    BODY_DRONE = 2,   // a three-part chain, aimed at its second part
    BODY_SOLID = 10,  // + solid type: a solid root carrying a turret and a gun
};

enum FixtureMotion : int32_t {
    MOTION_WALK = 1,   // looping
    MOTION_SWAY = 2,   // holds its last key; turns the short way across pi
    MOTION_SOLID = 3,  // looping, slow
};

constexpr int32_t SOLID_TYPE_COUNT = 7;

void SetMotionKeys(MotionDef& m, int32_t part, const float (&angle)[4], const float (&x)[4], const float (&y)[4])
{
    for (int k = 0; k < 4; ++k) {
        m.keyAngle[k][part] = angle[k];
        m.keyX[k][part] = x[k];
        m.keyY[k][part] = y[k];
    }
}

}  // namespace

void SetScriptedRunTables()
{
    ClearSpriteTables();

    // Joints off the whole pixel, so that every pose rounds.
    SpriteDefs[SPRITE_HULL] = SpriteDef{0, 0, 48, 24, 2, 5, {0, 0}, {0, 0}, {16, 8, 0}, 0, SOLID_NONE, 1};
    SpriteDefs[SPRITE_ARM] = SpriteDef{24, 0, 20, 8, 1, 1, {-8.3f, 0.7f}, {11.9f, -6.1f}, {8, 3, 0}, 0, SOLID_NONE, 0};
    SpriteDefs[SPRITE_FOREARM] =
        SpriteDef{32, 0, 18, 6, 1, 1, {-7.1f, -0.45f}, {9.7f, 1.3f}, {7, 2, 0}, 0, SOLID_NONE, 0};
    SpriteDefs[SPRITE_GUN] =
        SpriteDef{40, 0, 12, 12, 4, 3, {-2.9f, 0.35f}, {8.6f, -0.8f}, {0, 0, 5.5f}, 0, SOLID_NONE, 1};
    SpriteDefs[SPRITE_TURRET] =
        SpriteDef{52, 0, 24, 10, 1, 1, {-6.6f, 0.2f}, {5.3f, -7.7f}, {6, 4, 0}, 0, SOLID_NONE, 0};
    for (int32_t type = 1; type <= SOLID_TYPE_COUNT; ++type) {
        const float half = static_cast<float>(20 + 3 * type);
        SpriteDefs[SPRITE_SOLID + type - 1] =
            SpriteDef{64, 0, 64, 64, 1, 1, {0, 0}, {0, 0}, {half, half, 0}, half, type, 0};
    }

    const int32_t walkerSprites[] = {SPRITE_HULL, SPRITE_ARM,     SPRITE_FOREARM, SPRITE_GUN,
                                     SPRITE_ARM,  SPRITE_FOREARM, SPRITE_GUN};
    const int32_t walkerParents[] = {-1, 0, 1, 2, 0, 4, 5};
    for (int32_t p = 0; p < 7; ++p) SetBodyPart(BODY_WALKER, p, walkerSprites[p], walkerParents[p]);
    BodyDefs[BODY_WALKER].aimPoint[3] = 1;
    BodyDefs[BODY_WALKER].destructionKind = 3;  // three small explosions

    const int32_t droneSprites[] = {SPRITE_TURRET, SPRITE_ARM, SPRITE_GUN};
    for (int32_t p = 0; p < 3; ++p) SetBodyPart(BODY_DRONE, p, droneSprites[p], p - 1);
    BodyDefs[BODY_DRONE].aimPoint[1] = 1;
    BodyDefs[BODY_DRONE].destructionKind = DESTRUCTION_BLAST;

    for (int32_t type = 1; type <= SOLID_TYPE_COUNT; ++type) {
        const int32_t body = BODY_SOLID + type;
        const int32_t solidSprites[] = {SPRITE_SOLID + type - 1, SPRITE_TURRET, SPRITE_GUN};
        for (int32_t p = 0; p < 3; ++p) SetBodyPart(body, p, solidSprites[p], p - 1);
        BodyDefs[body].aimPoint[2] = 1;
        BodyDefs[body].destructionKind = DESTRUCTION_SILENT;
    }

    MotionDef& walk = MotionDefs[MOTION_WALK];
    walk.frames = 40;
    walk.loop = 1;
    const int32_t walkKeys[] = {0, 13, 27, 40};
    std::copy(std::begin(walkKeys), std::end(walkKeys), walk.keyTime);
    SetMotionKeys(walk, 0, {0, 0.05f, -0.05f, 0}, {0, 1.25f, -0.75f, 0}, {0, -1.7f, 1.3f, 0});
    SetMotionKeys(walk, 1, {0.35f, -0.6f, 0.9f, 0.35f}, {0, 0, 0, 0}, {0, 0, 0, 0});
    SetMotionKeys(walk, 2, {0.2f, -0.45f, 0.7f, 0.2f}, {0, 0, 0, 0}, {0.4f, 0.9f, -0.6f, 0.4f});
    SetMotionKeys(walk, 3, {-0.3f, 0.25f, -0.15f, -0.3f}, {0.5f, -0.35f, 0.8f, 0.5f}, {0, 0, 0, 0});
    SetMotionKeys(walk, 4, {-0.4f, 0.55f, -0.8f, -0.4f}, {0, 0, 0, 0}, {0, 0, 0, 0});
    SetMotionKeys(walk, 5, {0.15f, 0.3f, -0.5f, 0.15f}, {0.3f, -0.2f, 0.1f, 0.3f}, {0, 0, 0, 0});
    SetMotionKeys(walk, 6, {0.1f, -0.2f, 0.3f, 0.1f}, {0, 0, 0, 0}, {-0.25f, 0.6f, 0.15f, -0.25f});

    MotionDef& sway = MotionDefs[MOTION_SWAY];
    sway.frames = 57;
    sway.loop = 0;
    const int32_t swayKeys[] = {0, 19, 38, 56};
    std::copy(std::begin(swayKeys), std::end(swayKeys), sway.keyTime);
    SetMotionKeys(sway, 0, {0, 0.3f, -0.3f, 0.1f}, {0, 0.9f, -1.1f, 0.2f}, {0, 0.55f, 0.35f, -0.4f});
    SetMotionKeys(sway, 1, {-1.2f, 0.4f, 1.1f, 2.6f}, {0, 0, 0, 0}, {0, 0, 0, 0});
    SetMotionKeys(sway, 2, {0.9f, -2.8f, 2.9f, -0.7f}, {0.15f, 0, 0.45f, 0}, {0, 0.2f, 0, -0.3f});
    SetMotionKeys(sway, 3, {0.5f, -0.5f, 0.5f, -0.5f}, {0, 0, 0, 0}, {0, 0, 0, 0});

    MotionDef& slow = MotionDefs[MOTION_SOLID];
    slow.frames = 90;
    slow.loop = 1;
    const int32_t slowKeys[] = {0, 30, 60, 90};
    std::copy(std::begin(slowKeys), std::end(slowKeys), slow.keyTime);
    SetMotionKeys(slow, 0, {0, 0, 0, 0}, {0, 0.6f, -0.6f, 0}, {0, 0, 0, 0});
    SetMotionKeys(slow, 1, {0, 1.2f, -0.9f, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
    SetMotionKeys(slow, 2, {0.5f, -0.5f, 0.8f, 0.5f}, {0, 0.3f, 0, 0}, {0, 0, 0.3f, 0});
}

// --- Fixture stg.dat ----------------------------------------------------------

namespace {

// The fixture's own small generator: every value below comes out of integer
// steps and exact sums, never out of maths a compiler could fold its way.
class FixtureNumbers {
public:
    explicit FixtureNumbers(uint32_t seed) : state_(seed) {}
    int32_t Next(int32_t n)
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int32_t>((state_ >> 16) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

// The eight compass headings, in radians.
constexpr double kHeadings[8] = {0, 0.7853982, 1.5707964, 2.3561945, 3.1415927, 3.9269908, 4.712389, 5.4977871};

constexpr int32_t kTargetCount = 34;

// Records 0..6 are a solid of each type, drifting in slow circles for the
// whole stage; records 7.. are waves of targets coming in from every side,
// each flying three steps of three movement modes before it leaves.
void WriteStageBlock(StgWriter& stg, int32_t stage, uint32_t seed)
{
    // One fixture number per statement, as for the game's own generator.
    FixtureNumbers n(seed);
    for (int32_t type = 1; type <= SOLID_TYPE_COUNT; ++type) {
        const int32_t r = type - 1;
        auto set = [&](const char* field, double value) { stg.Set(stage, r, field, value); };
        set("valid", 1);
        set("delay", r == 0 ? 0 : 25);
        set("hp", 20000);
        set("duration[0]", 10000);
        set("body[0]", BODY_SOLID + type);
        set("motion[0]", MOTION_SOLID);
        set("backLayer[0]", 1);
        set("x", 140 + n.Next(360));
        set("y", 110 + n.Next(260));
        set("startHeading[0]", kHeadings[n.Next(8)]);
        // Circles of 70 to 150 pixels across the middle of the field.
        set("startSpeed[0]", 0.2 + 0.05 * n.Next(3));
        const int32_t turn = n.Next(2) == 0 ? 1 : -1;
        set("headingRate[0]", turn * (0.002 + 0.0005 * n.Next(3)));
        set("angleRate[0]", 0.003 * (n.Next(5) - 2));
    }
    for (int32_t i = 0; i < kTargetCount; ++i) {
        const int32_t r = SOLID_TYPE_COUNT + i;
        auto set = [&](const std::string& field, double value) { stg.Set(stage, r, field, value); };
        set("valid", 1);
        set("delay", 40 + n.Next(60));
        set("hp", 10);
        set("score", 100);
        const int32_t side = n.Next(4);  // left, right, top, bottom
        const int32_t along = side < 2 ? 60 + n.Next(360) : 60 + n.Next(520);
        const double startX[4] = {-20, 660, static_cast<double>(along), static_cast<double>(along)};
        const double startY[4] = {static_cast<double>(along), static_cast<double>(along), -20, 500};
        const double inward[4] = {kHeadings[0], kHeadings[4], kHeadings[2], kHeadings[6]};
        set("x", startX[side]);
        set("y", startY[side]);
        for (int32_t s = 0; s < 3; ++s) {
            char step[16];
            std::snprintf(step, sizeof step, "[%d]", s);
            auto field = [&step](const char* name) { return std::string(name) + step; };
            const int32_t mode = n.Next(7);
            set(field("movementMode"), mode);
            set(field("duration"), 60 + n.Next(120));
            set(field("body"), n.Next(2) == 0 ? BODY_WALKER : BODY_DRONE);
            set(field("motion"), n.Next(2) == 0 ? MOTION_WALK : MOTION_SWAY);
            // Step 0 flies inward; later steps keep heading and angle.
            set(field("startHeading"), s == 0 ? inward[side] : -1);
            set(field("startAngle"), s == 0 ? inward[side] : -1);
            if (mode == MOVEMENT_GLIDE_ALIGNED || mode == MOVEMENT_GLIDE) {
                // The glide's end point.
                set(field("startSpeed"), 80 + n.Next(480));
                set(field("accel"), 60 + n.Next(360));
            } else {
                set(field("startSpeed"), 1.0 + 0.25 * n.Next(5));
                set(field("accel"), 0.002 * (n.Next(3) - 1));
            }
            if (mode == MOVEMENT_CHASE) {
                set(field("headingRate"), 0.02 + 0.01 * n.Next(4));  // the largest turn
            } else {
                set(field("headingRate"), 0.003 * (n.Next(5) - 2));
            }
            if (mode == MOVEMENT_FACE_HEROINE) {
                set(field("angleRate"), 0.05);  // the largest turn
            } else {
                set(field("angleRate"), 0.02 * (n.Next(3) - 1));
            }
        }
        // duration[3] stays 0: the target leaves after step 2.
    }
}

}  // namespace

StgWriter ScriptedRunStages()
{
    StgWriter stg;
    WriteStageBlock(stg, 0, 901);
    WriteStageBlock(stg, 1, 902);
    return stg;
}

std::vector<uint8_t> ScriptedRunStageData()
{
    return ScriptedRunStages().Bytes();
}

// --- Playing a run ----------------------------------------------------------------

namespace {

// Frames a pause adds to a run: the slide-in, the wait, the slide-out.
constexpr int kFramesPerPause = 250;

// Kit frames the live run may take: slow motion drops every second live
// frame.
int FrameLimit(const ScriptedRun& run)
{
    return 2 * run.stageFrames + kFramesPerPause * static_cast<int>(run.pauses.size()) + 10;
}

// A stretch of frames in which the arrows steer the heroine into the solid
// of one type, wherever it has drifted.
struct SeekSolid {
    int from;
    int to;
    int32_t solidType;
};

// A fixed walk through the heroine's controls, by kit frame: arrows in
// every combination, dash taps and held boosts, lock-on picks and toggles,
// weapon presses and hyper presses, in segments of 10 to 60 frames. In a
// third of the segments, 30 frames longer, the arrows steer into a solid
// instead, each type in turn; those are returned.
std::vector<SeekSolid> ScriptInput(HeadlessGame& game, uint32_t seed, int frames)
{
    FixtureNumbers n(seed);
    std::vector<SeekSolid> seeks;
    // Per axis: one arrow, none, or (rarely) both.
    const int axes[2][2] = {{KIT_VK_LEFT, KIT_VK_RIGHT}, {KIT_VK_UP, KIT_VK_DOWN}};
    for (int start = 1; start < frames;) {
        int length = 10 + n.Next(51);
        if (n.Next(3) == 0) {
            length += 30;  // time to cross the field
            seeks.push_back({start, start + length, static_cast<int32_t>(seeks.size() % SOLID_TYPE_COUNT) + 1});
        } else {
            for (const auto& axis : axes) {
                const int32_t pick = n.Next(8);  // 7: neither
                if (pick < 3 || pick == 6) game.Hold(axis[0], start, start + length);
                if ((pick >= 3 && pick < 6) || pick == 6) game.Hold(axis[1], start, start + length);
            }
        }
        switch (n.Next(8)) {
            case 0:  // dashes in a row
                for (int tap = start; tap < start + length - 1; tap += 6) game.Hold(KIT_VK_C, tap, tap + 1);
                break;
            case 1: game.Hold(KIT_VK_C, start, start + length); break;  // boost
            case 2: game.Hold(KIT_VK_A, start + 2, start + 4); break;   // nearest
            case 3: game.Hold(KIT_VK_S, start + 2, start + 4); break;   // farthest
            case 4:                                                     // toggle
                game.Hold(KIT_VK_A, start, start + 6);
                game.Hold(KIT_VK_S, start + 3, start + 6);
                break;
            case 5: game.Hold(KIT_VK_Z, start + 1, start + 3); break;
            case 6: game.Hold(KIT_VK_X, start + 1, start + length); break;
            default: game.Hold(KIT_VK_V, start + 1, start + 2); break;
        }
        start += length;
    }
    return seeks;
}

// The arrows toward the first live solid of the type: live input that
// depends on the state, as a player's does.
void SteerToSolid(int32_t solidType, HeadlessFrameInput& input)
{
    for (const EnemySlot& e : Enemies) {
        if (e.state != ENEMY_STATE_ACTIVE || GetEnemySolidType(e) != solidType) continue;
        const float dx = e.x - PlayerState.x;
        const float dy = e.y - PlayerState.y;
        input.keys[KIT_VK_LEFT] = dx < -2;
        input.keys[KIT_VK_RIGHT] = dx > 2;
        input.keys[KIT_VK_UP] = dy < -2;
        input.keys[KIT_VK_DOWN] = dy > 2;
        return;
    }
}

// What a live run went through.
struct Coverage {
    std::set<int32_t> states;
    int lockPicks = 0;  // frames that changed the locked target
    int32_t lastLock = -1;
    int lockOffFrames = 0;
    int pausedFrames = 0;
    int partsPosed = 0;  // most parts on the field in one frame
    int shots = 0;       // most energy shots in one frame
    int particles = 0;   // most particles in one frame
    int heavyShots = 0;  // most heavy shots in one frame
    std::set<int32_t> heavyTypes;
    int beams = 0;  // most beams listed in one frame
    // Frames the heroine was at (within 4 pixels of) a solid, by solid type.
    int solidFrames[SOLID_TYPE_COUNT + 1] = {};
};

void Observe(Coverage& c)
{
    const PlayerStateData& p = PlayerState;
    c.states.insert(p.state);
    if (p.lockTarget != c.lastLock && p.lockTarget >= 0) c.lockPicks += 1;
    c.lastLock = p.lockTarget;
    if (p.lockMode == 0) c.lockOffFrames += 1;
    if (PauseState.PauseOpen) c.pausedFrames += 1;
    int parts = 0;
    for (const EnemySlot& e : Enemies) {
        if (e.state != ENEMY_STATE_ACTIVE) continue;
        for (int32_t part = 0; part < ENEMY_PART_COUNT; ++part) parts += GetEnemyPartSprite(e, part) != nullptr;
        const int32_t type = GetEnemySolidType(e);
        if (type < 1 || type > SOLID_TYPE_COUNT) continue;
        const double reach = GetEnemyPartSprite(e, 0)->solidHalfSize + 4.0;
        if (std::abs(p.x - e.x) <= reach && std::abs(p.y - e.y) <= reach) c.solidFrames[type] += 1;
    }
    c.partsPosed = std::max(c.partsPosed, parts);
    int shots = 0;
    for (const ShotSlot& shot : Shots) shots += shot.active == 1;
    c.shots = std::max(c.shots, shots);
    int particles = 0;
    for (const ParticleSlot& particle : Particles) particles += particle.active == 1;
    c.particles = std::max(c.particles, particles);
    int heavyShots = 0;
    for (const HeavyShotSlot& shot : HeavyShots) {
        if (shot.active != 1) continue;
        heavyShots += 1;
        c.heavyTypes.insert(shot.type);
    }
    c.heavyShots = std::max(c.heavyShots, heavyShots);
    int beams = 0;
    for (const BeamSlot& beam : Beams) beams += beam.active == 1;
    c.beams = std::max(c.beams, beams);
}

std::string Hex(uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*" PRIx64, digits, value);
    return text;
}

// Whether the live run still flies through what the check is for.
bool CheckCoverage(const ScriptedRun& run, const Coverage& c, std::string& error)
{
    std::ostringstream missing;
    for (int32_t state : {PLAYER_ENTRY, PLAYER_FREE, PLAYER_DASH}) {
        if (c.states.count(state) == 0) missing << " heroine state " << state << ";";
    }
    if (c.lockPicks < 5) missing << " lock-on picks (" << c.lockPicks << ");";
    if (c.lockOffFrames == 0) missing << " lock-on turned off;";
    if (c.pausedFrames == 0 && !run.pauses.empty()) missing << " pauses;";
    if (c.partsPosed < 20) missing << " multi-part bodies (" << c.partsPosed << " parts);";
    for (int32_t type = 1; type <= SOLID_TYPE_COUNT; ++type) {
        if (c.solidFrames[type] == 0) missing << " solid type " << type << ";";
    }
    const bool heavySchedule = run.spawns == SpawnShotAndHeavyShotSchedules;
    if ((run.spawns == SpawnShotSchedule || heavySchedule) && (c.shots < 20 || c.particles == 0)) {
        missing << " energy shots and particles (" << c.shots << ", " << c.particles << ");";
    }
    // The heroine's weapons fire a few types; the schedule most of the rest.
    if (heavySchedule && (c.heavyTypes.size() < 15 || c.beams == 0)) {
        missing << " heavy shots of many types and beams (" << c.heavyTypes.size() << " types, " << c.beams
                << " beams);";
    }
    if (run.spawns == TopUpHyperGauge) {
        for (int32_t weapon : {run.weaponA, run.weaponB}) {
            const int32_t state = GetWeaponState(weapon);
            if (c.states.count(state) == 0) missing << " weapon " << weapon << ";";
        }
        // The walk presses V without X: weapon A's hyper.
        if (c.states.count(GetWeaponState(run.weaponA) + 1) == 0) missing << " the hyper of weapon A;";
    }
    if (missing.str().empty()) return true;
    error = std::string(run.name) + ": the run no longer covers" + missing.str();
    return false;
}

}  // namespace

bool TraceScriptedRun(const ScriptedRun& scripted, std::vector<std::string>& lines, std::string& error)
{
    const std::string name = scripted.name;
    lines.push_back("run\t" + name + "\tstage " + std::to_string(scripted.stage) + " mode " +
                    std::to_string(scripted.mode) + " difficulty " + std::to_string(scripted.difficulty) + " weapons " +
                    std::to_string(scripted.weaponA) + " " + std::to_string(scripted.weaponB) + " option " +
                    std::to_string(scripted.option));

    const std::vector<uint8_t> stageData = ScriptedRunStageData();
    std::vector<SeekSolid> seeks;
    Coverage coverage;
    std::map<int32_t, uint32_t> generator;  // live: after each stage frame and its spawns
    ReplayRun run;
    run.stage = scripted.stage;
    run.mode = scripted.mode;
    run.difficulty = scripted.difficulty;
    run.weaponA = GetWeaponState(scripted.weaponA);
    run.weaponB = GetWeaponState(scripted.weaponB);
    run.option = scripted.option;
    run.frames = scripted.stageFrames;
    run.liveFrameLimit = FrameLimit(scripted);
    run.files = [&stageData](TempFolder& folder) { folder.Write("stg.dat", stageData); };
    run.input = [&](HeadlessGame& game) { seeks = ScriptInput(game, scripted.inputSeed, FrameLimit(scripted)); };
    run.setUp = SetScriptedRunTables;
    run.atStageFrame = [&](int32_t stageFrame) {
        if (scripted.spawns != nullptr) scripted.spawns(stageFrame);
        if (IsLivePlay()) generator[stageFrame] = RandomState();
    };
    run.onLiveFrame = [&](int kitFrame, HeadlessFrameInput& input) {
        for (const SeekSolid& seek : seeks) {
            if (kitFrame >= seek.from && kitFrame < seek.to) SteerToSolid(seek.solidType, input);
        }
        for (const ScriptedPause& pause : scripted.pauses) {
            if (kitFrame == pause.open) input.keys[KIT_VK_F2] = true;
            if (kitFrame > pause.open && kitFrame <= pause.close) {
                input.keys = {};
                input.keys[KIT_VK_X] = kitFrame == pause.close;
            }
        }
        Observe(coverage);
    };
    // Only live play opens the pause menu.
    const ReplayCheckResult result = CheckReplay(run, {"pause menu"});
    if (!result.live.finished || !result.playback.finished) {
        error = name + ": live play or playback did not reach stage frame " + std::to_string(run.frames);
        return false;
    }
    if (result.firstDifference != 0) {
        error = name + ": playback leaves live play at stage frame " + std::to_string(result.firstDifference) + " (" +
                result.part + ")";
        return false;
    }

    for (const auto& [stageFrame, parts] : result.live.trace) {
        const std::string head = "frame\t" + name + "\t" + std::to_string(stageFrame) + "\t";
        for (const StateHashPart& part : parts) lines.push_back(head + part.name + "\t" + Hex(part.hash, 16));
        auto state = generator.find(stageFrame);
        if (state != generator.end()) lines.push_back(head + "generator\t" + Hex(state->second, 8));
    }
    std::ostringstream summary;
    summary << "coverage\t" << name << "\tlock picks " << coverage.lockPicks << ", paused frames "
            << coverage.pausedFrames << ", parts posed " << coverage.partsPosed << ", shots " << coverage.shots
            << ", particles " << coverage.particles << ", heavy shots " << coverage.heavyShots << " of "
            << coverage.heavyTypes.size() << " types, beams " << coverage.beams << ", frames at solids";
    for (int32_t type = 1; type <= SOLID_TYPE_COUNT; ++type) summary << " " << coverage.solidFrames[type];
    lines.push_back(summary.str());
    // The words playback loaded from the file.
    const std::vector<uint32_t>& words = ReplayBuffer.input[run.stage];
    for (size_t i = 0; i < words.size(); ++i) {
        lines.push_back("input\t" + name + "\t" + std::to_string(i) + "\t" + Hex(words[i], 8));
    }
    const std::vector<uint8_t>& file = result.live.replayFile;
    constexpr size_t kBytesPerLine = 32;
    for (size_t offset = 0; offset < file.size(); offset += kBytesPerLine) {
        std::string bytes;
        for (size_t i = offset; i < file.size() && i < offset + kBytesPerLine; ++i) bytes += Hex(file[i], 2);
        lines.push_back("replay\t" + name + "\t" + std::to_string(offset) + "\t" + bytes);
    }
    return CheckCoverage(scripted, coverage, error);
}

// --- Comparing traces ---------------------------------------------------------------

namespace {

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

}  // namespace

std::string FirstTraceDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "";
    if (i == a.size() || i == b.size()) {
        const std::string& next = i < a.size() ? a[i] : b[i];
        return std::string(i < a.size() ? "the second" : "the first") + " trace ends at line " + std::to_string(i + 1) +
               ", where the other goes on with \"" + next + "\"";
    }
    const std::vector<std::string> x = SplitTabs(a[i]);
    const std::vector<std::string> y = SplitTabs(b[i]);
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    // The same kind of line of the same run, at the same place in it.
    const bool samePlace = x.size() == y.size() && x.size() >= 3 && x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
    if (samePlace && x[0] == "frame" && x.size() == 5 && x[3] == y[3]) {
        return where + "run " + x[1] + ", stage frame " + x[2] + ", part " + x[3] + ": " + x[4] + " against " + y[4];
    }
    if (samePlace && x[0] == "frame" && x.size() == 5) {
        return where + "run " + x[1] + ", stage frame " + x[2] + ": the parts differ, " + x[3] + " against " + y[3];
    }
    if (samePlace && x[0] == "input" && x.size() == 4) {
        return where + "run " + x[1] + ", input word " + x[2] + ": " + x[3] + " against " + y[3];
    }
    if (samePlace && x[0] == "replay" && x.size() == 4) {
        return where + "run " + x[1] + ", replay file bytes from offset " + x[2] + ": " + x[3] + " against " + y[3];
    }
    return where + "\"" + a[i] + "\" against \"" + b[i] + "\"";
}
