// The particle pool: the kinds' spawn values, the walk and the pictures.
#include "stage/particles.h"

#include <array>
#include <cmath>
#include <cstring>

#include "kit/kit.h"
#include "shell/geometry.h"
#include "shell/id_table.h"
#include "stage/game_state.h"

ParticleSlot Particles[PARTICLE_COUNT];

namespace {

enum class ParticleFrame : uint8_t {
    KIND,   // the kind's own number
    SMOKE,  // 100 + RandomInt(0, 6): a smoke row, picked anew every update
    FIXED,  // the row's frame
};

// One kind or a run of kinds that spawn alike. Every defined kind sets
// every field; its draws come in this order: the frame (SMOKE), the age
// (randomAge), the speed, the angle, the spin, the spin step, and last the
// scale (scaleDrawn).
struct ParticleKindDef {
    int32_t firstKind;
    int32_t lastKind;
    ParticleFrame frame;
    int32_t fixedFrame;
    bool randomAge;  // RandomInt(0, 8), else 0
    float speedMin;  // RandomFloat(speedMin, speedMax)
    float speedMax;
    float spread;  // angle a + RandomFloat(-spread, spread); 0: RandomFloat(0, 2 pi)
    float scale;   // or, with scaleDrawn, RandomFloat(scale, scaleMax)
    float scaleMax;
    bool scaleDrawn;
    float scaleStep;
    float alphaStep;
    // Starts 20 frames' flight out along its angle and flies back into the
    // point.
    bool gathers;
};

constexpr ParticleFrame KIND = ParticleFrame::KIND;
constexpr ParticleFrame SMOKE = ParticleFrame::SMOKE;
constexpr ParticleFrame FIXED = ParticleFrame::FIXED;
constexpr float ANY_DIRECTION = 0;

constexpr ParticleKindDef ParticleKindDefs[] = {
    // {first kind, last kind, frame, fixed frame, random age, speed min, speed max, spread,
    //  scale, scale max, scale drawn, scale step, alpha step, gathers}
    {0, 0, SMOKE, 0, true, 2, 6, 0.8f, 0.6f, 0, false, -0.01f, 0, false},
    {1, 2, KIND, 0, false, 1, 4, 0.6f, 1, 0, false, -0.02f, 0, false},
    {3, 3, KIND, 0, false, 1, 4, 0.6f, 1, 0, false, -0.025f, -0.025f, false},
    {4, 4, KIND, 0, false, 1, 6, 1.4f, 1, 0, false, -0.02f, 0, false},
    {5, 6, KIND, 0, false, 1, 4, 0.6f, 1, 0, false, -0.025f, -0.025f, false},
    {7, 7, SMOKE, 0, true, 1, 6, 0.2f, 0.2f, 0.8f, true, -0.001f, 0, false},
    {10, 10, SMOKE, 0, true, 0.2f, 4, ANY_DIRECTION, 0.8f, 0, false, -0.0025f, 0, false},
    {21, 26, KIND, 0, false, 1, 4, 0.6f, 1, 0, false, -0.02f, 0, false},
    {31, 36, KIND, 0, false, 1, 6, 1.4f, 1, 0, false, -0.02f, 0, false},
    {41, 46, KIND, 0, false, 1, 6, ANY_DIRECTION, 1, 0, false, -0.02f, 0, false},
    {51, 56, KIND, 0, false, 1, 6, ANY_DIRECTION, 1, 0, false, -0.05f, 0, true},
    {60, 60, FIXED, 200, true, 2, 6, ANY_DIRECTION, 1, 0, false, -0.02f, 0, false},
};

constexpr int32_t PARTICLE_KIND_LIMIT = 61;

constexpr std::size_t KindsWithRows()
{
    std::size_t kinds = 0;
    for (const ParticleKindDef& def : ParticleKindDefs)
        kinds += static_cast<std::size_t>(def.lastKind - def.firstKind + 1);
    return kinds;
}

// One {kind, row} pair for every kind of every row, for BuildIdTable.
consteval std::array<IdRow<const ParticleKindDef*>, KindsWithRows()> ParticleKindsById()
{
    std::array<IdRow<const ParticleKindDef*>, KindsWithRows()> byKind{};
    std::size_t n = 0;
    for (const ParticleKindDef& def : ParticleKindDefs) {
        for (int32_t kind = def.firstKind; kind <= def.lastKind; ++kind) byKind[n++] = {kind, &def};
    }
    return byKind;
}

// A kind in two rows fails the build.
constexpr auto ParticleKinds = BuildIdTable<PARTICLE_KIND_LIMIT>(ParticleKindsById());

constexpr double SPIN_UNIT = 0.0001;  // a double
constexpr float SPIN_STEP_FACTOR = 0.1f;

void SetUpParticle(ParticleSlot& p, const ParticleKindDef& def, int32_t kind, float x, float y, float angle)
{
    p.frame = def.frame == KIND ? kind : def.fixedFrame;
    if (def.frame == SMOKE) p.frame = 100 + RandomInt(0, 6);
    p.age = 0;
    if (def.randomAge) p.age = RandomInt(0, 8);
    const float speed = RandomFloat(def.speedMin, def.speedMax);
    p.speed = speed;
    if (def.spread != ANY_DIRECTION) {
        p.angle = angle + RandomFloat(-def.spread, def.spread);
    } else {
        p.angle = RandomFloat(0, TWO_PI_F);
    }
    const int32_t spin = RandomInt(0, 62831);
    p.spin = static_cast<float>(spin * SPIN_UNIT);
    const int32_t spinStep = RandomInt(0, 62831);
    p.spinStep = static_cast<float>(spinStep * SPIN_UNIT * static_cast<double>(SPIN_STEP_FACTOR));
    p.scale = def.scaleDrawn ? RandomFloat(def.scale, def.scaleMax) : def.scale;
    p.scaleStep = def.scaleStep;
    p.alpha = 1;
    p.alphaStep = def.alphaStep;
    p.turn = 0;
    p.x = x;
    p.y = y;
    if (def.gathers) {
        p.x = static_cast<float>(x + std::cos(static_cast<double>(p.angle)) * speed * 20);
        p.y = static_cast<float>(y + std::sin(static_cast<double>(p.angle)) * speed * 20);
        p.speed = -speed;
    }
}

bool IsSmokeFrame(int32_t frame)
{
    return frame == 0 || (frame >= 100 && frame <= 106);
}

// The pictures by frame. Smoke rows step a 24-pixel window by 12 pixels a
// frame of age over eight positions; the sparks pick their cell by the
// kind's last digit.
enum class ParticleCell : uint8_t {
    FIXED,  // the row's cell
    SMOKE,  // {12c, 24r, 12c + 23, 24r + 23}: c = age mod 8, r = frame mod 100
    SPARK,  // {24d - 24, 168, 24d - 1, 191}: d = frame mod 10
};

struct ParticlePicture {
    int32_t firstFrame;
    int32_t lastFrame;
    bool rivalSheet;  // else the particle sheet
    ParticleCell cell;
    KitRect fixedCell;
    bool rotated;  // by spin, else unrotated
};

constexpr ParticlePicture ParticlePictures[] = {
    {0, 0, false, ParticleCell::SMOKE, {}, true},
    {1, 1, false, ParticleCell::FIXED, {0, 168, 23, 191}, true},
    {2, 2, false, ParticleCell::FIXED, {24, 168, 47, 191}, true},
    {3, 4, false, ParticleCell::FIXED, {48, 168, 71, 191}, true},
    {5, 5, true, ParticleCell::FIXED, {140, 0, 187, 47}, true},
    {6, 6, true, ParticleCell::FIXED, {188, 0, 235, 47}, true},
    {21, 26, false, ParticleCell::SPARK, {}, false},
    {31, 36, false, ParticleCell::SPARK, {}, false},
    {41, 46, false, ParticleCell::SPARK, {}, false},
    {51, 56, false, ParticleCell::SPARK, {}, false},
    {100, 106, false, ParticleCell::SMOKE, {}, true},
    {200, 200, false, ParticleCell::SMOKE, {}, true},
};

const ParticlePicture* FindPicture(int32_t frame)
{
    for (const ParticlePicture& picture : ParticlePictures) {
        if (frame >= picture.firstFrame && frame <= picture.lastFrame) return &picture;
    }
    return nullptr;
}

KitRect CellOf(const ParticlePicture& picture, const ParticleSlot& p)
{
    switch (picture.cell) {
        case ParticleCell::FIXED: return picture.fixedCell;
        case ParticleCell::SMOKE: {
            const int32_t c = p.age % 8;
            const int32_t r = p.frame % 100;
            return KitRect{12 * c, 24 * r, 12 * c + 23, 24 * r + 23};
        }
        case ParticleCell::SPARK: {
            const int32_t d = p.frame % 10;
            return KitRect{24 * d - 24, 168, 24 * d - 1, 191};
        }
    }
    return KitRect{};
}

int32_t Edge(float position, int32_t offset)
{
    return static_cast<int32_t>(position + static_cast<float>(offset));
}

}  // namespace

void ResetParticles()
{
    std::memset(Particles, 0, sizeof Particles);
}

void SpawnParticles(int32_t kind, int32_t count, float x, float y, float angle)
{
    const ParticleKindDef* def = FindIdRoutine(ParticleKinds, kind);
    for (int32_t n = 0; n < count; ++n) {
        int32_t slot = 0;
        while (slot < PARTICLE_COUNT && Particles[slot].active != 0) ++slot;
        if (slot == PARTICLE_COUNT) return;  // full: the rest of the burst is dropped
        ParticleSlot& p = Particles[slot];
        p.active = 1;
        // KEPT: a kind without a row (40 and 50 come from callers that pick
        // 40 + RandomInt(0, 6) or 50 + RandomInt(0, 6)) sets nothing else.
        // The slot keeps its last particle's values, whose scale has run
        // out, so the next update frees it.
        if (def != nullptr) SetUpParticle(p, *def, kind, x, y, angle);
    }
}

void UpdateParticles()
{
    for (ParticleSlot& p : Particles) {
        if (p.active != 1) continue;
        p.alpha += p.alphaStep;
        p.age += 1;
        p.angle += p.turn;
        p.spin += p.spinStep;
        p.scale += p.scaleStep;
        p.x = static_cast<float>(p.x + std::cos(static_cast<double>(p.angle)) * p.speed);
        p.y = static_cast<float>(p.y + std::sin(static_cast<double>(p.angle)) * p.speed);
        if (IsSmokeFrame(p.frame)) p.frame = 100 + RandomInt(0, 6);
        // Every frame a spawn leaves is one of the drawn frames, each of
        // which ends with its scale.
        if (p.scale <= 0) p.active = 0;
    }
}

void DrawParticle(int32_t slot)
{
    if (slot < 0 || slot >= PARTICLE_COUNT) return;
    const ParticleSlot& p = Particles[slot];
    const ParticlePicture* picture = FindPicture(p.frame);
    if (picture == nullptr) return;
    const GameStateTexturesData& textures = GameState.GameStateTextures;
    const KitTexture sheet = picture->rivalSheet ? textures.rivalSheet : textures.particleSheet;
    const int32_t h = static_cast<int32_t>(p.scale * 12.0);
    const KitRect quad{Edge(p.x, -h), Edge(p.y, -h), Edge(p.x, h), Edge(p.y, h)};
    const uint32_t colour = static_cast<uint32_t>(static_cast<int32_t>(p.alpha * 255.0) & 0xFF) << 24 | 0xFFFFFFu;
    const KitRect cell = CellOf(*picture, p);
    if (picture->rotated) {
        DrawRotate(sheet, quad, 0, cell, RadianToAngle(p.spin), colour, KIT_BLEND_ADD);
    } else {
        Draw(sheet, quad, 0, cell, colour, KIT_BLEND_ADD);
    }
}
