/*
 * Reduces the stage's global state to one hash per named part and one over them all, so that two
 * runs can be compared and the first part that differs can be named. The part functions each start
 * a hasher of their own and feed it the globals of one area. The asserts on size and field count
 * stop the build when a hashed record changes, until its function and its figures are brought up
 * to date. Everything is read from live globals, so snapshots to be compared have to be taken at
 * the same point of a frame.
 */
#include "support/state_hash.h"

#include "enemies/enemy_pool.h"
#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "stage/effects.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/particles.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "stage/screen_effects.h"
#include "stage/shots/beams.h"
#include "stage/shots/energy_shots.h"
#include "stage/shots/heavy_shots.h"
#include "support/scenery_hash.h"

// Every record hashed field by field below, with its size and field count.
static_assert(IsHashedWhole<HitShape, 12, 3>());
static_assert(IsHashedWhole<PlayerStateData, 112, 25>());
static_assert(IsHashedWhole<EnemySlot, 180, 45>());
static_assert(IsHashedWhole<ActorSlot, 196, 47>());
static_assert(IsHashedWhole<EffectSlot, 36, 9>());
// A nested HitShape counts as one field: fifteen fields of 4 bytes and a shape of 12 give 72 bytes
// and 16 fields.
static_assert(IsHashedWhole<ShotSlot, 72, 16>());
// The sixteen fields of a shot plus hp and a second shape: 72 + 4 + 12 = 88 bytes, 18 fields.
static_assert(IsHashedWhole<HeavyShotSlot, 88, 18>());
static_assert(IsHashedWhole<BeamSlot, 52, 11>());
static_assert(IsHashedWhole<ParticleSlot, 56, 14>());
static_assert(IsHashedWhole<PopupSlot, 24, 6>());
static_assert(IsHashedWhole<PhaseTimerData, 12, 3>());
static_assert(IsHashedWhole<CutInSlot, 20, 5>());
static_assert(IsHashedWhole<FlashSlot, 8, 2>());
static_assert(IsHashedWhole<PauseStateData, 20, 5>());
// The fade's texture is a kit object, not stage state: mode, alpha, step.
static_assert(IsHashedWhole<FadeStateData, 16, 4>());
// A page's 1024 text bytes are too many to count field by field: its size
// stands guard for its four fields (line, speaker, leftPortrait,
// rightPortrait). The record counts each page as one field; its four
// resource handles are kit objects, not hashed.
static_assert(sizeof(ConversationPage) == 1036, "the page's size changed: hash its new field, then update the size");
// The figures fit 200 pages of 1036 bytes and 14 further fields of 4 bytes: 207200 + 56 = 207256,
// and 200 + 14 = 214.
static_assert(IsHashedWhole<ConversationData, 207256, 214>());

namespace {

// Adds the shape to the caller's hasher rather than making a hash of its own, so a changed shape
// shows in the part that owns it.
void AddShape(StateHasher& h, const HitShape& shape)
{
    h.Add(shape.halfWidth);
    h.Add(shape.halfHeight);
    h.Add(shape.radius);
}

uint64_t HashPlayer()
{
    StateHasher h;
    const PlayerStateData& p = PlayerState;
    h.Add(p.active);
    h.Add(p.frameCounter);
    h.Add(p.lockTarget);
    h.Add(p.markerTimer);
    h.Add(p.lockMode);
    h.Add(p.invulnerability);
    h.Add(p.hp);
    h.Add(p.shownHp);
    h.Add(p.maxHp);
    h.Add(p.state);
    h.Add(p.stateTimer);
    h.Add(p.x);
    h.Add(p.y);
    h.Add(p.prevX);
    h.Add(p.prevY);
    h.Add(p.aim);
    h.Add(p.heat);
    h.Add(p.hyper);
    h.Add(p.maySwitch);
    h.Add(p.moveAngle);
    h.Add(p.speed);
    h.Add(p.weaponA);
    h.Add(p.weaponB);
    h.Add(p.option);
    h.Add(p.bossPresent);
    // Lies outside PlayerState, so the assert on that record does not cover it.
    h.Add(BoundButtons);
    return h.Value();
}

uint64_t HashLockList()
{
    StateHasher h;
    // The length goes in first, so that an empty list still adds something and a longer list
    // differs from its own beginning.
    h.Add(static_cast<uint64_t>(LockList.size()));
    for (int32_t id : LockList) h.Add(id);
    return h.Value();
}

uint64_t HashEnemies()
{
    StateHasher h;
    // Free slots are hashed like used ones. Two runs with the same live enemies still differ if a
    // dead one left another position behind; the other pools below follow the same rule.
    for (const EnemySlot& e : Enemies) {
        h.Add(e.state);
        h.Add(e.frame);
        h.Add(e.type);
        h.Add(e.step);
        h.Add(e.hp);
        h.Add(e.x);
        h.Add(e.y);
        h.Add(e.prevX);
        h.Add(e.prevY);
        h.Add(e.angle);
        h.Add(e.heading);
        h.Add(e.speed);
        h.Add(e.partX);
        h.Add(e.partY);
        h.Add(e.partAngle);
        h.Add(e.targetable);
        h.Add(e.backLayer);
        h.Add(e.spawnedThisFrame);
    }
    return h.Value();
}

uint64_t HashActors()
{
    StateHasher h;
    for (const ActorSlot& a : Actors) {
        h.Add(a.active);
        h.Add(a.type);
        h.Add(a.lifeFrame);
        h.Add(a.action);
        h.Add(a.actionFrame);
        h.Add(a.hp);
        h.Add(a.maxHp);
        h.Add(a.hpBar);
        h.Add(a.x);
        h.Add(a.y);
        h.Add(a.heading);
        h.Add(a.facing);
        h.Add(a.speed);
        AddShape(h, a.hitShape);
        h.Add(a.hitMode);
        h.Add(a.actionList);
        h.Add(a.actionIndex);
        h.Add(a.targetable);
    }
    return h.Value();
}

uint64_t HashEffects()
{
    StateHasher h;
    for (const EffectSlot& e : Effects) {
        h.Add(e.active);
        h.Add(e.age);
        h.Add(e.kind);
        h.Add(e.layer);
        h.Add(e.x);
        h.Add(e.y);
        h.Add(e.angle);
        h.Add(e.alpha);
        h.Add(e.scale);
    }
    return h.Value();
}

uint64_t HashShots()
{
    StateHasher h;
    for (const ShotSlot& s : Shots) {
        h.Add(s.active);
        h.Add(s.type);
        h.Add(s.age);
        h.Add(s.param);
        h.Add(s.ringCrossed);
        h.Add(s.owner);
        h.Add(s.x);
        h.Add(s.y);
        h.Add(s.prevX);
        h.Add(s.prevY);
        h.Add(s.endX);
        h.Add(s.endY);
        h.Add(s.angle);
        h.Add(s.speed);
        AddShape(h, s.hitShape);
        h.Add(s.damage);
    }
    return h.Value();
}

uint64_t HashHeavyShots()
{
    StateHasher h;
    for (const HeavyShotSlot& s : HeavyShots) {
        h.Add(s.active);
        h.Add(s.type);
        h.Add(s.age);
        h.Add(s.param);
        h.Add(s.ringCrossed);
        h.Add(s.owner);
        h.Add(s.x);
        h.Add(s.y);
        h.Add(s.prevX);
        h.Add(s.prevY);
        h.Add(s.endX);
        h.Add(s.endY);
        h.Add(s.angle);
        h.Add(s.speed);
        AddShape(h, s.hitShape);
        h.Add(s.damage);
        h.Add(s.hp);
        AddShape(h, s.body);
    }
    return h.Value();
}

uint64_t HashBeams()
{
    StateHasher h;
    for (const BeamSlot& b : Beams) {
        h.Add(b.active);
        h.Add(b.kind);
        h.Add(b.guardable);
        h.Add(b.x);
        h.Add(b.y);
        h.Add(b.angle);
        h.Add(b.drawAlpha);
        h.Add(b.drawScale);
        h.Add(b.owner);
        AddShape(h, b.hitShape);
        h.Add(b.damage);
    }
    return h.Value();
}

uint64_t HashParticles()
{
    StateHasher h;
    for (const ParticleSlot& p : Particles) {
        h.Add(p.active);
        h.Add(p.frame);
        h.Add(p.age);
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.speed);
        h.Add(p.angle);
        h.Add(p.turn);
        h.Add(p.spin);
        h.Add(p.spinStep);
        h.Add(p.scale);
        h.Add(p.scaleStep);
        h.Add(p.alpha);
        h.Add(p.alphaStep);
    }
    return h.Value();
}

// Popups, phase timer, cut-ins, flashes and the fade share this part, so a difference reported
// under its name can come from any of the five.
uint64_t HashScreenEffects()
{
    StateHasher h;
    for (const PopupSlot& p : Popups) {
        h.Add(p.active);
        h.Add(p.kind);
        h.Add(p.age);
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.value);
    }
    h.Add(PhaseTimer.active);
    h.Add(PhaseTimer.type);
    h.Add(PhaseTimer.age);
    for (const CutInSlot& c : CutIns) {
        h.Add(c.active);
        h.Add(c.age);
        h.Add(c.x);
        h.Add(c.y);
        h.Add(c.angle);
    }
    for (const FlashSlot& f : Flashes) {
        h.Add(f.active);
        h.Add(f.age);
    }
    h.Add(FadeState.mode);
    h.Add(FadeState.alpha);
    h.Add(FadeState.step);
    return h.Value();
}

// These are loose globals with no record size to check, so a new stage variable has to be added
// here by hand.
uint64_t HashStageVariables()
{
    StateHasher h;
    h.Add(Difficulty);
    h.Add(StageIndex);
    h.Add(StageEventFlags);
    h.Add(StagePhase);
    h.Add(SpawnTimer);
    h.Add(SpawnCursor);
    h.Add(StageEndFlag);
    h.Add(Score);
    h.Add(DisplayedScore);
    h.Add(ComboTimer);
    h.Add(ComboDamage);
    h.Add(MaxCombo);
    h.Add(StageFrame);
    h.Add(StageClock);
    h.Add(StageClockRunning);
    h.Add(KillCount);
    h.Add(SlowMotion);
    // The stage backgrounds, patterns and an actor change it.
    h.Add(GameState.GameStateTextures.clearColor);
    return h.Value();
}

// The spawner counts the timeline's delays down in the table itself.
uint64_t HashTimeline()
{
    StateHasher h;
    // Other fields of the records do not enter: two tables with equal delays hash alike here.
    for (int32_t r = 0; r < TIMELINE_COUNT; ++r) h.Add(StageTable.records[r].delay);
    return h.Value();
}

// The record outlives the stage; each line is hashed up to its end, as
// it is drawn.
uint64_t HashConversation()
{
    StateHasher h;
    const ConversationData& c = Conversation;
    for (const ConversationPage& page : c.pages) {
        for (const char* line : page.line) {
            // Stops at the terminator or at the full line size, so a line without a terminator is
            // not read past its end. Leftover text behind a terminator does not count.
            for (size_t i = 0; i < CONVERSATION_LINE_SIZE && line[i] != '\0'; ++i) h.Add(line[i]);
            // Marks the end of each line, empty ones too. Without it the lines "AB", "C" and "A",
            // "BC" would feed the same characters.
            h.Add('\0');
        }
        h.Add(page.speaker);
        h.Add(page.leftPortrait);
        h.Add(page.rightPortrait);
    }
    h.Add(c.lastPage);
    h.Add(c.page);
    h.Add(c.portraitAlpha);
    h.Add(c.portraitSlide);
    h.Add(c.state);
    h.Add(c.openAmount);
    h.Add(c.openRate);
    h.Add(c.rivalLayout);
    return h.Value();
}

uint64_t HashPauseMenu()
{
    StateHasher h;
    h.Add(PauseState.PauseOpen);
    h.Add(PauseState.state);
    h.Add(PauseState.alpha);
    h.Add(PauseState.alphaStep);
    h.Add(PauseState.cursor);
    return h.Value();
}

// The generator's state shows an extra or missing draw even when nothing else has changed yet.
uint64_t HashRandom()
{
    StateHasher h;
    h.Add(RandomState());
    return h.Value();
}

}  // namespace

// The order is a contract: FirstDifferingPart pairs two lists by position, and HashStageState
// feeds the hashes in this order.
std::vector<StateHashPart> HashStageStateParts()
{
    return {
        {"player", HashPlayer()},
        {"lock list", HashLockList()},
        {"enemies", HashEnemies()},
        {"timeline", HashTimeline()},
        {"actors", HashActors()},
        {"effects", HashEffects()},
        {"heavy shots", HashHeavyShots()},
        {"shots", HashShots()},
        {"beams", HashBeams()},
        {"particles", HashParticles()},
        {"screen effects", HashScreenEffects()},
        {"stage variables", HashStageVariables()},
        {"conversation", HashConversation()},
        {"pause menu", HashPauseMenu()},
        {"scenery", HashStageScenery()},
        {"random", HashRandom()},
    };
}

uint64_t HashStageState()
{
    StateHasher h;
    // The names stay out, so renaming a part keeps the total, while adding a part feeds it one
    // more value.
    for (const StateHashPart& part : HashStageStateParts()) h.Add(part.hash);
    return h.Value();
}

// Returns the name, taken from `a`, of the first position whose hashes differ, or an empty string
// when the lists agree.
std::string FirstDifferingPart(const std::vector<StateHashPart>& a, const std::vector<StateHashPart>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].hash != b[i].hash) return a[i].name;
    }
    // Reached when the shared positions all match: lists of 15 and 16 parts with equal first 15
    // give "part count".
    if (a.size() != b.size()) return "part count";
    return "";
}
