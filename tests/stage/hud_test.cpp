// DrawHud through the headless draw log.
#include "stage/hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "rivals/actor_pool.h"
#include "shell/config.h"
#include "stage/game_state.h"
#include "stage/pause.h"
#include "stage/player.h"
#include "support/headless_game.h"
#include "support/stage_reset.h"

namespace {

// Each test here sets the global player, rival, combo and config state by hand, draws one frame
// into a recording back end and checks the logged draws by source rectangle, place, colour and
// angle. The log carries no element names, so a classifier deduces them from those same properties
// and the tests filter by its answer. The globals outlive a test, so the fixture resets them
// beforehand, and tests that loop over cases set every field that varies before each frame.
// Drawing also advances the pulse phases held in HudState, so a test that depends on a phase must
// set it just before the frame it checks.
const std::string SYSTEM = "sheets|System";
const std::string PLAYER = "sheets|player";

uint32_t AlphaOf(uint32_t colour)
{
    return colour >> 24;
}

// The element a draw belongs to, by its call, source and place.
std::string ElementOf(const KitDrawRecord& d)
{
    // Copied into a std::string so that == below compares the text and not the pointers.
    const std::string call = d.call;
    if (d.name == PLAYER) return "rival label";
    if (call == "DrawRotate") return "dial";
    if (call == "DrawQuad") {
        // The two gauges share frame and trail sources, so the first corner's x tells them apart:
        // the heroine's starts between 30 and 230 in these tests, the rival's at 430 or beyond.
        const bool rival = d.corners[0].x >= 400;
        if (d.src == KitRect{0, 20, 99, 39}) return rival ? "rival frame" : "frame";
        if (d.src == KitRect{100, 60, 199, 79}) return rival ? "rival trail" : "trail";
        if (!rival) return "bar";
        // The grey bar beneath uses the same source rectangles as the coloured ones, so only its
        // tint separates them. Alpha is masked off so that a faded HUD is still classified the
        // same way.
        return (d.color & 0xFFFFFFu) == 0xC8C8C8u ? "rival grey" : "rival bar";
    }
    // Tested before the sources because the lock label's source changes with lockMode, while its
    // additive blend does not.
    if (d.blend == KIT_BLEND_ADD) return "lock label";
    if (d.src == KitRect{0, 105, 79, 129}) return "score label";
    if (d.src == KitRect{80, 105, 139, 129}) return "heat label";
    if (d.src == KitRect{140, 105, 164, 129}) return "heat sign";
    if (d.src == KitRect{165, 105, 214, 129}) return "fps label";
    if (d.src == KitRect{90, 370, 179, 399}) return "combo label";
    if (d.src.left == 200) return "stock";
    // Combo digits move with their wave, but their tops stay between 54 and 94 at the largest
    // tested amplitude of 20, so none of them is mistaken for the bar at 105.
    if (d.dst.top == 105) return "combo bar";
    if (d.src.top == 400) return "combo digit";
    // Score and frame rate digits come from the same row of the sheet, so from here on the place
    // on screen decides.
    if (d.dst.top == 11) return "score digit";
    if (d.dst.top == 50) return "heat digit";
    if (d.dst.top == 451) return "fps digit";
    // An unrecognised draw gets a name that no expected list contains, so it breaks the order test
    // instead of slipping through.
    return "?";
}

class Hud : public ::testing::Test {
protected:
    // The defaults give a quiet HUD: y 300 keeps it opaque, the combo timer of -100 hides the
    // combo figure, and the frame rate is off. A test then switches on just what it needs.
    void SetUp() override
    {
        ResetStagePools();
        PauseState = PauseStateData{};
        // The folder and name given here must match the joined names in SYSTEM and PLAYER, which
        // the classifier and DrawFrame compare against.
        GameState.GameStateTextures.systemSheet = CreateTexture("sheets", "System", 1, nullptr);
        GameState.GameStateTextures.playerSheet = CreateTexture("sheets", "player", 1, nullptr);
        PlayerState = PlayerStateData{};
        PlayerState.y = 300;
        PlayerState.hp = PlayerState.shownHp = PlayerState.maxHp = 1000;
        StageIndex = 0;
        DisplayedScore = 0;
        ComboTimer = -100;
        ComboDamage = 0;
        ConfigRecord.showFps = 0;
        HudState = HudStateData{};
    }

    void TearDown() override
    {
        GameState.GameStateTextures = GameStateTexturesData{};
        ConfigRecord.showFps = 0;
    }

    // Draws one frame and returns a copy of its log, so a vector kept by a test is not changed by
    // later frames. The depth and texture checks run here and so cover every frame drawn in this
    // fixture.
    std::vector<KitDrawRecord> DrawFrame()
    {
        // Without this the log would still hold the previous frame, and every count of draws would
        // be too high.
        kit_.Record().draws.clear();
        {
            RandomLockScope noDraws;
            DrawHud();
        }
        for (const KitDrawRecord& d : kit_.Draws()) {
            EXPECT_EQ(d.depth, 0.0f);
            EXPECT_TRUE(d.name == SYSTEM || d.name == PLAYER) << d.name;
        }
        return kit_.Draws();
    }

    // Keeps the drawing order, which the digit and strip checks rely on for their indices. The
    // result is empty when the element was not drawn.
    std::vector<KitDrawRecord> Element(const std::vector<KitDrawRecord>& draws, const std::string& element)
    {
        std::vector<KitDrawRecord> found;
        for (const KitDrawRecord& d : draws) {
            if (ElementOf(d) == element) found.push_back(d);
        }
        return found;
    }

    // As a member it is built before SetUp creates the textures and destroyed only after TearDown
    // has cleared the global handles to them.
    HeadlessKit kit_;
};

TEST_F(Hud, ElementsInOrder)
{
    Actors[0].active = 1;
    // 4000 is more than one bar of 3000, so the gauge is on its second bar and the grey one
    // appears beneath it.
    Actors[0].hp = Actors[0].hpBar = 4000;
    PlayerState.hyper = 2.5f;
    ComboTimer = 60;
    ComboDamage = 50;
    ConfigRecord.showFps = 1;
    std::vector<std::string> elements;
    for (const KitDrawRecord& d : DrawFrame()) {
        const std::string element = ElementOf(d);
        // Runs of the same element collapse into one entry, such as the 350 dial strips at hyper
        // 2.5. An element that came back later would be listed twice and fail the comparison.
        if (elements.empty() || elements.back() != element) elements.push_back(element);
    }
    const std::vector<std::string> expected = {
        "frame",       "trail",       "bar",         "rival frame", "rival grey", "rival trail", "rival bar",
        "rival label", "score label", "score digit", "heat label",  "heat digit", "heat sign",   "dial",
        "stock",       "fps label",   "fps digit",   "lock label",  "combo bar",  "combo digit", "combo label",
    };
    EXPECT_EQ(elements, expected);
}

// The switch lies at y 150: below it the HUD drops to alpha 96, and from 150 on it is opaque. The
// frame rate figure keeps alpha 255 in both cases.
TEST_F(Hud, TranslucentNearTheTop)
{
    struct Case {
        float y;
        uint32_t alpha;
    };
    const Case cases[] = {{149.9f, 96}, {150.0f, 255}, {-20.0f, 96}, {480.0f, 255}};
    ConfigRecord.showFps = 1;
    DisplayedScore = 1234567;  // no dimmed places
    // Reads as 123, so no leading zero is drawn at half alpha, which would upset the single alpha
    // expected for all elements.
    PlayerState.heat = 1.23f;
    PlayerState.hyper = 0.5f;
    for (const Case& c : cases) {
        PlayerState.y = c.y;
        for (const KitDrawRecord& d : DrawFrame()) {
            const std::string element = ElementOf(d);
            const bool fps = element == "fps label" || element == "fps digit";
            EXPECT_EQ(AlphaOf(d.color), fps ? 255u : c.alpha) << c.y << " " << element;
        }
    }
}

// Lengths are value * 200 / max, cut to whole pixels. With hp 400 and shownHp 500 of 1000 the bar
// is 80 long and the trail runs from 80 to 100. For 999 of 1000 the result is 199.8, cut to 199,
// where an integer division of 999 by 1000 would give 0.
TEST_F(Hud, HeroineGauge)
{
    struct Case {
        const char* name;
        int32_t shown;
        int32_t hp;
        int32_t max;
        float s;
        float h;
    };
    const Case cases[] = {
        {"shown 500, hp 400 of 1000", 500, 400, 1000, 100, 80},
        {"a real division: 999 of 1000", 999, 999, 1000, 199, 199},
        {"full", 1000, 1000, 1000, 200, 200},
        {"no max: length 0", 500, 400, 0, 0, 0},
        {"a negative max: length 0", 500, 400, -5, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerState.shownHp = c.shown;
        PlayerState.hp = c.hp;
        PlayerState.maxHp = c.max;
        const std::vector<KitDrawRecord> draws = DrawFrame();
        const std::vector<KitDrawRecord> frame = Element(draws, "frame");
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].corners[0], (KitPoint{30, 34}));
        EXPECT_EQ(frame[0].corners[2], (KitPoint{240, 50}));
        const std::vector<KitDrawRecord> trail = Element(draws, "trail");
        const std::vector<KitDrawRecord> bar = Element(draws, "bar");
        // The trail is expected even when hp and shownHp agree; it then has zero width.
        ASSERT_EQ(trail.size(), 1u);
        ASSERT_EQ(bar.size(), 1u);
        // Corners go clockwise from the top left. The lower edge sits 10 px further right, which
        // gives the gauge its slant, and the trail begins exactly where the bar ends.
        const KitPoint trailCorners[4] = {{30 + c.h, 30}, {30 + c.s, 30}, {40 + c.s, 46}, {40 + c.h, 46}};
        const KitPoint barCorners[4] = {{30, 30}, {30 + c.h, 30}, {40 + c.h, 46}, {40, 46}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(trail[0].corners[i], trailCorners[i]) << c.name << " " << i;
            EXPECT_EQ(bar[0].corners[i], barCorners[i]) << c.name << " " << i;
        }
        EXPECT_EQ(bar[0].src, (KitRect{0, 40, 99, 59}));
    }
}

// The bar number is hp in steps of 3000, rounded up and held at 3. The expected lengths fit (hp -
// 1 - 3000 * (bar - 1)) / 15, cut to whole pixels: 3000 gives 2999 / 15 = 199, and 3001 gives 0 on
// bar 2. The trail measures hpBar from the base of the bar that hp is on, so 7500 against bar 3
// gives 1499 / 15 = 99.
TEST_F(Hud, RivalGaugeInBarsOf3000)
{
    struct Case {
        const char* name;
        int32_t active;
        int32_t hp;
        int32_t hpBar;
        int32_t bar;   // 0: no gauge
        int32_t grey;  // the full bar shown beneath, 0 none
        float held;    // length of hp
        float shown;   // length of hpBar
    };
    const Case cases[] = {
        {"6001 with a trail from 7500", 1, 6001, 7500, 3, 2, 0, 99},
        {"3000: bar 1 almost full", 1, 3000, 3000, 1, 0, 199, 199},
        {"3001: bar 2, nearly empty", 1, 3001, 3001, 2, 1, 0, 0},
        {"the trail is capped at 200", 1, 100, 9000, 1, 0, 6, 200},
        {"9000", 1, 9000, 9000, 3, 2, 199, 199},
        {"12000: the hp length is not capped", 1, 12000, 12000, 3, 2, 399, 200},
        {"active 2 shows no gauge", 2, 3000, 3000, 0, 0, 0, 0},
        {"inactive", 0, 3000, 3000, 0, 0, 0, 0},
    };
    // Indexed by bar number; entry 0 is a filler because bars count from 1.
    const KitRect bars[4] = {{}, {100, 0, 199, 19}, {100, 20, 199, 39}, {100, 40, 199, 59}};
    StageIndex = 2;
    for (const Case& c : cases) {
        Actors[0].active = c.active;
        Actors[0].hp = c.hp;
        Actors[0].hpBar = c.hpBar;
        const std::vector<KitDrawRecord> draws = DrawFrame();
        const std::vector<KitDrawRecord> bar = Element(draws, "rival bar");
        const std::vector<KitDrawRecord> grey = Element(draws, "rival grey");
        const std::vector<KitDrawRecord> trail = Element(draws, "rival trail");
        const std::vector<KitDrawRecord> label = Element(draws, "rival label");
        // A rival without a gauge must leave out all of its parts, so the frame and label are
        // checked as well as the bars.
        if (c.bar == 0) {
            EXPECT_TRUE(bar.empty() && grey.empty() && trail.empty() && label.empty()) << c.name;
            EXPECT_TRUE(Element(draws, "rival frame").empty()) << c.name;
            continue;
        }
        ASSERT_EQ(bar.size(), 1u) << c.name;
        ASSERT_EQ(trail.size(), 1u) << c.name;
        ASSERT_EQ(label.size(), 1u) << c.name;
        ASSERT_EQ(grey.size(), c.grey ? 1u : 0u) << c.name;
        EXPECT_EQ(bar[0].src, bars[c.bar]) << c.name;
        // This gauge slants the other way from the heroine's, with the lower edge 10 px to the
        // left.
        const KitPoint barCorners[4] = {{430, 26}, {430 + c.held, 26}, {420 + c.held, 42}, {420, 42}};
        // At 12000 hp the uncapped bar ends at 829 while the capped trail ends at 630, so the
        // trail's corners are expected in reverse order.
        const KitPoint trailCorners[4] = {
            {430 + c.held, 26}, {430 + c.shown, 26}, {420 + c.shown, 42}, {420 + c.held, 42}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bar[0].corners[i], barCorners[i]) << c.name << " " << i;
            EXPECT_EQ(trail[0].corners[i], trailCorners[i]) << c.name << " " << i;
        }
        if (c.grey) {
            EXPECT_EQ(grey[0].src, bars[c.grey]) << c.name;
            EXPECT_EQ(grey[0].color, 0xFFC8C8C8u) << c.name;
            // The grey bar is drawn at the full 200 px, from 430 to 630, whatever remains of the
            // bar above it.
            EXPECT_EQ(grey[0].corners[1], (KitPoint{630, 26})) << c.name;
        }
        EXPECT_STREQ(label[0].call, "Draw");
        EXPECT_EQ(label[0].src, (KitRect{370, 250, 489, 274}));  // stage 3's row
        EXPECT_EQ(label[0].dst, (KitRect{492, 4, 588, 24}));
    }
}

// The figure has seven fixed places: a longer score loses its top digits, so 12345678 shows
// 2345678, and a shorter one is padded with dimmed zeros. The units are not dimmed even for score
// 0.
TEST_F(Hud, SevenScorePlaces)
{
    struct Case {
        int32_t score;
        const char* shown;  // most significant place first; '.' a dimmed 0
    };
    const Case cases[] = {{12345678, "2345678"}, {1234567, "1234567"}, {1234, "...1234"}, {0, "......0"}};
    for (const Case& c : cases) {
        DisplayedScore = c.score;
        const std::vector<KitDrawRecord> digits = Element(DrawFrame(), "score digit");
        ASSERT_EQ(digits.size(), 7u);
        std::string shown;
        // Drawn units first, from the right.
        for (int k = 7; k >= 1; --k) {
            const KitDrawRecord& d = digits[static_cast<size_t>(k - 1)];
            // Each place lies 13 px left of the one before, so the units start at x 171 and the
            // seventh digit at 93.
            EXPECT_EQ(d.dst, (KitRect{171 - 13 * (k - 1), 11, 186 - 13 * (k - 1), 29}));
            EXPECT_EQ(d.src.top, 80);
            EXPECT_EQ(d.src.right - d.src.left, 19);
            // Digit cells are 20 px apart on the sheet, so a source starting at 60 is a 3.
            const char digit = static_cast<char>('0' + d.src.left / 20);
            // Only padding zeros may be dimmed. Any other dimmed digit turns into '!', which no
            // expected string contains.
            shown += AlphaOf(d.color) == 127 ? (digit == '0' ? '.' : '!') : digit;
        }
        EXPECT_EQ(shown, c.shown) << c.score;
    }
}

TEST_F(Hud, HeatReadout)
{
    struct Case {
        float heat;
        const char* shown;  // '.' a leading zero at half alpha
        uint32_t rgb;
    };
    const Case cases[] = {
        {0.0f, "..0", 0xFFFFFF}, {0.05f, "..5", 0xFFFFFA}, {1.0f, "100", 0xFFFF9B},
        {2.0f, "200", 0xFF9B37}, {3.0f, "300", 0xFF3700},  {0.29f, ".28", 0xFFFFE3},  // (int)(0.29f x 100) in double
    };
    for (const Case& c : cases) {
        PlayerState.heat = c.heat;
        const std::vector<KitDrawRecord> draws = DrawFrame();
        const std::vector<KitDrawRecord> digits = Element(draws, "heat digit");
        ASSERT_EQ(digits.size(), 3u);
        std::string shown;
        for (int k = 3; k >= 1; --k) {
            const KitDrawRecord& d = digits[static_cast<size_t>(k - 1)];
            EXPECT_EQ(d.dst, (KitRect{142 - 14 * (k - 1), 50, 158 - 14 * (k - 1), 70}));
            // Alpha is left out here because padding zeros are half transparent; the label and
            // sign below are compared with full alpha.
            EXPECT_EQ(d.color & 0xFFFFFFu, c.rgb) << c.heat;
            shown += AlphaOf(d.color) == 127 ? '.' : static_cast<char>('0' + d.src.left / 20);
        }
        EXPECT_EQ(shown, c.shown) << c.heat;
        for (const char* part : {"heat label", "heat sign"}) {
            const std::vector<KitDrawRecord> one = Element(draws, part);
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(one[0].color, 0xFF000000u | c.rgb) << c.heat << " " << part;
        }
    }
}

// The dial is a background of 100 strips, then one layer for each started unit of hyper, up to
// three. The top layer has a strip for each hundredth and is white; full layers under it are grey.
// At 2.5 that makes 100 + 100 + 100 + 50 strips. Hyper 0 still draws one strip, and 4.0 changes
// only the stock figure.
TEST_F(Hud, HyperDialLayers)
{
    struct Layer {
        int32_t column;  // source column of the strips
        int32_t count;
        uint32_t colour;
    };
    struct Case {
        float hyper;
        std::vector<Layer> layers;  // after the background
        int32_t stock;              // 0: none
    };
    const Case cases[] = {
        {0.0f, {{0, 0, 0xFFFFFFFF}}, 0},
        {0.5f, {{0, 50, 0xFFFFFFFF}}, 0},
        {1.0f, {{0, 100, 0xFFFFFFFF}}, 1},
        {1.5f, {{0, 100, 0xFFC8C8C8}, {60, 50, 0xFFFFFFFF}}, 1},
        {2.5f, {{0, 100, 0xFFC8C8C8}, {60, 100, 0xFFC8C8C8}, {120, 50, 0xFFFFFFFF}}, 2},
        {3.0f, {{0, 100, 0xFFC8C8C8}, {60, 100, 0xFFC8C8C8}, {120, 100, 0xFFFFFFFF}}, 3},
        {4.0f, {{0, 100, 0xFFC8C8C8}, {60, 100, 0xFFC8C8C8}, {120, 100, 0xFFFFFFFF}}, 4},
    };
    for (const Case& c : cases) {
        PlayerState.hyper = c.hyper;
        const std::vector<KitDrawRecord> draws = DrawFrame();
        const std::vector<KitDrawRecord> strips = Element(draws, "dial");
        size_t expected = 100;
        for (const Layer& layer : c.layers) expected += static_cast<size_t>(layer.count);
        ASSERT_EQ(strips.size(), expected) << c.hyper;
        for (int32_t k = 0; k < 100; ++k) {
            const KitDrawRecord& d = strips[static_cast<size_t>(k)];
            ASSERT_EQ(d.src, (KitRect{180, 130 + k, 239, 132 + k}));
            ASSERT_EQ(d.dst, (KitRect{5, 43, 65, 45}));
            // The hundred steps add up to half a turn, starting from 1 radian.
            ASSERT_EQ(d.angle, RadianToAngle(k * 0.031415927410125735 + 1.0)) << k;
        }
        // Runs on across the layers, so they must be logged from the lowest to the topmost,
        // straight after the background.
        size_t at = 100;
        for (const Layer& layer : c.layers) {
            for (int32_t k = 0; k < layer.count; ++k, ++at) {
                const KitDrawRecord& d = strips[at];
                ASSERT_EQ(d.src, (KitRect{layer.column, 130 + k, layer.column + 59, 132 + k})) << c.hyper;
                ASSERT_EQ(d.dst, (KitRect{5, 39, 65, 41}));
                ASSERT_EQ(d.color, layer.colour) << c.hyper << " column " << layer.column;
                ASSERT_EQ(d.angle, RadianToAngle(k * 0.031415927410125735 + 1.0));
            }
        }
        const std::vector<KitDrawRecord> stock = Element(draws, "stock");
        ASSERT_EQ(stock.size(), c.stock ? 1u : 0u) << c.hyper;
        if (c.stock) {
            // Stock figures are stacked in rows of 24 px: a stock of 2 is read from rows 24 to 47.
            EXPECT_EQ(stock[0].src, (KitRect{200, 24 * c.stock - 24, 223, 24 * c.stock - 1}));
        }
    }
}

TEST_F(Hud, PulsesStepOnlyWithTheMenuClosed)
{
    PlayerState.hyper = 1.0f;
    ComboTimer = 50;
    ComboDamage = 5;
    // The stock figure pulses between half sizes 12 and 20 about (28, 40).
    HudState.stockPhase = 1.5707963267948966 - static_cast<double>(0.1f);
    std::vector<KitDrawRecord> draws = DrawFrame();
    EXPECT_EQ(Element(draws, "stock")[0].dst, (KitRect{8, 20, 48, 60}));  // sin 1: half size 20
    EXPECT_DOUBLE_EQ(HudState.stockPhase, 1.5707963267948966);

    // sin 0.6 breathes the lock label by 2 px each side.
    HudState.lockPhase = std::asin(0.6) - static_cast<double>(0.1f);
    PlayerState.lockMode = 1;
    draws = DrawFrame();
    const KitDrawRecord lock = Element(draws, "lock label")[0];
    EXPECT_EQ(lock.dst, (KitRect{168, 50, 232, 70}));
    EXPECT_EQ(lock.src, (KitRect{0, 370, 89, 399}));
    PlayerState.lockMode = 0;
    // With lock-on off the label is still drawn, from a one pixel source, which is why its phase
    // keeps running at the end of this test.
    EXPECT_EQ(Element(DrawFrame(), "lock label")[0].src, (KitRect{0, 340, 1, 341}));

    // Open menu: nothing steps, the figures stay drawn.
    PauseState.PauseOpen = 1;
    const HudStateData before = HudState;
    draws = DrawFrame();
    EXPECT_EQ(HudState.stockPhase, before.stockPhase);
    EXPECT_EQ(HudState.lockPhase, before.lockPhase);
    EXPECT_EQ(HudState.comboPhase, before.comboPhase);
    EXPECT_EQ(Element(draws, "stock").size(), 1u);

    // Each loses a turn once past it; the figures' own phases step only
    // while they show.
    PauseState.PauseOpen = 0;
    HudState.stockPhase = 6.2;
    HudState.lockPhase = 6.2;
    HudState.comboPhase = 6.2f;
    DrawFrame();
    EXPECT_NEAR(HudState.stockPhase, 6.2 + 0.1 - 6.2831855, 1e-6);
    EXPECT_NEAR(HudState.lockPhase, 6.2 + 0.1 - 6.2831855, 1e-6);
    // comboPhase is a float, unlike the other two, so the expected value is rounded once after the
    // addition and again after the subtraction, which allows an exact comparison.
    EXPECT_EQ(HudState.comboPhase, static_cast<float>(static_cast<float>(6.2f + static_cast<double>(0.15f)) -
                                                      static_cast<double>(6.2831855f)));
    // Just under one full unit there is no stock figure, and zero damage hides the combo, so both
    // of their phases must stand still.
    PlayerState.hyper = 0.99f;
    ComboDamage = 0;
    const HudStateData hidden = HudState;
    DrawFrame();
    EXPECT_EQ(HudState.stockPhase, hidden.stockPhase);
    EXPECT_EQ(HudState.comboPhase, hidden.comboPhase);
    EXPECT_NE(HudState.lockPhase, hidden.lockPhase);
}

// The expected offsets fit 4 * (timer + 50) while leaving and -2 * (timer - 100) while arriving:
// -99 gives -196 and 110 gives -20. The timer bar is timer * 160 / 120, so 80 gives 106. The
// wave's amplitude is (timer - 80) / 2 in integers, and 0 from 80 down.
TEST_F(Hud, ComboFigure)
{
    struct Case {
        const char* name;
        int32_t timer;
        int32_t damage;
        bool shown;
        int32_t o;
        int32_t bar;        // timer bar length, -1 none
        int32_t amplitude;  // of the digits' wave
        const char* digits;
    };
    const Case cases[] = {
        {"-60: shifted 40 px, no bar", -60, 1234, true, -40, -1, 0, "..1234"},
        {"110: sliding in", 110, 1234, true, -20, 146, 15, "..1234"},
        {"111: the halving is an integer division", 111, 999999, true, -22, 148, 15, "999999"},
        {"120: the start", 120, 5, true, -40, 160, 20, ".....5"},
        {"80: the wave has calmed", 80, 42, true, 0, 106, 0, "....42"},
        {"0: no bar", 0, 42, true, 0, -1, 0, "....42"},
        {"-99 still shows", -99, 42, true, -196, -1, 0, "....42"},
        {"-100 hides it", -100, 42, false, 0, 0, 0, ""},
        {"no damage hides it", 50, 0, false, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ComboTimer = c.timer;
        ComboDamage = c.damage;
        // Reset for each case, because a shown combo moves the phase on and the expected digit
        // heights depend on it.
        HudState.comboPhase = 0.4f;
        const std::vector<KitDrawRecord> draws = DrawFrame();
        const std::vector<KitDrawRecord> digits = Element(draws, "combo digit");
        const std::vector<KitDrawRecord> label = Element(draws, "combo label");
        const std::vector<KitDrawRecord> bar = Element(draws, "combo bar");
        if (!c.shown) {
            EXPECT_TRUE(digits.empty() && label.empty() && bar.empty()) << c.name;
            EXPECT_EQ(HudState.comboPhase, 0.4f) << c.name;
            continue;
        }
        const float phase = static_cast<float>(0.4f + static_cast<double>(0.15f));
        EXPECT_EQ(HudState.comboPhase, phase);
        ASSERT_EQ(label.size(), 1u) << c.name;
        EXPECT_EQ(label[0].dst, (KitRect{c.o + 85, 100, c.o + 175, 130})) << c.name;
        if (c.bar < 0) {
            EXPECT_TRUE(bar.empty()) << c.name;
        } else {
            // First the full 160 px track, then the remaining time in a pink tint over it.
            ASSERT_EQ(bar.size(), 2u) << c.name;
            EXPECT_EQ(bar[0].dst, (KitRect{c.o + 10, 105, c.o + 170, 110})) << c.name;
            EXPECT_EQ(bar[1].dst, (KitRect{c.o + 10, 105, c.o + 10 + c.bar, 110})) << c.name;
            EXPECT_EQ(bar[1].color, 0xFFFFC8C8u);
        }
        ASSERT_EQ(digits.size(), 6u) << c.name;
        std::string shown;
        bool realAmplitudeDiffers = false;
        for (int k = 6; k >= 1; --k) {
            const KitDrawRecord& d = digits[static_cast<size_t>(k - 1)];
            const int32_t x = c.o + 120 - 22 * (k - 1);
            // Neighbouring places are a sixth of a turn apart, so the six digits together span one
            // whole wave.
            const double wave = std::sin((k - 1) * static_cast<double>(1.0471976f) + phase);
            const int32_t y = 90 + static_cast<int32_t>(wave * c.amplitude);
            EXPECT_EQ(d.dst, (KitRect{x, y - 16, x + 24, y + 16})) << c.name << " k " << k;
            // Works out where the digit would sit with a real halving, 15.5 instead of 15 at timer
            // 111. At least one digit has to land on another pixel, otherwise the case would pass
            // with either kind of division.
            if (c.timer > 80 && y != 90 + static_cast<int32_t>(wave * ((c.timer - 80) / 2.0))) {
                realAmplitudeDiffers = true;
            }
            shown += AlphaOf(d.color) == 63 ? '.' : static_cast<char>('0' + d.src.left / 20);
            EXPECT_EQ(d.src.top, 400);
        }
        EXPECT_EQ(shown, c.digits) << c.name;
        if (c.timer == 111) {
            EXPECT_TRUE(realAmplitudeDiffers) << "the case must tell the halvings apart";
        }
    }
}

TEST_F(Hud, FrameRateFigure)
{
    ConfigRecord.showFps = 0;
    EXPECT_TRUE(Element(DrawFrame(), "fps digit").empty());
    ConfigRecord.showFps = 1;
    PlayerState.y = 0;
    const std::vector<KitDrawRecord> draws = DrawFrame();
    const std::vector<KitDrawRecord> digits = Element(draws, "fps digit");
    ASSERT_EQ(digits.size(), 2u);
    // The headless back end counts 60: units 0, then 6.
    EXPECT_EQ(digits[0].src, (KitRect{0, 80, 19, 104}));
    EXPECT_EQ(digits[0].dst, (KitRect{601, 451, 616, 469}));
    // 120 / 20 is the 6 of 60, placed 13 px left of the units.
    EXPECT_EQ(digits[1].src, (KitRect{120, 80, 139, 104}));
    EXPECT_EQ(digits[1].dst, (KitRect{588, 451, 603, 469}));
    EXPECT_EQ(Element(draws, "fps label")[0].dst, (KitRect{540, 450, 582, 470}));
}

// A NaN or infinite value cannot be converted to an integer with a defined result, so the parts
// that depend on it are expected to be left out while the rest of the HUD is drawn as usual.
TEST_F(Hud, NonFiniteGaugesDrawNothingOfTheirs)
{
    PlayerState.heat = NAN;
    PlayerState.hyper = INFINITY;
    const std::vector<KitDrawRecord> draws = DrawFrame();
    EXPECT_TRUE(Element(draws, "heat digit").empty());
    EXPECT_TRUE(Element(draws, "heat label").empty());
    EXPECT_TRUE(Element(draws, "stock").empty());
    EXPECT_EQ(Element(draws, "dial").size(), 100u);  // the background only
    EXPECT_EQ(Element(draws, "score digit").size(), 7u);
    // 2000000000 * 200 / 1 is a length of 4e11 px, far outside the range of a 32-bit integer, so
    // the bar is left out.
    PlayerState.hp = 2000000000;
    PlayerState.maxHp = 1;
    EXPECT_TRUE(Element(DrawFrame(), "bar").empty());  // past any pixel
}

}  // namespace
