// The companion's scripted forms on the rival bench, on every difficulty:
// the opening's chain and its end, the ally's entry, list, bursts, beam
// and leaving, and the clash doubles' dashes and burst.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/context.h"
#include "kit/kit.h"
#include "rivals/companion.h"
#include "scenery/stage7_scenery.h"
#include "shell/geometry.h"
#include "shell/music.h"
#include "shell/sound.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/hits.h"
#include "stage/player.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/headless_game.h"
#include "support/rival_bench.h"

namespace {

constexpr int32_t kDifficulties[] = {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD};

// Frames of the opening: 101 still, 111 of appearance (the switch frame
// counted), 450 of descent, 50, 50, then the end at the 200th of action 4.
constexpr int kAppearFrom = 102;
constexpr int kDescendFrom = 212;
constexpr int kPauseFrom = 662;
constexpr int kTalkFrom = 712;
constexpr int kDepartFrom = 762;
constexpr int kOpeningEnd = 961;

void FillSlot(int32_t slot, int32_t type, int32_t action, float x, float y, int32_t hitMode)
{
    ActorSlot& a = Actors[slot];
    a = ActorSlot{};
    a.active = 1;
    a.type = type;
    a.action = action;
    a.x = x;
    a.y = y;
    a.hitMode = hitMode;
    a.hp = 9000;
    a.maxHp = 9000;
    a.hpBar = 9000;
}

// As the stage-7 script leaves the first frame.
void PlaceOpening()
{
    FillSlot(TILIA_INTRO_SLOT, ACTOR_TILIA_INTRO, TILIA_INTRO_STILL, 320, 240, 1);
}

// As the opening's end leaves slot 0.
void PlaceAlly()
{
    FillSlot(TILIA_ALLY_SLOT, ACTOR_TILIA_ALLY, ACTION_FLY_IN, -100, 180, 0);
    SetActionListTiliaAlly(&Actors[TILIA_ALLY_SLOT]);
}

// The ally in the middle of her list, at the given code and index.
ActorSlot& PlaceAllyAt(int32_t action, int32_t index, float x, float y)
{
    PlaceAlly();
    ActorSlot& ally = Actors[TILIA_ALLY_SLOT];
    ally.action = action;
    ally.actionIndex = index;
    ally.x = x;
    ally.y = y;
    return ally;
}

// As the script makes the doubles when the last rival falls at (400, 200);
// the heroine is at the bench's (100, 240). hp 9000 over maxHp 1000.
void PlaceDoubles()
{
    FillSlot(TILIA_CLASH_SLOT, ACTOR_TILIA_CLASH, CLASH_FLY_OFF, 400, 200, 1);
    FillSlot(NERIKA_CLASH_SLOT, ACTOR_NERIKA_CLASH, CLASH_FLY_OFF, 100, 240, 1);
    Actors[TILIA_CLASH_SLOT].maxHp = 1000;
    Actors[NERIKA_CLASH_SLOT].maxHp = 1000;
    GameState.GameStateTextures.playerSheet = CreateTexture("gf\\player.dat", "player", 1, nullptr);
}

RivalScenario CompanionRun(int32_t difficulty, int frames, void (*place)())
{
    RivalScenario run;
    run.difficulty = difficulty;
    run.stage = 6;
    run.frames = frames;
    run.rivalSheet = "tilia";
    run.enemySheet = "enemy07";
    run.place = place;
    return run;
}

int CountSpawns(const std::vector<BenchSpawn>& spawns, int32_t type)
{
    int n = 0;
    for (const BenchSpawn& s : spawns) n += s.type == type ? 1 : 0;
    return n;
}

// Rings take one of their four drawings (kind + 0..3) at their first
// step, in the frame they are spawned.
int CountRings(const std::vector<BenchSpawn>& spawns, int32_t first)
{
    int n = 0;
    for (const BenchSpawn& s : spawns) n += s.type >= first && s.type <= first + 3 ? 1 : 0;
    return n;
}

// The state the kit's loader saw when the opening's end asked for the
// stage's rival sheet.
struct EndSnapshot {
    int loads = 0;
    int oldSheetRefs = -1;
    int32_t slot1Active = -1;
    int32_t slot0Type = -1;
    int32_t sceneryState = -1;
    int32_t phase = -1;
    int32_t requestedTrack = -1;
    uint32_t fogColor = 0;
    int32_t heroineState = -1;
    int activeShots = -1;
};
EndSnapshot AtLoad;
uint32_t OldSheetId = 0;

int ActiveShots()
{
    int n = 0;
    for (const ShotSlot& s : Shots) n += s.active == 1 ? 1 : 0;
    for (const HeavyShotSlot& s : HeavyShots) n += s.active == 1 ? 1 : 0;
    return n;
}

const char* RecordingLoader(KitImage& image, const char* archive, const char* entry, KitProgressCallback)
{
    if (std::string(archive) == "gf\\enemy.dat" && std::string(entry) == "tilia_stage") {
        AtLoad.loads += 1;
        AtLoad.oldSheetRefs = Kit().textures.RefCount(OldSheetId);
        AtLoad.slot1Active = Actors[1].active;
        AtLoad.slot0Type = Actors[0].type;
        AtLoad.sceneryState = Stage7Scenery.state;
        AtLoad.phase = StagePhase;
        AtLoad.requestedTrack = MusicState.requested;
        AtLoad.fogColor = Kit().scene3d.fog.color;
        AtLoad.heroineState = PlayerState.state;
        AtLoad.activeShots = ActiveShots();
    }
    image.width = 4;
    image.height = 4;
    image.pixels.assign(16, 0xFFFFFFFF);
    return nullptr;
}

// The actions 0, 1, 2, 3, 10, 4 with their lengths, what happens on the
// fixed frames, and the dash trail laid at the new position.
TEST(CompanionBench, OpeningChain)
{
    HeadlessKit kit;
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        const RivalScenario run = CompanionRun(difficulty, kOpeningEnd - 1, PlaceOpening);
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kOpeningEnd - 1));
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");
        auto after = [&trace](int f) -> const ActorSlot& { return trace.frames[f - 1].actors[TILIA_INTRO_SLOT]; };
        struct Switch {
            int frame;  // the last frame of the action before
            int32_t action;
        };
        const Switch switches[] = {{kAppearFrom - 1, TILIA_INTRO_APPEAR},
                                   {kDescendFrom - 1, TILIA_INTRO_DESCEND},
                                   {kPauseFrom - 1, TILIA_INTRO_PAUSE},
                                   {kTalkFrom - 1, TILIA_INTRO_TALK},
                                   {kDepartFrom - 1, TILIA_INTRO_DEPART}};
        int32_t previous = TILIA_INTRO_STILL;
        for (const Switch& s : switches) {
            SCOPED_TRACE(s.frame);
            EXPECT_EQ(after(s.frame - 1).action, previous);
            EXPECT_EQ(after(s.frame).action, s.action);
            EXPECT_EQ(after(s.frame).actionFrame, 0);
            previous = s.action;
        }

        // The appearance at its tenth frame, the burst at its 110th.
        const RivalFrame& appear = trace.frames[kAppearFrom + 9 - 1];
        const std::vector<BenchSpawn> shown = SpawnsOf(appear, BenchPool::EFFECT);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].type, EFFECT_SHOCKWAVE);
        EXPECT_EQ(shown[1].type, EFFECT_DEATH_BURST);
        const RivalFrame& burst = trace.frames[kDescendFrom - 1 - 1];
        EXPECT_EQ(CountSpawns(SpawnsOf(burst, BenchPool::EFFECT), EFFECT_WHITEOUT), 1);
        EXPECT_EQ(SpawnsOf(burst, BenchPool::PARTICLE).size(), 120u);
        EXPECT_EQ(burst.sounds, std::vector<int32_t>{SE_DON11});
        const ActorSlot& top = after(kDescendFrom - 1);
        EXPECT_EQ(top.x, 500.0f);
        EXPECT_EQ(top.y, -160.0f);
        EXPECT_EQ(top.speed, 1.0f);
        EXPECT_EQ(top.heading, PI_F / 2);

        // Down to (500, 240) by t = 400, then still.
        EXPECT_NEAR(after(kDescendFrom + 399).y, 240.0f, 1e-3);
        EXPECT_EQ(after(kDescendFrom + 399).speed, 0.0f);
        EXPECT_EQ(after(kDescendFrom + 449).y, after(kDescendFrom + 399).y);

        const ActorSlot& off = after(kDepartFrom - 1);
        EXPECT_EQ(off.speed, 10.0f);
        EXPECT_EQ(off.heading, -1.0471976f);
        EXPECT_EQ(trace.frames[kDepartFrom - 2].sounds, std::vector<int32_t>{SE_AIR01});

        // The trail: t before the count 0, 6, ..., 198, at the position
        // after that frame's move.
        int trails = 0;
        for (int f = kDepartFrom; f < kOpeningEnd; ++f) {
            const std::vector<BenchSpawn> rings = SpawnsOf(trace.frames[f - 1], BenchPool::EFFECT);
            const int t = f - kDepartFrom;
            // The heroine's own exit lays rings too: hers are elsewhere.
            std::vector<BenchSpawn> hers;
            for (const BenchSpawn& r : rings) {
                if (r.x == after(f).x && r.y == after(f).y) hers.push_back(r);
            }
            const int expected = t % 6 == 0 ? 1 : 0;
            ASSERT_EQ(CountRings(hers, EFFECT_RING_0), expected) << f;
            if (expected == 0) continue;
            trails += 1;
            EXPECT_EQ(hers[0].angle, -1.0471976f);
        }
        EXPECT_EQ(trails, 34);

        // t = 100: she stops and the heroine leaves after her; t = 149 the
        // flash.
        const int stop = kDepartFrom + 99;
        EXPECT_EQ(after(stop).speed, 0.0f);
        EXPECT_EQ(CountSpawns(SpawnsOf(trace.frames[kDepartFrom + 148 - 1], BenchPool::EFFECT), EFFECT_FLASH), 1);
    }
}

// The heroine turns to leave at t = 100 of action 4 (her state timer 0 as
// the frame ends: her own update ran before the actors).
TEST(CompanionBench, HeroineLeavesAfterTheDeparture)
{
    HeadlessKit kit;
    const RivalScenario run = CompanionRun(DIFFICULTY_NORMAL, kDepartFrom + 100, PlaceOpening);
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kDepartFrom + 100));
    EXPECT_EQ(PlayerState.state, PLAYER_EXIT_UP);
}

// The end's nine steps in order, seen from the loader at the one load
// (slot 1 already freed, the old sheet already released, nothing after
// step 2 done yet) and after the frame.
TEST(CompanionBench, OpeningEndStepsInOrder)
{
    HeadlessKit kit;
    const KitImageLoader before = Kit().imageLoader;
    SetImageLoader(RecordingLoader);
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        AtLoad = EndSnapshot{};
        RivalScenario run = CompanionRun(difficulty, kOpeningEnd + 1, PlaceOpening);
        struct After {
            int32_t phase = -1;
            KitFog fog;
            KitFog fogNext;
            PlayerStateData heroine{};
            int shots = -1;
        };
        After seen;
        run.beforeFrame = [](int frame) {
            if (frame == 1) {
                OldSheetId = GameState.GameStateTextures.rivalSheet.id;
                Stage7Scenery = Stage7SceneryData{};
                Stage7Scenery.corridorYaw = 0.5f;
                SetFog(20, 300, 0xFF123456u);
                MusicState.available = 1;  // the bench starts no music player
                RequestBgm(7);
            }
            if (frame == kOpeningEnd) {
                // Shots of both pools for ClearAllShots, and the heroine
                // as the departure left her, turned toward a rival.
                SpawnShot(SHOT_BEAM_RIFLE, 600, 400, 0, OWNER_HEROINE, 0, -1);
                SpawnHeavyShot(0, 600, 300, 0, 5, 0, -1);
                PlayerState.bossPresent = 1;
                PlayerState.maySwitch = 0;
            }
        };
        run.afterFrame = [&seen](int frame) {
            if (frame == kOpeningEnd) {
                seen.phase = StagePhase;
                seen.fog = Kit().scene3d.fog;
                seen.heroine = PlayerState;
                seen.shots = ActiveShots();
            }
            if (frame == kOpeningEnd + 1) seen.fogNext = Kit().scene3d.fog;
        };
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), static_cast<size_t>(kOpeningEnd + 1));

        // Steps 1 and 2: the slot is freed, the old sheet released, then
        // the new one loaded; the rest waits.
        EXPECT_EQ(AtLoad.loads, 1);
        EXPECT_EQ(AtLoad.oldSheetRefs, 0) << "released before the load";
        EXPECT_EQ(AtLoad.slot1Active, 0);
        EXPECT_EQ(AtLoad.sceneryState, STAGE7_SEAL);
        EXPECT_EQ(AtLoad.fogColor, 0xFF123456u);
        EXPECT_EQ(AtLoad.phase, STAGE_PHASE_RIVAL);
        EXPECT_EQ(AtLoad.requestedTrack, 7);
        EXPECT_NE(AtLoad.slot0Type, ACTOR_TILIA_ALLY);
        EXPECT_NE(AtLoad.heroineState, PLAYER_ENTRY);
        EXPECT_EQ(AtLoad.activeShots, 2);

        // Steps 3 to 9.
        const std::vector<BenchDraw>& next = trace.frames[kOpeningEnd].actorDraws;
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0].name, "gf\\enemy.dat|tilia_stage");
        EXPECT_EQ(Stage7Scenery.state, STAGE7_CORRIDOR);
        EXPECT_EQ(Stage7Scenery.corridorYaw, 0.0f);
        EXPECT_EQ(GameState.GameStateTextures.clearColor, 0xFF000000u);
        EXPECT_EQ(seen.fog.start, 0.0f);
        EXPECT_EQ(seen.fog.end, 1000.0f);
        EXPECT_EQ(seen.fog.color, 0xFF000000u);
        EXPECT_EQ(seen.fogNext.color, 0xFF000000u) << "the kit keeps the fog into the next frame";
        EXPECT_EQ(seen.phase, STAGE_PHASE_WAVES);
        EXPECT_EQ(MusicState.requested, 14);
        const ActorSlot& ally = trace.frames[kOpeningEnd - 1].actors[0];
        EXPECT_EQ(trace.frames[kOpeningEnd - 1].actors[TILIA_INTRO_SLOT].active, 0);
        EXPECT_EQ(ally.active, 1);
        EXPECT_EQ(ally.type, ACTOR_TILIA_ALLY);
        EXPECT_EQ(ally.action, ACTION_FLY_IN);
        EXPECT_EQ(ally.actionFrame, 0) << "made after slot 0's turn: first updated next frame";
        EXPECT_EQ(ally.x, -100.0f);
        EXPECT_EQ(ally.y, 180.0f);
        EXPECT_EQ(ally.hitMode, 0);
        EXPECT_EQ(ally.hp, 9000);
        EXPECT_EQ(ally.maxHp, 9000);
        EXPECT_EQ(ally.hpBar, 9000);
        EXPECT_EQ(ally.targetable, 0);
        EXPECT_EQ(ally.actionList[27], -15);
        const PlayerStateData& h = seen.heroine;
        EXPECT_EQ(h.state, PLAYER_ENTRY);
        EXPECT_EQ(h.stateTimer, 0);
        EXPECT_EQ(h.moveAngle, 0.0);
        EXPECT_EQ(h.speed, 0.0);
        EXPECT_EQ(h.bossPresent, 0);
        EXPECT_EQ(h.maySwitch, 1);
        EXPECT_EQ(h.x, -100.0f);
        EXPECT_EQ(h.y, 240.0f);
        EXPECT_EQ(h.prevX, -100.0f);
        EXPECT_EQ(h.prevY, 240.0f);
        EXPECT_EQ(seen.shots, 0);
    }
    SetImageLoader(before);
    MusicState = MusicStateData{};
}

// The entry: from (-100, 180) 512 px to the right, then action 1 at index
// 0; the list then walks 0 to 26 and loops over 15 to 26. Each move draws
// its target's x, then y.
TEST(CompanionBench, AllyEntryListAndMoves)
{
    HeadlessKit kit;
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        const RivalScenario run = CompanionRun(difficulty, 3600, PlaceAlly);
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 3600u);
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");
        const ActorSlot& entered = trace.frames[90].actors[0];
        EXPECT_EQ(trace.frames[89].actors[0].action, ACTION_FLY_IN);
        EXPECT_EQ(entered.action, TILIA_ALLY_MOVE);
        EXPECT_EQ(entered.actionIndex, 0);
        EXPECT_EQ(entered.actionFrame, 0);
        EXPECT_NEAR(entered.x, -100 + 512, 1e-3);
        EXPECT_EQ(entered.y, 180.0f);
        for (int f = 1; f <= 91; ++f) EXPECT_TRUE(trace.frames[f - 1].draws.empty()) << f;

        // The indices visited, in order, once each time the index changes.
        std::vector<int32_t> visited{0};
        for (int f = 92; f <= run.frames; ++f) {
            const ActorSlot& a = trace.frames[f - 1].actors[0];
            const ActorSlot& b = trace.frames[f - 2].actors[0];
            if (a.actionIndex != b.actionIndex) visited.push_back(a.actionIndex);
            EXPECT_EQ(a.action, a.actionList[a.actionIndex]);
            // A move's first frame draws exactly its two numbers.
            if (b.action == TILIA_ALLY_MOVE && b.actionFrame == 0) {
                const std::vector<RandomDrawRecord>& d = trace.frames[f - 1].draws;
                ASSERT_GE(d.size(), 2u) << f;
                EXPECT_EQ(d[0].min, 400);
                EXPECT_EQ(d[0].max, 600);
                EXPECT_EQ(d[1].min, 50);
                EXPECT_EQ(d[1].max, 200);
                EXPECT_LE(a.speed, 12.0f);
            }
            EXPECT_EQ(a.hp, 9000);
        }
        ASSERT_GE(visited.size(), 40u);
        for (size_t i = 0; i < visited.size(); ++i) {
            const int32_t expected = i <= 26 ? static_cast<int32_t>(i) : 15 + static_cast<int32_t>((i - 27) % 12);
            EXPECT_EQ(visited[i], expected) << i;
        }
    }
}

// 18, 24 or 36 spokes of three at t = 30, a quarter turn from the heroine;
// groups of three spokes alternate 411, 412, the first 411.
TEST(CompanionBench, BurstOfThreeShotSpokes)
{
    HeadlessKit kit;
    struct Case {
        int32_t difficulty;
        int shots;
    };
    for (const Case& c : {Case{DIFFICULTY_EASY, 54}, Case{DIFFICULTY_NORMAL, 72}, Case{DIFFICULTY_HARD, 108}}) {
        SCOPED_TRACE(c.difficulty);
        RivalScenario run = CompanionRun(c.difficulty, 60, [] { PlaceAllyAt(TILIA_ALLY_BURST, 2, 500, 100); });
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 60u);
        const float heading = trace.frames[0].actors[0].heading;
        EXPECT_EQ(heading, static_cast<float>(std::atan2(240.0 - 100, 100.0 - 500)));
        EXPECT_EQ(trace.frames[0].actors[0].facing, heading);
        for (int f = 1; f <= 51; ++f) {
            const std::vector<BenchSpawn> shots = SpawnsOf(trace.frames[f - 1], BenchPool::SHOT);
            if (f != 31) {
                EXPECT_TRUE(shots.empty()) << f;
                continue;
            }
            ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
            const int n = c.shots / 3;
            for (int i = 0; i < n; ++i) {
                const bool first = (i / 3) % 2 == 0;
                for (int k = 0; k < 3; ++k) {
                    const BenchSpawn& s = shots[3 * i + k];
                    EXPECT_EQ(s.type, first ? 411 : 412) << i;
                    EXPECT_EQ(s.owner, OWNER_COMPANION);
                    EXPECT_EQ(s.age - shots[3 * i].age, -2 * k);
                    const double angle = i * (2 * M_PI / n) + heading + 1.5707964 + 0.2 * k;
                    EXPECT_NEAR(s.angle, angle, 1e-4) << i << " " << k;
                }
                EXPECT_EQ(shots[3 * i].age - shots[0].age, first ? 0 : 4) << "411 starts 4 frames later";
            }
        }
        EXPECT_EQ(trace.frames[50].actors[0].actionIndex, 3);
    }
}

// The beam's kinds, hit area, jitter and fade by t, the charge before it
// and the one owner-0 shot.
TEST(CompanionBench, BeamByFrame)
{
    HeadlessKit kit;
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        struct BeamSeen {
            int count = 0;
            int32_t kind = -1;
            HitShape hit{};
            float scale = 0;
        };
        std::vector<BeamSeen> seen(122);
        RivalScenario run = CompanionRun(difficulty, 121, [] { PlaceAllyAt(TILIA_ALLY_BEAM, 19, 500, 100); });
        // Aimed at (100, 240) at t = 0, then out of the beam's way.
        run.heroineAt[2] = {600, 400};
        run.afterFrame = [&seen](int frame) {
            BeamSeen& s = seen[frame];
            for (const BeamSlot& b : Beams) {
                if (b.active != 1 || b.owner != OWNER_COMPANION) continue;
                s.count += 1;
                s.kind = b.kind;
                s.hit = b.hitShape;
                s.scale = b.drawScale;
            }
        };
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 121u);
        const float heading = trace.frames[0].actors[0].heading;
        for (int t = 0; t <= 120; ++t) {
            SCOPED_TRACE(t);
            const RivalFrame& frame = trace.frames[t];
            const BeamSeen& s = seen[t + 1];
            int jitters = 0;
            for (const RandomDrawRecord& d : frame.draws) {
                jitters += d.min == static_cast<double>(-0.2f) && d.max == static_cast<double>(0.2f) ? 1 : 0;
            }
            const bool firing = t >= 30 && t < 120;
            ASSERT_EQ(s.count, firing ? 1 : 0);
            EXPECT_EQ(jitters, firing ? 1 : 0);
            const int charge = CountSpawns(SpawnsOf(frame, BenchPool::PARTICLE), 56);
            EXPECT_EQ(charge > 0, t < 30 && t % 2 == 0);
            if (!firing) continue;
            EXPECT_EQ(s.kind, (t / 2) % 2 == 0 ? BEAM_COMPANION_A : BEAM_COMPANION_B);
            const bool area = (t / 2) % 2 == 1 && t <= 100;
            EXPECT_EQ(s.hit.halfWidth > 0 && s.hit.halfHeight > 0, area);
            if (t > 100) {
                EXPECT_EQ(s.scale, static_cast<float>((120 - t) * 0.05));
            }
            const std::vector<BenchSpawn> beams = SpawnsOf(frame, BenchPool::BEAM, OWNER_COMPANION);
            ASSERT_EQ(beams.size(), 1u);
            EXPECT_NEAR(beams[0].x, 500 + 460 * std::cos(heading), 1e-3);
            EXPECT_NEAR(beams[0].y, 100 + 460 * std::sin(heading), 1e-3);
            EXPECT_EQ(beams[0].angle, heading);
            const std::vector<BenchSpawn> bolts = SpawnsOf(frame, BenchPool::SHOT);
            EXPECT_EQ(bolts.size(), t == 70 ? 1u : 0u);
            if (t == 70) {
                EXPECT_EQ(bolts[0].type, 413);
                EXPECT_EQ(bolts[0].owner, 0) << "the one shot with the enemy side's code";
            }
            if (t == 30) {
                EXPECT_EQ(frame.sounds, std::vector<int32_t>{SE_GUN11_R});
            }
        }
        EXPECT_EQ(trace.frames[120].actors[0].actionIndex, 20);
    }
}

// Action 20: 12 px a frame to the right until x is 700 or more, a trail
// every 6 frames at her facing; it never ends.
TEST(CompanionBench, AllyLeavesToTheRightAndStays)
{
    HeadlessKit kit;
    const RivalScenario run = CompanionRun(DIFFICULTY_NORMAL, 300, [] {
        ActorSlot& ally = PlaceAllyAt(TILIA_ALLY_LEAVE, 7, 600, 100);
        ally.heading = 2.0f;
        ally.facing = 1.0f;
    });
    const RivalTrace trace = RunRivalBench(kit, run);
    ASSERT_EQ(trace.frames.size(), 300u);
    EXPECT_EQ(trace.frames[0].sounds, std::vector<int32_t>{SE_AIR01});
    for (int f = 1; f <= 300; ++f) {
        const ActorSlot& a = trace.frames[f - 1].actors[0];
        EXPECT_EQ(a.action, TILIA_ALLY_LEAVE);
        EXPECT_EQ(a.actionFrame, f);
        EXPECT_EQ(a.x, f <= 9 ? 600.0f + 12 * f : 708.0f) << f;
        EXPECT_EQ(a.y, 100.0f);
        const std::vector<BenchSpawn> rings = SpawnsOf(trace.frames[f - 1], BenchPool::EFFECT);
        ASSERT_EQ(CountRings(rings, EFFECT_RING_0), (f - 1) % 6 == 0 ? 1 : 0) << f;
        if (!rings.empty()) {
            EXPECT_EQ(rings[0].angle, 0.0f);
            EXPECT_EQ(rings[0].x, f == 1 ? 600.0f : trace.frames[f - 2].actors[0].x) << "laid before the move";
        }
    }
}

// The doubles fly off for 301 frames, then dash 24 frames toward each
// other at 20 a frame; the heroine's double bursts at x 280 in its 19th
// dash frame; they stop crossed at 380 and 260. The heroine is held
// outside the field throughout.
TEST(CompanionBench, ClashDoublesDashThroughEachOther)
{
    HeadlessKit kit;
    for (int32_t difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        RivalScenario run = CompanionRun(difficulty, 420, PlaceDoubles);
        run.afterFrame = [](int frame) {
            if (frame != 420) return;
            Release(GameState.GameStateTextures.playerSheet);
            GameState.GameStateTextures.playerSheet = KitTexture{};
        };
        const RivalTrace trace = RunRivalBench(kit, run);
        ASSERT_EQ(trace.frames.size(), 420u);
        EXPECT_EQ(FirstRivalTraceDifference(trace, RunRivalBench(kit, run)), "");
        auto tilia = [&trace](int f) -> const ActorSlot& { return trace.frames[f - 1].actors[TILIA_CLASH_SLOT]; };
        auto nerika = [&trace](int f) -> const ActorSlot& { return trace.frames[f - 1].actors[NERIKA_CLASH_SLOT]; };

        // Fly-off: past the target point after 50 frames.
        EXPECT_NEAR(tilia(50).x, 740, 1e-2);
        EXPECT_NEAR(tilia(50).y, 240, 1e-2);
        EXPECT_NEAR(nerika(50).x, -100, 1e-2);
        // The first trail is laid at the start, before the move.
        const std::vector<BenchSpawn> first = SpawnsOf(trace.frames[0], BenchPool::EFFECT);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(CountRings(first, EFFECT_TWIN_RING), 2);
        EXPECT_EQ(first[0].x, 100.0f) << "slot 1 first";
        EXPECT_EQ(first[1].x, 400.0f);
        EXPECT_EQ(tilia(301).action, CLASH_DASH);
        EXPECT_EQ(tilia(300).action, CLASH_FLY_OFF);

        int bursts = 0;
        for (int k = 1; k <= 24; ++k) {
            const int f = 301 + k;
            SCOPED_TRACE(k);
            EXPECT_EQ(nerika(f).x, -100.0f + 20 * k);
            EXPECT_EQ(tilia(f).x, 740.0f - 20 * k);
            EXPECT_NEAR(tilia(f).y, 240, 1e-3);
            const RivalFrame& frame = trace.frames[f - 1];
            const int whiteouts = CountSpawns(SpawnsOf(frame, BenchPool::EFFECT), EFFECT_WHITEOUT);
            // (The whiteout keeps its age: only its first frame counts.)
            if (k <= 19) {
                EXPECT_EQ(whiteouts, k == 19 ? 1 : 0);
            }
            if (k == 19) {
                bursts += 1;
                EXPECT_EQ(nerika(f).x, 280.0f);
                EXPECT_EQ(SpawnsOf(frame, BenchPool::PARTICLE).size(), 50u);
                EXPECT_EQ(frame.sounds, std::vector<int32_t>{SE_DON11});
            }
            // Trails every 4 dash frames, before the move.
            const int rings = CountRings(SpawnsOf(frame, BenchPool::EFFECT), EFFECT_TWIN_RING);
            EXPECT_EQ(rings, (k - 1) % 4 == 0 ? 2 : 0);
        }
        EXPECT_EQ(bursts, 1);
        EXPECT_EQ(tilia(325).action, CLASH_WAIT);
        EXPECT_EQ(nerika(325).x, 380.0f);
        EXPECT_EQ(tilia(325).x, 260.0f);
        EXPECT_EQ(tilia(420).actionFrame, 95);
        EXPECT_EQ(tilia(420).x, 260.0f);
        for (int f = 1; f <= run.frames; ++f) {
            EXPECT_EQ(tilia(f).hp, 9000);
            EXPECT_EQ(tilia(f).lifeFrame, f);
        }
        EXPECT_EQ(PlayerState.x, -100.0f);
        EXPECT_EQ(PlayerState.y, -40.0f);
        EXPECT_EQ(PlayerState.state, PLAYER_SINK);
        EXPECT_EQ(PlayerState.stateTimer, 0);

        // The dash draws: the heroine's double from the player sheet,
        // plain; the companion's mirrored from the rival sheet; both dim.
        const std::vector<BenchDraw>& draws = trace.frames[310 - 1].actorDraws;
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].name, "gf\\player.dat|player");
        EXPECT_EQ(draws[0].color, 0xFF646464u);
        EXPECT_LT(draws[0].dst.left, draws[0].dst.right);
        EXPECT_EQ(draws[1].name, "gf\\enemy.dat|tilia");
        EXPECT_GT(draws[1].dst.left, draws[1].dst.right);
    }
}

}  // namespace
