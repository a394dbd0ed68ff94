// The terrain patterns 46, 55, 62 and 75 to 80: which templates they place
// where, in which order, the heroine's lift and move, the targetable pieces
// of 76 to 78, and a full enemy pool.
#include "enemies/patterns/terrain_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/pattern_fixture.h"

namespace {

// A terrain piece: template t at (x, y), targetable or not.
struct Piece {
    int32_t templ;
    float x;
    float y;
    int32_t targetable = 0;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << "{" << p.templ << ", " << p.x << ", " << p.y << ", " << p.targetable << "}";
}

class TerrainPatterns : public PatternTest {
public:
    // The objects made this frame, in slot order (which is the order they
    // were made in: each takes the first free slot); each has angle pi.
    static std::vector<Piece> Made()
    {
        std::vector<Piece> out;
        for (const EnemySlot& e : Enemies) {
            if (e.state != ENEMY_STATE_ACTIVE || e.spawnedThisFrame != 1) continue;
            EXPECT_EQ(e.heading, PI_F);
            out.push_back({e.type - TEMPLATE_BASE, e.x, e.y, e.targetable});
        }
        return out;
    }
};

std::vector<Piece> Column(const TerrainRow& row, float x)
{
    std::vector<Piece> out;
    for (int k = 0; k < TERRAIN_COLUMN_CELLS; ++k) {
        if (row[k] > 0) out.push_back({row[k], x, static_cast<float>(60 * k - 30)});
    }
    return out;
}

std::vector<Piece> operator+(std::vector<Piece> a, const std::vector<Piece>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Piece> Floor()
{
    std::vector<Piece> out;
    for (int i = 0; i < 13; ++i) out.push_back({7, static_cast<float>(640 - 60 * i), 450});
    return out;
}

std::vector<Piece> Corridor()
{
    std::vector<Piece> out;
    for (int i = 0; i < 13; ++i) out = out + Column(CorridorTerrainRow, static_cast<float>(640 - 60 * i));
    return out;
}

TEST_F(TerrainPatterns, ColumnsOfTheMapsInOrder)
{
    const std::vector<Piece> none;
    struct Case {
        int32_t id;
        int32_t frame;
        std::vector<Piece> made;
    } cases[] = {
        // 46: the floor, then row 0: 14 pieces.
        {46, 0, Floor() + Column(HillTerrainMap[0], 700)},
        {46, 1, none},
        {46, 30, Column(HillTerrainMap[1], 700)},
        {46, 60, {{3, 700, 390}, {19, 700, 450}}},
        {46, 420, Column(HillTerrainMap[14], 700)},
        {46, 450, Column(HillTerrainMap[0], 700)},  // the map repeats every 450 frames
        // 55: no floor; the map repeats every 630 frames.
        {55, 0, {{3, 700, 390}, {19, 700, 450}}},
        {55, 15, none},
        {55, 600, {{19, 700, -30}, {6, 700, 30}, {7, 700, 450}}},
        {55, 630, Column(HillCeilingTerrainMap[0], 700)},
        // 62: 13 columns of the corridor, then its column at 700: 56.
        {62, 0, Corridor() + Column(CorridorTerrainRow, 700)},
        {62, 5, none},
        {62, 10, {{15, 700, 30}, {15, 700, 90}, {15, 700, 390}, {15, 700, 450}}},
    };
    for (const Case& c : cases) {
        for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(c.frame) + " bank " +
                         std::to_string(difficulty));
            Reset(difficulty, c.frame);
            EXPECT_EQ(Run(c.id), 0);
            EXPECT_EQ(Made(), c.made);
        }
    }
    Reset(DIFFICULTY_NORMAL, 0);
    Run(46);
    EXPECT_EQ(Made().size(), 14u);
    Reset(DIFFICULTY_NORMAL, 0);
    Run(62);
    EXPECT_EQ(Made().size(), 56u);
}

TEST_F(TerrainPatterns, HeroineLiftedOrMovedAtFrameZeroOnly)
{
    struct Case {
        int32_t id;
        int32_t frame;
        float y;
        int32_t state;
        float after;
    } cases[] = {
        {46, 0, 430, PLAYER_FREE, 419},  {46, 0, 419.5f, PLAYER_FREE, 419}, {46, 0, 419, PLAYER_FREE, 419},
        {46, 0, 400, PLAYER_FREE, 400},  {46, 30, 430, PLAYER_FREE, 430},   {62, 0, 30, PLAYER_DYING, 240},
        {62, 0, 470, PLAYER_ENTRY, 240}, {62, 10, 470, PLAYER_FREE, 470},   {55, 0, 470, PLAYER_FREE, 470},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(c.frame) + " y " + std::to_string(c.y));
        Reset(DIFFICULTY_NORMAL, c.frame);
        PlayerState.y = c.y;
        PlayerState.state = c.state;
        Run(c.id);
        EXPECT_EQ(PlayerState.y, c.after);
        EXPECT_EQ(PlayerState.x, kHeroX);
    }
}

// With 10 free slots the first 10 floor pieces are made and the rest
// dropped without a word; the lift still happens.
TEST_F(TerrainPatterns, FullPoolTakesWhatFits)
{
    Reset(DIFFICULTY_NORMAL, 0);
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        if (i == kSlot) continue;
        Enemies[i].state = ENEMY_STATE_ACTIVE;
        Enemies[i].type = 3;
    }
    const int freeSlots[] = {0, 5, 6, 50, 51, 52, 120, 121, 198, 199};
    for (int i : freeSlots) Enemies[i].state = ENEMY_STATE_FREE;
    PlayerState.y = 470;
    EXPECT_EQ(Run(46), 0);
    std::vector<Piece> first = Floor();
    first.resize(10);
    EXPECT_EQ(Made(), first);
    EXPECT_EQ(PlayerState.y, 419.0f);
}

// 75 to 80 lay row min(f / 10, last row) of their map every 10 frames in
// every bank (frames where no bank adds a piece of 76 to 78).
TEST_F(TerrainPatterns, CorridorMapsLaidOnceThenTheirLastRowRepeats)
{
    const std::vector<Piece> none;
    struct Case {
        int32_t id;
        int32_t frame;
        std::vector<Piece> made;
    } cases[] = {
        {75, 0, {{15, 700, 30}, {15, 700, 90}, {15, 700, 390}, {15, 700, 450}}},
        {75, 7, none},
        {75, 500, Column(CorridorTerrainRow, 700)},
        {76, 0, Column(MidToHighTerrainMap[0], 700)},
        {76, 20, {{15, 700, 30}, {11, 700, 330}, {15, 700, 390}, {15, 700, 450}}},
        {76, 40, Column(MidToHighTerrainMap[4], 700)},
        {76, 60, Column(MidToHighTerrainMap[4], 700)},
        {76, 45, none},
        {77, 60, {{15, 700, 30}, {15, 700, 90}, {15, 700, 150}, {15, 700, 210}, {15, 700, 450}}},
        {78, 30, {{15, 700, 30}, {14, 700, 90}, {11, 700, 330}, {15, 700, 390}, {15, 700, 450}}},
        {78, 90, Column(LowToHighTerrainMap[5], 700)},
        {79, 10, Column(LowToMidTerrainMap[1], 700)},
        {79, 30, {{15, 700, 30}, {15, 700, 90}, {15, 700, 390}, {15, 700, 450}}},
        {79, 1000, Column(LowToMidTerrainMap[3], 700)},
        {79, 1001, none},
        {80, 30, {{15, 700, -30}, {14, 700, 30}, {12, 700, 450}, {15, 700, 510}}},
        {80, 40, {{15, 700, -30}, {15, 700, 510}}},
        {80, 990, {{15, 700, -30}, {15, 700, 510}}},
    };
    for (const Case& c : cases) {
        for (int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
            SCOPED_TRACE("id " + std::to_string(c.id) + " frame " + std::to_string(c.frame) + " bank " +
                         std::to_string(difficulty));
            Reset(difficulty, c.frame);
            EXPECT_EQ(Run(c.id), 0);
            EXPECT_EQ(Made(), c.made);
        }
    }
}

// 77 on NORMAL from frame 0 to 400: rows 0 to 5 at f = 0 .. 50, then row 5;
// after the column of the same frame the lower piece (25) at f = 70, 210,
// 350 and the upper one (24) at 140, 280, both targetable.
TEST_F(TerrainPatterns, HighToLowOnNormalColumnsThenPieces)
{
    const Piece lower = {25, 700, 410, 1};
    const Piece upper = {24, 700, 250, 1};
    for (int32_t f = 0; f <= 400; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Reset(DIFFICULTY_NORMAL, f);
        EXPECT_EQ(Run(77), 0);
        std::vector<Piece> expect;
        if (f % 10 == 0) expect = Column(HighToLowTerrainMap[f < 50 ? f / 10 : 5], 700);
        if (f == 70 || f == 210 || f == 350) expect.push_back(lower);
        if (f == 140 || f == 280) expect.push_back(upper);
        EXPECT_EQ(Made(), expect);
    }
}

// The pieces' frames and heights by id and bank: T = 70 (N), 100 (E), 50
// (H), the lower piece first, none before f = T.
TEST_F(TerrainPatterns, PiecesOfTheWallChangesByBank)
{
    struct Case {
        int32_t id;
        int32_t difficulty;
        std::vector<std::pair<int32_t, Piece>> pieces;  // up to frame 300
    } cases[] = {
        {76,
         DIFFICULTY_NORMAL,
         {{70, {25, 700, 230, 1}}, {140, {24, 700, 70, 1}}, {210, {25, 700, 230, 1}}, {280, {24, 700, 70, 1}}}},
        {76, DIFFICULTY_EASY, {{100, {25, 700, 230, 1}}, {200, {24, 700, 70, 1}}, {300, {25, 700, 230, 1}}}},
        {77,
         DIFFICULTY_HARD,
         {{50, {25, 700, 410, 1}},
          {100, {24, 700, 250, 1}},
          {150, {25, 700, 410, 1}},
          {200, {24, 700, 250, 1}},
          {250, {25, 700, 410, 1}},
          {300, {24, 700, 250, 1}}}},
        {78,
         DIFFICULTY_HARD,
         {{50, {25, 700, 230, 1}},
          {100, {24, 700, 70, 1}},
          {150, {25, 700, 230, 1}},
          {200, {24, 700, 70, 1}},
          {250, {25, 700, 230, 1}},
          {300, {24, 700, 70, 1}}}},
        {78, DIFFICULTY_EASY, {{100, {25, 700, 230, 1}}, {200, {24, 700, 70, 1}}, {300, {25, 700, 230, 1}}}},
        {75, DIFFICULTY_HARD, {}},
        {79, DIFFICULTY_NORMAL, {}},
        {80, DIFFICULTY_EASY, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, Piece>> seen;
        for (int32_t f = 0; f <= 300; ++f) {
            Reset(c.difficulty, f);
            Run(c.id);
            for (const Piece& p : Made()) {
                if (p.templ != 15 && (p.templ < 11 || p.templ > 14)) seen.push_back({f, p});
            }
        }
        EXPECT_EQ(seen, c.pieces) << "id " << c.id << " bank " << c.difficulty;
    }
}

}  // namespace
