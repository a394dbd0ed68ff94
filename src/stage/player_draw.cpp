// DrawPlayer: the heroine's sprite by her action state, from one table row
// per state, then the lock marker and the invulnerability shield.
#include "stage/player_draw.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/input.h"
#include "stage/draw_pixels.h"
#include "stage/game_state.h"
#include "stage/lockon.h"
#include "stage/pause.h"
#include "stage/player.h"

namespace {

// pi/2 and 3 pi/2 as the f32 values the facing tests compare with.
constexpr float HALF_PI_F = 1.5707964f;
constexpr float THREE_HALF_PI_F = 4.712389f;

constexpr int32_t DYING_DRAWN_FRAMES = 40;

// A cell's top-left corner in its sheet; its size is the sprite's.
struct Cell {
    int32_t left;
    int32_t top;
};

enum class Sheet : uint8_t {
    PLAYER,
    WEAPON,  // weapon A's sheet when weaponA is the row's weapon, else weapon B's
};

// How a row's picture is turned and flipped. Flipped means top and bottom
// exchanged while she faces left, which with the turn by her aim shows the
// picture mirrored and upright.
enum class Placing : uint8_t {
    AIM,            // DrawRotate by the aim, flipped facing left
    AIM_UNFLIPPED,  // DrawRotate by the aim, never flipped
    ZERO,           // DrawRotate at angle 0, flipped facing left
    UPRIGHT,        // Draw: no turn, never flipped
};

// How a row picks its cell from the state's timer t or the frame counter.
enum class CellRule : uint8_t {
    NONE,      // no picture: the state is never entered
    AT_MOST,   // the first cell whose limit t does not exceed, else the last
    BELOW,     // the first cell whose limit t is below, else the last
    STEPS,     // k = 0 while t < start, then min((t - start) / every, last cell)
    CYCLE_T,   // k = (t / every) mod the cell count
    CYCLE_FC,  // k = (frame counter / every) mod the cell count
    // Routines of their own below.
    FREE_FLIGHT,
    DASH,
    DASH_ANIMATION,
    DYING,
    ENTRY_EXIT,
};

constexpr int MAX_LOOK_CELLS = 5;
constexpr int MAX_LOOK_NUMBERS = 4;

struct PlayerLook {
    CellRule rule = CellRule::NONE;
    Sheet sheet = Sheet::PLAYER;
    int32_t weapon = 0;  // WEAPON: the weapon's normal state
    int32_t size = 0;    // the sprite and its cells are size x size
    Placing placing = Placing::AIM;
    // AT_MOST and BELOW: one limit per cell but the last; STEPS: start and
    // every; CYCLE_T and CYCLE_FC: every.
    int32_t numbers[MAX_LOOK_NUMBERS] = {};
    int32_t numberCount = 0;
    Cell cells[MAX_LOOK_CELLS] = {};
    int32_t cellCount = 0;
};

constexpr PlayerLook Look(CellRule rule, Sheet sheet, int32_t weapon, int32_t size, Placing placing,
                          std::initializer_list<int32_t> numbers, std::initializer_list<Cell> cells)
{
    PlayerLook look;
    look.rule = rule;
    look.sheet = sheet;
    look.weapon = weapon;
    look.size = size;
    look.placing = placing;
    for (int32_t n : numbers) look.numbers[look.numberCount++] = n;
    for (Cell c : cells) look.cells[look.cellCount++] = c;
    return look;
}

constexpr PlayerLook WeaponLook(int32_t weapon, int32_t size, CellRule rule, std::initializer_list<int32_t> numbers,
                                std::initializer_list<Cell> cells)
{
    return Look(rule, Sheet::WEAPON, weapon, size, Placing::AIM, numbers, cells);
}

constexpr PlayerLook OwnRoutine(CellRule rule)
{
    PlayerLook look;
    look.rule = rule;
    return look;
}

constexpr PlayerLook NO_PICTURE = OwnRoutine(CellRule::NONE);

using enum CellRule;

constexpr PlayerLook PlayerLooks[] = {
    /* PLAYER_FREE */ OwnRoutine(FREE_FLIGHT),
    /* PLAYER_STUN */ Look(CYCLE_T, Sheet::PLAYER, 0, 50, Placing::UPRIGHT, {7}, {{100, 50}, {150, 50}, {200, 50}}),
    /* PLAYER_DASH */ OwnRoutine(DASH),
    /* PLAYER_BEAM_RIFLE */ WeaponLook(3, 120, AT_MOST, {3, 6}, {{0, 0}, {120, 0}, {0, 120}}),
    /* PLAYER_BEAM_RIFLE_HYPER */ WeaponLook(3, 120, BELOW, {5, 10}, {{0, 0}, {120, 0}, {0, 120}}),
    /* PLAYER_BEAM_RIFLE_FOLLOW */ WeaponLook(3, 120, AT_MOST, {5}, {{240, 0}, {360, 0}}),
    /* PLAYER_BAZOOKA */ WeaponLook(6, 80, AT_MOST, {10, 15}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_BAZOOKA_HYPER */ WeaponLook(6, 50, BELOW, {10, 15}, {{0, 80}, {50, 80}, {100, 80}}),
    /* PLAYER_SWORD */ WeaponLook(8, 120, AT_MOST, {5, 8, 12}, {{0, 0}, {120, 0}, {240, 0}, {360, 0}}),
    /* PLAYER_SWORD_HYPER */
    WeaponLook(8, 120, BELOW, {20, 23, 26, 29}, {{0, 240}, {120, 240}, {240, 240}, {360, 240}, {0, 360}}),
    /* PLAYER_SWORD_COMBO2 */ WeaponLook(8, 120, AT_MOST, {5, 8, 12}, {{0, 120}, {120, 120}, {240, 120}, {360, 120}}),
    /* PLAYER_SWORD_COMBO3 */
    WeaponLook(8, 120, AT_MOST, {5, 10, 14, 18}, {{0, 240}, {120, 240}, {240, 240}, {360, 240}, {0, 360}}),
    /* PLAYER_SWORD_ALT */
    WeaponLook(8, 120, AT_MOST, {5, 10, 14, 18}, {{0, 240}, {120, 240}, {240, 240}, {360, 240}, {0, 360}}),
    /* PLAYER_VULCAN */ WeaponLook(13, 60, CYCLE_FC, {3}, {{0, 0}, {60, 0}}),
    /* PLAYER_VULCAN_HYPER */ WeaponLook(13, 60, CYCLE_FC, {3}, {{0, 0}, {60, 0}}),
    /* PLAYER_UNUSED_15 */ NO_PICTURE,
    /* PLAYER_UNUSED_16 */ NO_PICTURE,
    /* PLAYER_UNUSED_17 */ NO_PICTURE,
    /* PLAYER_HIGHMAT */ WeaponLook(18, 80, STEPS, {10, 3}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_HIGHMAT_HYPER */ WeaponLook(18, 80, STEPS, {10, 3}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_SPREAD */ WeaponLook(20, 120, STEPS, {0, 3}, {{0, 0}, {120, 0}, {0, 120}}),
    /* PLAYER_SPREAD_HYPER */ WeaponLook(20, 120, STEPS, {0, 3}, {{0, 0}, {120, 0}, {0, 120}}),
    /* PLAYER_SPREAD_FOLLOW */ WeaponLook(20, 120, AT_MOST, {5}, {{240, 0}, {360, 0}}),
    /* PLAYER_BEAM_BAZOOKA */ WeaponLook(23, 80, STEPS, {0, 3}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_BEAM_BAZOOKA_HYPER */ WeaponLook(23, 80, STEPS, {0, 3}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_HYPER_RIFLE */ WeaponLook(25, 150, STEPS, {0, 3}, {{0, 0}, {150, 0}, {300, 0}}),
    /* PLAYER_HYPER_RIFLE_HYPER */ WeaponLook(25, 150, STEPS, {0, 3}, {{0, 0}, {150, 0}, {300, 0}}),
    /* PLAYER_HYPER_RIFLE_FOLLOW */ WeaponLook(25, 150, STEPS, {0, 3}, {{0, 0}, {150, 0}, {300, 0}}),
    /* PLAYER_MISSILE */ WeaponLook(28, 50, STEPS, {0, 3}, {{0, 0}, {50, 0}, {100, 0}, {150, 0}, {200, 0}}),
    /* PLAYER_MISSILE_HYPER */ WeaponLook(28, 50, STEPS, {0, 3}, {{0, 0}, {50, 0}, {100, 0}, {150, 0}, {200, 0}}),
    /* PLAYER_UNUSED_30 */ NO_PICTURE,
    /* PLAYER_TRAP */ WeaponLook(31, 50, STEPS, {0, 4}, {{0, 0}, {50, 0}, {100, 0}}),
    /* PLAYER_TRAP_HYPER */ WeaponLook(31, 50, STEPS, {0, 5}, {{0, 0}, {50, 0}, {100, 0}}),
    /* PLAYER_FLAME */ WeaponLook(33, 80, STEPS, {0, 3}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_FLAME_HYPER */ WeaponLook(33, 80, STEPS, {0, 3}, {{0, 0}, {80, 0}, {160, 0}}),
    /* PLAYER_BLADE */ OwnRoutine(DASH_ANIMATION),
    /* PLAYER_BLADE_HYPER */ OwnRoutine(DASH_ANIMATION),
    /* PLAYER_DYING */ OwnRoutine(DYING),
    /* PLAYER_ENTRY */ OwnRoutine(ENTRY_EXIT),
    /* PLAYER_EXIT_UP */ OwnRoutine(ENTRY_EXIT),
    /* PLAYER_EXIT_RIGHT */ OwnRoutine(ENTRY_EXIT),
    /* PLAYER_SINK */ Look(CYCLE_FC, Sheet::PLAYER, 0, 50, Placing::ZERO, {4}, {{250, 100}, {300, 100}, {350, 100}}),
};
static_assert(std::size(PlayerLooks) == ACTION_STATE_COUNT);

// Every table row has the numbers and cells its rule reads.
consteval bool LooksAreWhole()
{
    for (const PlayerLook& look : PlayerLooks) {
        switch (look.rule) {
            case AT_MOST:
            case BELOW:
                if (look.cellCount < 1 || look.numberCount != look.cellCount - 1) return false;
                break;
            case STEPS:
                if (look.cellCount < 1 || look.numberCount != 2 || look.numbers[1] <= 0) return false;
                break;
            case CYCLE_T:
            case CYCLE_FC:
                if (look.cellCount < 1 || look.numberCount != 1 || look.numbers[0] <= 0) return false;
                break;
            default: break;
        }
    }
    return true;
}
static_assert(LooksAreWhole());

enum class Flip : uint8_t {
    NONE,
    TOP_BOTTOM,  // facing left
    LEFT_RIGHT,  // the rival-fight mirror
};

// The picture one frame shows.
struct PlayerSprite {
    KitTexture sheet;
    int32_t width = 0;
    int32_t height = 0;
    Cell cell{};
    Flip flip = Flip::NONE;
    bool turned = true;  // DrawRotate by angle; false: Draw
    int32_t angle = 0;
    int blend = KIT_BLEND_ALPHA;
};

bool Held(int32_t input)
{
    return InputTable[input] == KEY_HELD || InputTable[input] == KEY_PRESSED;
}

bool FacingLeft()
{
    return std::fabs(PlayerState.aim) >= HALF_PI_F;
}

// (n / every) mod count, kept to 0..count - 1 for a negative n.
int32_t Cycle(int32_t n, int32_t every, int32_t count)
{
    int32_t k = n / every % count;
    return k < 0 ? k + count : k;
}

// A rival fight with the rival on her left: the poses turn toward the
// other side.
bool RivalOnHerLeft()
{
    return PlayerState.bossPresent != 0 && Actors[0].active == 1 && Actors[0].x < PlayerState.x;
}

PlayerSprite PlayerSheetSprite(int32_t width, int32_t height, Cell cell, Flip flip, int32_t angle)
{
    PlayerSprite sprite;
    sprite.sheet = GameState.GameStateTextures.playerSheet;
    sprite.width = width;
    sprite.height = height;
    sprite.cell = cell;
    sprite.flip = flip;
    sprite.angle = angle;
    return sprite;
}

// Eight 60 x 50 cells in two rows, two frames each.
PlayerSprite DashAnimation(Flip flip, int32_t angle)
{
    const int32_t f = Cycle(PlayerState.frameCounter, 2, 8);
    return PlayerSheetSprite(60, 50, Cell{60 * (f % 4), 100 + 50 * (f / 4)}, flip, angle);
}

// The two-cell pose of a dash against her facing, at (50k, 50).
PlayerSprite BackPose(Flip flip, int32_t angle)
{
    const int32_t k = Cycle(PlayerState.frameCounter, 5, 2);
    return PlayerSheetSprite(50, 50, Cell{50 * k, 50}, flip, angle);
}

PlayerSprite FreeFlightSprite()
{
    const PlayerStateData& p = PlayerState;
    if (SlowMotion) return DashAnimation(Flip::NONE, 0);
    const bool menuOpen = PauseState.PauseOpen != 0;
    if (p.bossPresent == 0) {
        const int32_t k2 = Cycle(p.frameCounter, 4, 2);
        if (Held(INPUT_UP) && !menuOpen) return PlayerSheetSprite(50, 50, Cell{50 * k2, 200}, Flip::NONE, 0);
        if (Held(INPUT_DOWN) && !menuOpen) return PlayerSheetSprite(50, 50, Cell{100 + 50 * k2, 200}, Flip::NONE, 0);
        return PlayerSheetSprite(50, 50, Cell{50 * Cycle(p.frameCounter, 4, 4), 0}, Flip::NONE, 0);
    }
    const bool mirrored = RivalOnHerLeft();
    const bool toward = Held(INPUT_UP) || Held(mirrored ? INPUT_LEFT : INPUT_RIGHT);
    const bool away = Held(INPUT_DOWN) || Held(mirrored ? INPUT_RIGHT : INPUT_LEFT);
    const int32_t left = 250 + 50 * Cycle(p.frameCounter, 4, 3);
    int32_t top = 0;  // neither, or the pause menu open
    if (!menuOpen && toward) {
        top = 50;
    } else if (!menuOpen && away) {
        top = 100;
    }
    return PlayerSheetSprite(50, 50, Cell{left, top}, mirrored ? Flip::LEFT_RIGHT : Flip::NONE, 0);
}

PlayerSprite DashSprite()
{
    const int32_t angle = RadianToAngle(PlayerState.aim);
    const bool aimRight = std::fabs(PlayerState.aim) <= HALF_PI_F;
    if (RivalOnHerLeft()) {
        return aimRight ? BackPose(Flip::TOP_BOTTOM, angle) : DashAnimation(Flip::TOP_BOTTOM, angle);
    }
    return aimRight ? DashAnimation(Flip::NONE, angle) : BackPose(Flip::NONE, angle);
}

// The entry and the exits face by the raw aim, not its magnitude.
PlayerSprite EntryExitSprite()
{
    const float aim = PlayerState.aim;
    const int32_t angle = RadianToAngle(aim);
    if (aim > HALF_PI_F && aim < THREE_HALF_PI_F) return BackPose(Flip::NONE, angle);
    return DashAnimation(Flip::NONE, angle);
}

// A pose on even halves of the timer, an additive flash on odd ones.
bool DyingSprite(PlayerSprite& sprite)
{
    const int32_t t = PlayerState.stateTimer;
    if (t >= DYING_DRAWN_FRAMES) return false;
    const Flip flip = FacingLeft() ? Flip::TOP_BOTTOM : Flip::NONE;
    const int32_t angle = RadianToAngle(PlayerState.aim);
    if (t / 2 % 2 == 0) {
        sprite = PlayerSheetSprite(50, 50, Cell{100, 50}, flip, angle);
    } else {
        sprite = PlayerSheetSprite(50, 50, Cell{250, 360}, flip, angle);
        sprite.blend = KIT_BLEND_ADD;
    }
    return true;
}

int32_t TableCellIndex(const PlayerLook& look)
{
    const int32_t t = PlayerState.stateTimer;
    const int32_t last = look.cellCount - 1;
    switch (look.rule) {
        case AT_MOST:
            for (int32_t i = 0; i < last; ++i) {
                if (t <= look.numbers[i]) return i;
            }
            return last;
        case BELOW:
            for (int32_t i = 0; i < last; ++i) {
                if (t < look.numbers[i]) return i;
            }
            return last;
        case STEPS: {
            const int32_t start = look.numbers[0];
            if (t < start) return 0;
            const int32_t k = (t - start) / look.numbers[1];
            return k < last ? k : last;
        }
        case CYCLE_T: return Cycle(t, look.numbers[0], look.cellCount);
        case CYCLE_FC: return Cycle(PlayerState.frameCounter, look.numbers[0], look.cellCount);
        default: return 0;
    }
}

PlayerSprite TableSprite(const PlayerLook& look)
{
    const GameStateTexturesData& textures = GameState.GameStateTextures;
    PlayerSprite sprite;
    if (look.sheet == Sheet::PLAYER) {
        sprite.sheet = textures.playerSheet;
    } else {
        sprite.sheet = PlayerState.weaponA == look.weapon ? textures.weaponASheet : textures.weaponBSheet;
    }
    sprite.width = look.size;
    sprite.height = look.size;
    sprite.cell = look.cells[TableCellIndex(look)];
    switch (look.placing) {
        case Placing::AIM:
            sprite.flip = FacingLeft() ? Flip::TOP_BOTTOM : Flip::NONE;
            sprite.angle = RadianToAngle(PlayerState.aim);
            break;
        case Placing::AIM_UNFLIPPED: sprite.angle = RadianToAngle(PlayerState.aim); break;
        case Placing::ZERO: sprite.flip = FacingLeft() ? Flip::TOP_BOTTOM : Flip::NONE; break;
        case Placing::UPRIGHT: sprite.turned = false; break;
    }
    return sprite;
}

// The sprite of a state, false for a state without one.
bool SpriteOfState(int32_t state, PlayerSprite& sprite)
{
    if (state < 0 || state >= ACTION_STATE_COUNT) return false;
    const PlayerLook& look = PlayerLooks[state];
    switch (look.rule) {
        case NONE: return false;
        case FREE_FLIGHT: sprite = FreeFlightSprite(); return true;
        case DASH: sprite = DashSprite(); return true;
        case DASH_ANIMATION: sprite = DashAnimation(Flip::NONE, RadianToAngle(PlayerState.aim)); return true;
        case DYING: return DyingSprite(sprite);
        case ENTRY_EXIT: sprite = EntryExitSprite(); return true;
        default: sprite = TableSprite(look); return true;
    }
}

// Centred on her: (x - w/2, y - h/2, x + w/2, y + h/2), each side truncated.
void DrawSprite(const PlayerSprite& sprite)
{
    const double x = PlayerState.x;
    const double y = PlayerState.y;
    const int32_t halfW = sprite.width / 2;
    const int32_t halfH = sprite.height / 2;
    KitRect dst;
    if (!TruncToRect(x - halfW, y - halfH, x + halfW, y + halfH, dst)) return;
    if (sprite.flip == Flip::TOP_BOTTOM) std::swap(dst.top, dst.bottom);
    if (sprite.flip == Flip::LEFT_RIGHT) std::swap(dst.left, dst.right);
    const KitRect src{sprite.cell.left, sprite.cell.top, sprite.cell.left + sprite.width - 1,
                      sprite.cell.top + sprite.height - 1};
    if (sprite.turned) {
        DrawRotate(sprite.sheet, dst, 0.0f, src, sprite.angle, 0xFFFFFFFFu, sprite.blend);
    } else {
        Draw(sprite.sheet, dst, 0.0f, src, 0xFFFFFFFFu, sprite.blend);
    }
}

// A fresh pick shows a large faint ring that shrinks to its size and full
// strength over the marker's frames. An id that names no target has no
// position and no marker.
void DrawLockMarker()
{
    const int32_t target = PlayerState.lockTarget;
    if (target < 0 || (!IsEnemyTargetId(target) && !IsActorTargetId(target))) return;
    float tx = 0;
    float ty = 0;
    GetTargetPosition(target, tx, ty);
    const int32_t timer = PlayerState.markerTimer;
    const double h = 8.0 * timer + 50;
    KitRect dst;
    if (!TruncToRect(tx - h, ty - h, static_cast<double>(tx) + h, static_cast<double>(ty) + h, dst)) return;
    const uint32_t colour = static_cast<uint32_t>(255 - 25 * timer) << 24 | 0x0000FF64u;
    DrawRotate(GameState.GameStateTextures.playerSheet, dst, 0.0f, KitRect{120, 250, 199, 329}, 0, colour,
               KIT_BLEND_ADD);
}

// White after the stage start and a hyper start (positive), red after a
// hit (negative); its radius shrinks as the invulnerability runs out.
void DrawShield(int32_t state)
{
    const int32_t invulnerability = PlayerState.invulnerability;
    if (invulnerability == 0 || state == PLAYER_DYING) return;
    const double r = 2.0 * std::fabs(static_cast<double>(invulnerability));
    const double x = PlayerState.x;
    const double y = PlayerState.y;
    KitRect dst;
    if (!TruncToRect(x - r, y + r, x + r, y - r, dst)) return;
    const uint32_t colour = invulnerability > 0 ? 0x80FFFFFFu : 0x80FF0000u;
    Draw(GameState.GameStateTextures.playerSheet, dst, 0.0f, KitRect{250, 200, 349, 299}, colour, KIT_BLEND_ADD);
}

}  // namespace

void DrawPlayer(int32_t state)
{
    PlayerSprite sprite;
    if (SpriteOfState(state, sprite)) DrawSprite(sprite);
    DrawLockMarker();
    DrawShield(state);
}
