/*
 * Feeds heavy shots into the game's pools by the value of StageFrame alone, apart from the lock
 * target read from the player. On each new value it first measures how full the pools are, then
 * spawns the entry that is due, then switches pods. Its own memory is all in the record the caller
 * passes, so a fresh record restarts it.
 */
#include "support/heavy_shot_schedule.h"

#include <iterator>

#include "stage/game_state.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/heavy_shots.h"

namespace {

struct ScheduledShot {
    int32_t type;
    float x;
    float y;
    float angle;
    int32_t owner;
    int32_t startAge;
};

// One entry every 23 frames, in turn. Owner -2 stands for the heroine's
// shots, which the schedule gives her lock target as param.
constexpr ScheduledShot Entries[] = {
    {HEAVY_TRAP, 200, 240, 0, -1, 0},
    {HEAVY_MISSILE_POD, 60, 120, 0.3f, -1, 0},
    {HEAVY_DRIFTING_MINE, 660, 150, 0, 3, 0},
    {HEAVY_RIVAL1_MINE, 320, -20, 1.5707964f, 1000, 0},
    {HEAVY_CRAWLER_HEAD, 320, 200, 2.5f, 4, 0},
    {HEAVY_BURSTING_ROCKET, 600, 30, -0.6f, 5, 0},
    {HEAVY_CLUSTER_ROCKET, 200, 40, -1.2f, 5, -12},
    {HEAVY_SPLITTER, 100, 240, 0.1f, 6, 0},
    {HEAVY_RIVAL5_PILLAR, 500, 300, -1.5707964f, 1000, 0},
    {HEAVY_RIVAL5_RING, 0, 0, 1.0f, 1000, 0},
    {HEAVY_RIVAL6_TORPEDO, 500, 240, 0.4f, 1000, 0},
    {HEAVY_HOMING_MISSILE, 620, 60, 3.0f, 7, 0},
    {HEAVY_SPINNING_MISSILE, 640, 400, 3.6f, 7, 0},
    {HEAVY_RIVAL4_BOUNCER, 400, 100, 2.2f, 1000, 0},
    {HEAVY_HOMING_SHELL, 150, 300, -0.2f, -2, 0},
    {HEAVY_ROCKET_REQUEST, 640, 240, 3.1f, 8, -5},
    {HEAVY_RIVAL7_RAY, 630, 20, 2.4f, 1000, 0},
    {HEAVY_RIVAL7_STREAK, 20, 460, -0.3f, 1000, 0},
    {HEAVY_BLAST, 320, 120, 0.5f, 9, 0},
};

constexpr int32_t PERIOD = 23;
constexpr int32_t POD_SWITCH_PERIOD = 170;  // as the missile hyper does

}  // namespace

void RunHeavyShotSchedule(HeavyShotScheduleData& schedule)
{
    // A repeated frame value must neither spawn again nor switch pods twice. The initial -1 lets
    // frame 0 through to be measured.
    if (StageFrame == schedule.lastFrame) return;
    schedule.lastFrame = StageFrame;

    int32_t shots = 0;
    for (const HeavyShotSlot& shot : HeavyShots) shots += shot.active == 1 ? 1 : 0;
    int32_t beams = 0;
    for (const BeamSlot& beam : Beams) beams += beam.active == 1 ? 1 : 0;
    if (shots > schedule.mostShots) schedule.mostShots = shots;
    if (beams > schedule.mostBeams) schedule.mostBeams = beams;

    if (StageFrame > 0 && StageFrame % PERIOD == 0) {
        // The first spawn, on frame 23, takes index 1, the missile pod; index 0 waits for frame
        // 437, when 19 wraps to 0.
        const ScheduledShot& e = Entries[(StageFrame / PERIOD) % std::size(Entries)];
        const bool heroine = e.owner == -2;
        const int32_t param = heroine ? PlayerState.lockTarget : -1;
        // The marker -2 never reaches the spawn: it becomes owner -1 with the lock target as
        // param. A negative result is not counted as spawned.
        if (SpawnHeavyShot(e.type, e.x, e.y, e.angle, heroine ? -1 : e.owner, e.startAge, param) >= 0) {
            schedule.spawned += 1;
        }
    }
    // The missile hyper switches the cruising pods to their beam.
    if (StageFrame > 0 && StageFrame % POD_SWITCH_PERIOD == 0) {
        for (HeavyShotSlot& shot : HeavyShots) {
            // Pods whose age is still negative are left as they are. The age restarts at 0 so that
            // the new type begins from its own start.
            if (shot.active == 1 && shot.type == HEAVY_MISSILE_POD && shot.age >= 0) {
                shot.type = HEAVY_FIRING_POD;
                shot.age = 0;
            }
        }
    }
}
