// Skeletal enemy sprites: posing, drawing and child objects.
#include "enemies/sprites.h"

#include <cmath>
#include <cstdint>

#include "kit/kit.h"
#include "stage/game_state.h"

SpriteDef SpriteDefs[SPRITE_DEF_COUNT];
BodyDef BodyDefs[BODY_DEF_COUNT];
MotionDef MotionDefs[MOTION_DEF_COUNT];

namespace {

// A null result means the part has no sprite. Callers take it as an empty part and not as an
// error.
const SpriteDef* FindSprite(int32_t id)
{
    if (id < 0 || id >= SPRITE_DEF_COUNT) return nullptr;
    return &SpriteDefs[id];
}

// Truncation toward zero of a finite value, held to the i32 range.
int32_t TruncateToInt(double value)
{
    double t = std::trunc(value);
    // Converting an out-of-range double to int32_t is undefined, so both limits are tested first.
    // NaN would pass both tests, which is why the value must be finite; DrawEnemy checks that
    // before calling.
    if (t >= 2147483647.0) return INT32_MAX;
    if (t <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

int32_t ClampToInt(int64_t value)
{
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// Follows type, then step, then body id, checking each index before it is used. Null covers any of
// them out of range.
const BodyDef* GetEnemyBody(const EnemySlot& slot)
{
    if (slot.type < 0 || slot.type >= STAGE_RECORD_COUNT) return nullptr;
    if (slot.step < 0 || slot.step >= STAGE_STEP_COUNT) return nullptr;
    int32_t body = StageTable.records[slot.type].body[slot.step];
    if (body < 0 || body >= BODY_DEF_COUNT) return nullptr;
    return &BodyDefs[body];
}

// Narrower than GetEnemyBody: the current step also needs a motion of at least one frame.
// PoseEnemy divides by that frame count and relies on this check.
const BodyDef* GetEnemyPosedBody(const EnemySlot& slot)
{
    const BodyDef* body = GetEnemyBody(slot);
    if (body == nullptr) return nullptr;
    int32_t motion = StageTable.records[slot.type].motion[slot.step];
    if (motion < 0 || motion >= MOTION_DEF_COUNT || MotionDefs[motion].frames <= 0) return nullptr;
    return body;
}

const SpriteDef* GetEnemyPartSprite(const EnemySlot& slot, int32_t part)
{
    if (part < 0 || part >= ENEMY_PART_COUNT) return nullptr;
    const BodyDef* body = GetEnemyBody(slot);
    if (body == nullptr) return nullptr;
    return FindSprite(body->sprite[part]);
}

// The root part decides for the whole enemy. It goes through GetEnemyBody, so a body without a
// valid motion still has its solid type.
int32_t GetEnemySolidType(const EnemySlot& slot)
{
    const SpriteDef* root = GetEnemyPartSprite(slot, 0);
    return root == nullptr ? SOLID_NONE : root->solidType;
}

void SampleMotion(int32_t motion, int32_t part, int32_t t, float xy[2], double& angle)
{
    // Cleared first, so that an id out of range yields no offset and no turn.
    xy[0] = 0.0f;
    xy[1] = 0.0f;
    angle = 0.0;
    if (motion < 0 || motion >= MOTION_DEF_COUNT || part < 0 || part >= ENEMY_PART_COUNT) return;
    const MotionDef& m = MotionDefs[motion];
    for (int k = 0; k + 1 < MOTION_KEY_COUNT; ++k) {
        int32_t k0 = m.keyTime[k];
        int32_t k1 = m.keyTime[k + 1];
        // Segments are half open: a time equal to a key belongs to the segment that starts there.
        // Two keys at the same time form an empty segment, which is skipped, so the division below
        // never has a zero divisor.
        if (!(k0 <= t && t < k1)) continue;
        // In double: key times far apart must not overflow.
        float u = static_cast<float>((static_cast<double>(t) - k0) / (static_cast<double>(k1) - k0));
        xy[0] = static_cast<float>(m.keyX[k][part] + u * (static_cast<double>(m.keyX[k + 1][part]) - m.keyX[k][part]));
        xy[1] = static_cast<float>(m.keyY[k][part] + u * (static_cast<double>(m.keyY[k + 1][part]) - m.keyY[k][part]));
        double d = static_cast<double>(m.keyAngle[k + 1][part]) - m.keyAngle[k][part];
        // Turns the short way round. From 3.0 to -3.0 the difference is -6.0, which becomes about
        // 0.28, so the part crosses pi instead of swinging back through 0.
        if (d > PI_F) {
            d -= TWO_PI_F;
        } else if (d < -PI_F) {
            d += TWO_PI_F;
        }
        angle = m.keyAngle[k][part] + u * d;
        return;
    }
    // Key times that leave t outside every segment: hold the latest key at
    // or before t (key 0 when there is none).
    int hold = -1;
    // With key times 0, 10, 20 and t = 25 this holds the key at 20. The strict comparison keeps
    // the first of several keys sharing a time.
    for (int k = 0; k < MOTION_KEY_COUNT; ++k) {
        if (m.keyTime[k] <= t && (hold < 0 || m.keyTime[k] > m.keyTime[hold])) hold = k;
    }
    if (hold < 0) hold = 0;
    xy[0] = m.keyX[hold][part];
    xy[1] = m.keyY[hold][part];
    angle = m.keyAngle[hold][part];
}

// The turns are added to the angle passed in, so the caller starts it at 0 for a result relative
// to the body. Ids out of range leave both outputs untouched.
void ComputePartTransform(int32_t body, int32_t motion, int32_t part, int32_t t, float xy[2], double& angle)
{
    if (body < 0 || body >= BODY_DEF_COUNT || part < 0 || part >= ENEMY_PART_COUNT) return;
    const BodyDef& b = BodyDefs[body];
    // The path from the part up to its root. A parent outside the body or
    // a chain longer than the body (a cycle) ends the walk there.
    int32_t chain[ENEMY_PART_COUNT];
    int n = 0;
    int32_t current = part;
    chain[n++] = current;
    while (n < ENEMY_PART_COUNT) {
        int32_t parent = b.parent[current];
        if (parent < 0 || parent >= ENEMY_PART_COUNT) break;
        current = parent;
        chain[n++] = current;
    }

    float offset[2];
    double turn = 0.0;
    // The root takes only its motion; its sprite's mount and pivot are not applied.
    SampleMotion(motion, chain[n - 1], t, offset, turn);
    xy[0] = offset[0];
    xy[1] = offset[1];
    angle += turn;
    // The chain was stored from the part upward, so counting down walks from the root's child to
    // the part itself.
    for (int i = n - 2; i >= 0; --i) {
        int32_t c = chain[i];
        // A joint without a sprite has neither mount nor pivot.
        const SpriteDef* sprite = FindSprite(b.sprite[c]);
        double mountX = sprite ? sprite->mount[0] : 0.0;
        double mountY = sprite ? sprite->mount[1] : 0.0;
        double pivotX = sprite ? sprite->pivot[0] : 0.0;
        double pivotY = sprite ? sprite->pivot[1] : 0.0;
        // Taken before this joint's own turn is added: the mount point turns with the parent.
        double cs = std::cos(angle);
        double sn = std::sin(angle);
        xy[0] = static_cast<float>(xy[0] + (mountX * cs - mountY * sn));
        xy[1] = static_cast<float>(xy[1] + (mountX * sn + mountY * cs));
        SampleMotion(motion, c, t, offset, turn);
        angle += turn;
        // Taken again because the pivot turns with the part itself. Example: parent angle pi/2,
        // mount (10, 0), own turn -pi/2, pivot (4, 0), no offset: the mount adds (0, 10), the
        // pivot takes off (4, 0), giving (-4, 10). The motion's offset is added unrotated.
        cs = std::cos(angle);
        sn = std::sin(angle);
        xy[0] = static_cast<float>(xy[0] + (offset[0] - (pivotX * cs - pivotY * sn)));
        xy[1] = static_cast<float>(xy[1] + (offset[1] - (pivotX * sn + pivotY * cs)));
    }
}

void PoseEnemy(EnemySlot& slot)
{
    if (GetEnemyPosedBody(slot) == nullptr) return;
    const StageRecord& record = StageTable.records[slot.type];
    int32_t body = record.body[slot.step];
    int32_t motion = record.motion[slot.step];
    const MotionDef& m = MotionDefs[motion];
    // A looping motion wraps, any other holds its last frame: with 30 frames, slot frame 45
    // samples 15 or 29.
    int32_t t = m.loop ? slot.frame % m.frames : (slot.frame < m.frames - 1 ? slot.frame : m.frames - 1);
    double cs = std::cos(static_cast<double>(slot.angle));
    double sn = std::sin(static_cast<double>(slot.angle));
    for (int32_t p = 0; p < ENEMY_PART_COUNT; ++p) {
        // The part's stored position and angle stay as they were.
        if (FindSprite(BodyDefs[body].sprite[p]) == nullptr) continue;
        float xy[2] = {0.0f, 0.0f};
        double angle = 0.0;
        ComputePartTransform(body, motion, p, t, xy, angle);
        // The transform is relative to the body; the slot's own angle and position are applied
        // only here.
        slot.partAngle[p] = static_cast<float>(slot.angle + angle);
        slot.partX[p] = static_cast<float>(slot.x + (xy[0] * cs - xy[1] * sn));
        slot.partY[p] = static_cast<float>(slot.y + (xy[0] * sn + xy[1] * cs));
    }
}

void DrawEnemy(EnemySlot& slot)
{
    RandomLockScope noDraws;
    if (GetEnemyPosedBody(slot) == nullptr) return;
    for (int32_t p = 0; p < ENEMY_PART_COUNT; ++p) {
        const SpriteDef* sprite = GetEnemyPartSprite(slot, p);
        if (sprite == nullptr) continue;
        // A sprite without frames shows its first cell.
        int32_t cell = 0;
        if (sprite->framePeriod > 0 && sprite->frameCount > 0) {
            // With a period of 4 and 3 cells, frame 14 gives 14 / 4 = 3, which wraps to cell 0.
            cell = (slot.frame / sprite->framePeriod) % sprite->frameCount;
        }
        // Formed in 64 bits: table values far out must not overflow.
        int64_t left = sprite->srcLeft + int64_t{cell} * sprite->width;
        KitRect src{ClampToInt(left), sprite->srcTop, ClampToInt(left + sprite->width),
                    ClampToInt(int64_t{sprite->srcTop} + sprite->height)};

        // Must come before the flip test: an unwrapped 6.2 points almost straight right but would
        // count as facing left.
        WrapAngle(slot.partAngle[p]);
        // A part placed at no finite point is not drawn: its rectangle
        // would come from NaN or infinity.
        if (!std::isfinite(slot.partX[p]) || !std::isfinite(slot.partY[p])) continue;
        // Integer halves: a width of 33 gives 16 on either side, a rectangle 32 wide.
        int32_t hw = sprite->width / 2;
        int32_t hh = sprite->height / 2;
        double px = slot.partX[p];
        double py = slot.partY[p];
        KitRect dst{TruncateToInt(px - hw), TruncateToInt(py - hh), TruncateToInt(px + hw), TruncateToInt(py + hh)};
        // Beyond a quarter turn the rotation would show the sprite upside down. Swapping top and
        // bottom mirrors it upright again, for sprites that ask for it.
        if (std::fabs(slot.partAngle[p]) >= PI_F / 2.0f && sprite->flipWhenFacingLeft == 1) {
            dst.top = TruncateToInt(py + hh);
            dst.bottom = TruncateToInt(py - hh);
        }
        DrawRotate(GameState.GameStateTextures.enemySheet, dst, 0.0f, src, RadianToAngle(slot.partAngle[p]), 0xFFFFFFFF,
                   KIT_BLEND_ALPHA);
    }
}
