#include "scripts/conversations.h"

#include <iterator>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/input.h"

ConversationData Conversation;

namespace {

using ConversationLoader = void (*)();

constexpr ConversationLoader ConversationLoaders[] = {
    /* 1 */ LoadConversation01,  /* 2 */ LoadConversation02,  /* 3 */ LoadConversation03,
    /* 4 */ LoadConversation04,  /* 5 */ LoadConversation05,  /* 6 */ LoadConversation06,
    /* 7 */ LoadConversation07,  /* 8 */ LoadConversation08,  /* 9 */ LoadConversation09,
    /* 10 */ LoadConversation10, /* 11 */ LoadConversation11, /* 12 */ LoadConversation12,
    /* 13 */ LoadConversation13, /* 14 */ LoadConversation14, /* 15 */ LoadConversation15,
    /* 16 */ LoadConversation16, /* 17 */ LoadConversation17, /* 18 */ LoadConversation18,
};
static_assert(std::size(ConversationLoaders) == CONVERSATION_COUNT);

constexpr float OPEN_RATE = 0.015f;   // the window opens in 67 steps
constexpr float CLOSE_RATE = -0.02f;  // and closes in 50
constexpr int32_t FADE_STEP = 5;      // portrait alpha and slide per update
constexpr int32_t ALPHA_SHOWN = 255;  // the speaker
constexpr int32_t ALPHA_LISTENER = 125;
constexpr int32_t SLIDE_HIDDEN = 160;
constexpr int32_t SLIDE_LISTENER = 40;

// The text area: two bands of 100 rows, 4 lines 22 pixels apart.
constexpr int32_t BAND_WIDTH = 255;
constexpr uint32_t TEXT_COLOUR = 0xFF000000u;

// The page shown, or none when `page` lies outside the record.
const ConversationPage* ShownPage()
{
    const ConversationData& c = Conversation;
    if (c.page < 0 || c.page >= CONVERSATION_PAGE_COUNT) return nullptr;
    return &c.pages[c.page];
}

// Only at the start and on a page turn, never per frame. A failed Begin
// leaves the texture with the old text. A page outside the record renders
// empty lines.
void RenderText()
{
    ConversationData& c = Conversation;
    if (!Begin(c.font)) return;
    SetTarget(c.font, KIT_FONT_TARGET_TEXTURE, c.textTexture);
    FillColor(c.textTexture, 0);
    const ConversationPage* page = ShownPage();
    auto line = [&](int32_t k) { return page != nullptr ? page->line[k] : ""; };
    for (int32_t k = 0; k < CONVERSATION_LINE_COUNT; ++k) DrawTextSmooth(c.font, 0, 5 + 22 * k, TEXT_COLOUR, line(k));
    // The rest of each line, from its pixel 255 on.
    for (int32_t k = 0; k < CONVERSATION_LINE_COUNT; ++k) {
        DrawTextSmooth(c.font, -BAND_WIDTH, 105 + 22 * k, TEXT_COLOUR, line(k));
    }
    End(c.font);
    UploadBackup(c.textTexture);
}

// Drops by a step when above the target, then rises by a step when now
// below it.
void MoveToward(int32_t& value, int32_t target)
{
    if (value > target) value -= FADE_STEP;
    if (value < target) value += FADE_STEP;
}

// A side's targets while showing: hidden without a portrait, in front for
// its speaker, dimmed and set back while the other side speaks.
void MoveSide(int32_t side, int32_t portrait, bool speaking)
{
    ConversationData& c = Conversation;
    int32_t alpha = ALPHA_SHOWN;
    int32_t slide = 0;
    if (portrait == -1) {
        alpha = 0;
        slide = SLIDE_HIDDEN;
    } else if (!speaking) {
        alpha = ALPHA_LISTENER;
        slide = SLIDE_LISTENER;
    }
    MoveToward(c.portraitAlpha[side], alpha);
    MoveToward(c.portraitSlide[side], slide);
}

void UpdateShowing()
{
    ConversationData& c = Conversation;
    if (const ConversationPage* page = ShownPage()) {
        MoveSide(SIDE_LEFT, page->leftPortrait, page->speaker == SPEAKER_LEFT);
        MoveSide(SIDE_RIGHT, page->rightPortrait, page->speaker == SPEAKER_RIGHT);
    }
    // A Z press turns one page, X held one page a frame; a one-frame X tap
    // (pressed, then released) turns none.
    const bool turn = InputTable[INPUT_Z] == KEY_PRESSED || InputTable[INPUT_X] == KEY_HELD;
    if (!turn || c.openAmount < 1.0f) return;
    c.page += 1;
    if (c.page > c.lastPage) {
        c.state = CONVERSATION_CLOSING;
        c.openAmount = 1.0f;
        c.openRate = CLOSE_RATE;
    } else {
        RenderText();
    }
}

void UpdateClosing()
{
    ConversationData& c = Conversation;
    for (int32_t side : {SIDE_LEFT, SIDE_RIGHT}) {
        MoveToward(c.portraitAlpha[side], 0);
        MoveToward(c.portraitSlide[side], SLIDE_HIDDEN);
    }
    if (c.portraitAlpha[SIDE_LEFT] <= 0 && c.portraitAlpha[SIDE_RIGHT] <= 0) c.state = CONVERSATION_IDLE;
}

// alpha * 2^24 + rgb; from alpha 128 up the sum no longer fits an i32.
uint32_t PortraitColour(int32_t alpha, uint32_t rgb)
{
    return static_cast<uint32_t>(alpha) * 0x1000000u + rgb;
}

constexpr uint32_t WHITE = 0xFFFFFFu;
constexpr uint32_t TINT = 0x64FFC8u;

void DrawPiece(KitTexture sheet, const KitRect& src, const KitRect& dst, uint32_t colour)
{
    Draw(sheet, dst, 0.0f, src, colour, KIT_BLEND_ALPHA);
}

// The heroine-sheet's second character, head and body: cells 10 and up.
KitRect SecondHeadSource(int32_t cell)
{
    return {210 * cell - 1770, 760, 210 * cell - 1561, 925};
}
constexpr KitRect SECOND_BODY_SOURCE{0, 776, 329, 969};

// Cells 10 and up face the other way: drawn with the destination's left
// and right edges exchanged.
void DrawLeftPortrait(int32_t cell)
{
    const ConversationData& c = Conversation;
    const int32_t x = 180 - c.portraitSlide[SIDE_LEFT];
    const uint32_t colour = PortraitColour(c.portraitAlpha[SIDE_LEFT], WHITE);
    if (cell < 0) return;
    if (cell >= 10) {
        DrawPiece(c.heroineSheet, SecondHeadSource(cell), {x + 105, 120, x - 105, 286}, colour);
        DrawPiece(c.heroineSheet, SECOND_BODY_SOURCE, {x + 165, 286, x - 165, 480}, colour);
    } else if (cell == 4) {
        DrawPiece(c.heroineSheet, {0, 370, 359, 739}, {x - 180, 110, x + 180, 480}, colour);
    } else {
        DrawPiece(c.heroineSheet, {220 * cell, 0, 220 * cell + 209, 369}, {x - 105, 110, x + 105, 480}, colour);
    }
}

// Layouts 6 and 7: rival-sheet cells below 10, the heroine sheet's second
// character from 10 on; layout 6 tints cell 13, head and body.
void DrawRightSixSeven(int32_t cell, int32_t x, uint32_t colour, bool tintCell13)
{
    const ConversationData& c = Conversation;
    if (cell < 10) {
        DrawPiece(c.rivalSheet, {150 * cell, 280, 150 * cell + 149, 429}, {x - 75, 50, x + 75, 200}, colour);
        DrawPiece(c.rivalSheet, {0, 0, 329, 279}, {x - 165, 200, x + 165, 480}, colour);
        return;
    }
    KitRect head = SecondHeadSource(cell);
    if (tintCell13 && cell == 13) {
        head = {750, 760, 959, 925};
        colour = PortraitColour(c.portraitAlpha[SIDE_RIGHT], TINT);
    }
    DrawPiece(c.heroineSheet, head, {x - 105, 120, x + 105, 286}, colour);
    DrawPiece(c.heroineSheet, SECOND_BODY_SOURCE, {x - 165, 286, x + 165, 480}, colour);
}

// The head, then the body, cut by the conversation's layout.
void DrawRightPortrait(int32_t cell)
{
    const ConversationData& c = Conversation;
    if (cell < 0) return;
    const int32_t x = 460 + c.portraitSlide[SIDE_RIGHT];
    const uint32_t colour = PortraitColour(c.portraitAlpha[SIDE_RIGHT], WHITE);
    const int32_t p = cell % 2;
    const int32_t q = cell / 2;
    const KitTexture rival = c.rivalSheet;
    switch (c.rivalLayout) {
        case 1:
            DrawPiece(rival, {180 + 140 * p, 150 * q, 319 + 140 * p, 150 * q + 149}, {x - 43, 130, x + 97, 280},
                      colour);
            DrawPiece(rival, {0, 0, 179, 199}, {x - 90, 280, x + 90, 480}, colour);
            break;
        case 2:
            DrawPiece(rival, {220, 160 * cell, 399, 160 * cell + 159}, {x - 90, 80, x + 90, 240}, colour);
            DrawPiece(rival, {0, 0, 219, 239}, {x - 109, 240, x + 109, 480}, colour);
            break;
        case 3:
            DrawPiece(rival, {180 + 150 * p, 140 * q, 329 + 150 * p, 140 * q + 139}, {x - 75, 140, x + 75, 280},
                      colour);
            DrawPiece(rival, {0, 0, 179, 199}, {x - 90, 280, x + 90, 480}, colour);
            break;
        case 4: {
            const KitRect head = {x - 105, 30, x + 105, 200};
            if (cell < 2) {
                DrawPiece(rival, {210 * cell, 300, 210 * cell + 209, 469}, head, colour);
            } else {
                DrawPiece(c.heroineSheet, {380, 390, 589, 559}, head, colour);
            }
            DrawPiece(rival, {0, 20, 349, 299}, {x - 177, 200, x + 175, 480}, colour);
            break;
        }
        case 5:
            DrawPiece(rival, {140 * cell, 280, 140 * cell + 139, 419}, {x - 69, 60, x + 69, 200}, colour);
            DrawPiece(rival, {0, 0, 259, 279}, {x - 130, 200, x + 130, 480}, colour);
            break;
        case 6: DrawRightSixSeven(cell, x, colour, true); break;
        case 7: DrawRightSixSeven(cell, x, colour, false); break;
        default: break;  // no right portrait
    }
}

// The wipe: 26 x 4 tiles whose columns grow and turn in one after another
// (t from 1.5 openAmount - i / 52), turning the other way while closing.
void DrawWipe()
{
    const ConversationData& c = Conversation;
    if (c.openRate == 0.0f) return;
    const KitRect src{32, 0, 62, 20};
    for (int32_t i = 0; i < 26; ++i) {
        double t = 1.5 * static_cast<double>(c.openAmount) - static_cast<double>(i) / 52.0;
        if (t < 0.0) t = 0.0;
        if (t > 1.0) t = 1.0;
        const uint32_t colour = PortraitColour(static_cast<int32_t>(200.0 * t), WHITE);
        const double s = 25.0 * t;
        const int32_t degrees =
            c.openRate > 0.0f ? static_cast<int32_t>((1.0 - t) * 90.0) : static_cast<int32_t>((1.0 - t) * -90.0);
        const int32_t angle = DegreeToAngle(degrees);
        for (int32_t j = 0; j < 4; ++j) {
            const double x = 12 + 25 * i;
            const double y = 372 + 25 * j;
            const KitRect dst{static_cast<int32_t>(x - s / 2), static_cast<int32_t>(y - s / 2),
                              static_cast<int32_t>(x + s / 2), static_cast<int32_t>(y + s / 2)};
            DrawRotate(FadeState.texture, dst, 0.0f, src, angle, colour, KIT_BLEND_ALPHA);
        }
    }
}

}  // namespace

void StartConversation(int32_t n)
{
    if (n >= 1 && n <= CONVERSATION_COUNT) ConversationLoaders[n - 1]();
    RenderText();
    Conversation.openAmount = 0.0f;
    Conversation.openRate = OPEN_RATE;
}

void UpdateConversation()
{
    switch (Conversation.state) {
        case CONVERSATION_SHOWING: UpdateShowing(); break;
        case CONVERSATION_CLOSING: UpdateClosing(); break;
        default: break;  // idle, or no conversation yet
    }
}

void DrawPortraits()
{
    if (const ConversationPage* page = ShownPage()) {
        DrawLeftPortrait(page->leftPortrait);
        DrawRightPortrait(page->rightPortrait);
    }
    DrawConversationWindow();
}

void DrawConversationWindow()
{
    const ConversationData& c = Conversation;
    Begin2DPrimitive(1);
    if (c.openAmount < 1.0f) DrawWipe();
    if (c.openAmount >= 1.0f) {
        FillRect2D({0, 359, 640, 459}, 0xC8FFFFFFu);
        Draw(c.textTexture, {64, 360, 320, 460}, 0.0f, {0, 0, 255, 100}, 0xFFFFFFFFu, KIT_BLEND_ALPHA);
        Draw(c.textTexture, {320, 360, 576, 460}, 0.0f, {0, 100, 255, 200}, 0xFFFFFFFFu, KIT_BLEND_ALPHA);
    }
    End2DPrimitive();
}

void StepConversationWindow()
{
    ConversationData& c = Conversation;
    c.openAmount = c.openAmount + c.openRate;
    if (c.openAmount < 0.0f) c.openAmount = 0.0f;
    if (c.openAmount > 1.0f) c.openAmount = 1.0f;
}

void ResetConversation()
{
    ConversationData& c = Conversation;
    for (ConversationPage& page : c.pages) page = ConversationPage{};
    c.lastPage = 0;
    c.page = 0;
    c.portraitAlpha[SIDE_LEFT] = 0;
    c.portraitAlpha[SIDE_RIGHT] = 0;
    c.portraitSlide[SIDE_LEFT] = 0;
    c.portraitSlide[SIDE_RIGHT] = 0;
    c.state = CONVERSATION_NONE;
    c.openAmount = 0.0f;
    c.openRate = 0.0f;
    c.rivalLayout = 0;
}
