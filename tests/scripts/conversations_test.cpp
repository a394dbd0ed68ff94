/*
 * Checks the conversation code through the shared Conversation record, which StartConversation
 * loads, kit frames advance and draw, and the tests read back or fill by hand. One table written
 * as text gives the expected pages: it is parsed and compared with what a load produces, and the
 * text rules walk the same rows. Timing tests feed key states frame by frame, while drawing tests
 * compare the kit's log of draw calls with exact rectangles and colours. Because Conversation
 * outlives a single test, values that a result depends on have to be set before the call, and the
 * log is cleared where older draws would be counted.
 */
#include "scripts/conversations.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kit/context.h"
#include "scripts/conversation_fixture.h"
#include "support/kit_print.h"

namespace {

// Who speaks and which cells show on every page, as the conversations are
// laid down: "S l/r" with - for no cell, "then 13 x L -/-" repeating one.
struct ConversationTableRow {
    // The number handed to StartConversation; the rows run from 1 to 18 without a gap.
    int32_t n;
    // Stated apart from the sequence so that a slip in either one shows: the parsed length has to
    // equal it before the pages are compared.
    int32_t pages;
    // Expected in rivalLayout; it selects how the right portrait is put together, as
    // PortraitRectangles shows.
    int32_t layout;
    const char* sequence;
};

// To change a conversation's pages, change both the count and the sequence here, and the total of
// 241 in PagesFollowTheTable. The cells shown may differ from page to page on either side, and
// also on the side that is not speaking.
const ConversationTableRow ConversationTable[] = {
    {1, 20, 1,
     "R -/4, L 1/4, R 1/3, L 1/3, R 1/3, L 0/3, R 0/1, L 0/1, R 0/0, L 1/0, R 1/1, R 1/0, R 1/4, L 1/4, R 1/4, R 1/4, "
     "L 2/4, R 2/4, R 2/2, L 2/2"},
    {2, 2, 1, "L 1/-, L 0/-"},
    {3, 12, 2, "R -/0, R -/0, L 2/0, R 2/1, L 1/1, R 1/0, R 1/0, L 2/0, R 2/1, R 2/2, R 2/2, L 2/2"},
    {4, 2, 2, "L 2/-, L 2/-"},
    {5, 28, 3,
     "R -/1, L 3/1, R 3/0, L 1/0, R 1/3, L 0/3, L 1/3, R 1/3, L 2/3, R 2/0, R 2/0, R 2/1, L 2/1, R 2/0, R 2/1, L 2/1, "
     "R 2/0, R 2/1, R 2/0, L 1/0, L 3/0, L 3/0, L 2/0, L 2/0, R 2/3, R 2/1, R 2/2, L 2/2"},
    {6, 22, 4,
     "R -/0, R -/0, L 0/0, R 0/2, L 1/2, R 1/0, L 2/0, R 2/2, L 1/2, R 1/0, L 0/0, R 0/0, R 0/0, R 0/0, L 2/0, L 3/0, "
     "L 3/0, L 2/0, L 2/0, R 2/0, L 2/0, R 2/1"},
    {7, 16, 5,
     "L 1/-, R 1/0, L 2/0, R 2/1, L 2/1, R 2/1, L 0/1, R 0/0, L 1/0, R 1/1, R 1/1, L 2/1, R 2/2, L 3/2, R 3/2, L 2/2"},
    {8, 11, 6, "R -/1, L 2/1, R 2/1, L 1/1, R 1/2, L 1/2, R 1/1, R 1/2, R 1/13, L 0/13, R 0/0"},
    {9, 9, 6, "R -/12, L 3/12, R 3/10, L 2/10, R 2/11, R 2/11, R 2/11, R 2/12, L 3/12"},
    {10, 6, 6, "R -/12, L 3/12, R 3/10, L 3/10, R 3/12, L 3/12"},
    {11, 38, 6,
     "L -/-, L 1/-, R 1/2, R 1/1, L 1/1, R 1/2, L 2/2, R 2/0, L 2/0, R 2/0, R 2/1, L 2/1, R 2/1, L 1/1, R 1/2, R 1/2, "
     "R 1/2, R 1/0, R 1/0, L 0/0, R 0/1, R 0/2, R 0/2, L 1/2, R 1/2, R 1/2, R 1/0, L 1/0, L 2/0, L 2/0, L 2/0, R 2/1, "
     "R 2/2, R 2/0, L 4/0, R 4/2, L 4/2, L 4/2"},
    {12, 3, 3, "L 0/-, L 0/-, L 0/-"},
    {13, 3, 4, "L 1/-, L 1/-, L 1/-"},
    {14, 2, 5, "L 3/-, L 3/-"},
    {15, 1, 7, "L 0/-"},
    {16, 26, 6,
     "L 11/-, R 11/2, L 11/2, L 11/2, R 11/1, R 11/1, L 11/1, L 0/1, L 11/1, R 11/2, L 12/2, R 12/2, L 12/2, L 11/2, "
     "R 11/2, L 11/2, R 11/1, R 11/2, L 11/2, L 12/2, R 12/2, L 11/2, R -/10, L 0/10, R 0/10, R 0/12"},
    {17, 18, 6, "R -/-, L -/-, R -/-, L -/-, R -/-, then 13 x L -/-"},
    {18, 22, 6,
     "R -/2, L 11/2, R 11/2, L 2/2, L 11/2, R 11/1, R 11/1, R 11/1, L 11/1, R 11/1, R 11/2, R 11/0, R 0/11, L 0/11, "
     "R 0/11, L 1/11, R 1/11, L 2/11, R 2/11, L 3/11, R 3/10, L 3/10"},
};

// One page of a parsed sequence. A side without a portrait holds -1, the value that the loaded
// pages use for it as well.
struct ExpectedPage {
    uint8_t speaker;
    int32_t left;
    int32_t right;
};

// Turns "-" into -1 and anything else into its number, so "13" gives 13. std::stoi throws on text
// that is no number, so a typing error in the table fails the test instead of passing as cell 0.
int32_t ParseCell(const std::string& cell)
{
    return cell == "-" ? -1 : std::stoi(cell);
}

// Splits at commas, then reads words with >>, which skips the space after a comma. The sequence of
// conversation 17 has five single entries and "then 13 x L -/-", which gives 5 + 13 = 18 pages,
// the count in its row.
std::vector<ExpectedPage> ParseSequence(const std::string& sequence)
{
    std::vector<ExpectedPage> pages;
    std::stringstream entries(sequence);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        std::stringstream words(entry);
        std::string first;
        words >> first;
        int repeat = 1;
        // A repeat has three extra words: for "then 13 x L -/-" this reads 13 into repeat, drops
        // the "x" and leaves "L" in first, so the cells are read below just as for a single entry.
        if (first == "then") {
            std::string times;
            words >> repeat >> times >> first;
        }
        std::string cells;
        words >> cells;
        // "2/13" splits into "2" and "13"; cells of two digits are why the split goes by the slash
        // and not by position.
        const size_t slash = cells.find('/');
        const ExpectedPage page{first == "L" ? SPEAKER_LEFT : SPEAKER_RIGHT, ParseCell(cells.substr(0, slash)),
                                ParseCell(cells.substr(slash + 1))};
        for (int i = 0; i < repeat; ++i) pages.push_back(page);
    }
    return pages;
}

// Marks every page, so that a load shows which pages it wrote.
void MarkPages()
{
    for (ConversationPage& page : Conversation.pages) {
        std::strcpy(page.line[0], "old");
        page.speaker = 7;
        page.leftPortrait = 777;
        page.rightPortrait = 777;
    }
}

TEST(Conversation, PagesFollowTheTable)
{
    ConversationKit kit;
    int32_t total = 0;
    for (const ConversationTableRow& row : ConversationTable) {
        const std::vector<ExpectedPage> expected = ParseSequence(row.sequence);
        // Has to stop the test on a mismatch, since the page loop below indexes expected up to
        // row.pages.
        ASSERT_EQ(static_cast<int32_t>(expected.size()), row.pages) << row.n;
        total += row.pages;
        MarkPages();
        // Everything a load should reset is first set to something else; otherwise a value left
        // from the previous row could pass for a reset one.
        Conversation.page = 9;
        Conversation.portraitAlpha[0] = Conversation.portraitAlpha[1] = 200;
        Conversation.portraitSlide[0] = Conversation.portraitSlide[1] = 5;
        Conversation.openAmount = 0.5f;
        StartConversation(row.n);
        const ConversationData& c = Conversation;
        EXPECT_EQ(c.lastPage, row.pages - 1) << row.n;
        EXPECT_EQ(c.rivalLayout, row.layout) << row.n;
        EXPECT_EQ(c.page, 0) << row.n;
        EXPECT_EQ(c.state, CONVERSATION_SHOWING) << row.n;
        EXPECT_EQ(c.portraitAlpha[SIDE_LEFT], 0) << row.n;
        EXPECT_EQ(c.portraitAlpha[SIDE_RIGHT], 0) << row.n;
        // 160 is the slide of a portrait that is not there, and alpha 0 goes with it, so both
        // portraits start out hidden and move in from that position.
        EXPECT_EQ(c.portraitSlide[SIDE_LEFT], 160) << row.n;
        EXPECT_EQ(c.portraitSlide[SIDE_RIGHT], 160) << row.n;
        EXPECT_EQ(c.openAmount, 0.0f) << row.n;
        EXPECT_EQ(c.openRate, 0.015f) << row.n;
        for (int32_t i = 0; i < row.pages; ++i) {
            const ConversationPage& page = c.pages[i];
            EXPECT_EQ(page.speaker, expected[i].speaker) << row.n << " page " << i;
            EXPECT_EQ(page.leftPortrait, expected[i].left) << row.n << " page " << i;
            EXPECT_EQ(page.rightPortrait, expected[i].right) << row.n << " page " << i;
            EXPECT_STRNE(page.line[0], "old") << row.n << " page " << i;
        }
        // The closing entry: the last page's cells, no text.
        const ConversationPage& closing = c.pages[row.pages];
        EXPECT_EQ(closing.leftPortrait, expected.back().left) << row.n;
        EXPECT_EQ(closing.rightPortrait, expected.back().right) << row.n;
        for (const char* line : closing.line) EXPECT_STREQ(line, "") << row.n;
        // Beyond it the pages keep what they held.
        for (int32_t i = row.pages + 1; i < CONVERSATION_PAGE_COUNT; ++i) {
            ASSERT_EQ(c.pages[i].leftPortrait, 777) << row.n << " page " << i;
            ASSERT_STREQ(c.pages[i].line[0], "old") << row.n << " page " << i;
        }
    }
    // Guards the table itself: a row dropped or cut short, with its count adjusted to match, would
    // pass the loop but change this sum.
    EXPECT_EQ(total, 241);
}

// The Shift-JIS length of a UTF-8 line, -1 when it does not convert.
int ShiftJisLength(const std::string& text)
{
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return -1;
    std::string in = text;
    std::vector<char> out(text.size() * 2 + 8);
    char* inAt = in.data();
    size_t inLeft = in.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    // A result other than -1 may still be above 0, as iconv counts inexact conversions, so success
    // is tested against -1 and not against 0.
    const bool ok = iconv(converter, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(converter);
    return ok ? static_cast<int>(out.size() - outLeft) : -1;
}

// Width at 24 pixels a full-width character and 12 a half-width one (the
// gl test measures the face's own).
int EstimatedWidth(const std::string& text)
{
    int width = 0;
    for (unsigned char byte : text) {
        if (byte < 0x80) width += 12;
        if (byte >= 0xC0) width += 24;  // the first byte of a longer character
    }
    return width;
}

// Lines in use must come first on a page with no gap between them, and at least one must be
// filled. The loop ends at lastPage because the closing entry after it has no text and would break
// that last rule.
TEST(Conversation, PageTextsKeepTheirRules)
{
    ConversationKit kit;
    for (const ConversationTableRow& row : ConversationTable) {
        StartConversation(row.n);
        for (int32_t i = 0; i <= Conversation.lastPage; ++i) {
            const ConversationPage& page = Conversation.pages[i];
            int lines = 0;
            bool ended = false;
            for (const char* line : page.line) {
                const std::string text = line;
                // Empty lines at the end are allowed, so one is just remembered here; it becomes
                // an error when a filled line follows it.
                if (text.empty()) {
                    ended = true;
                    continue;
                }
                EXPECT_FALSE(ended) << row.n << " page " << i << ": an empty line before a full one";
                lines += 1;
                // Read as unsigned char because the bytes of Japanese characters are 0x80 and
                // above; as a signed char they would be negative and fail the test against 0x20.
                for (unsigned char byte : text) {
                    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << row.n << " page " << i << ": a control character";
                }
                const int length = ShiftJisLength(text);
                // Rejects a failed conversion too, since that comes back as -1.
                EXPECT_GT(length, 0) << row.n << " page " << i << ": " << text;
                EXPECT_LE(length, 255) << row.n << " page " << i << ": " << text;
                // 510 is twice 255, the width of one text band: a line is drawn into the texture
                // in two halves, and a wider one would be cut off at the end of the second.
                EXPECT_LE(EstimatedWidth(text), 510) << row.n << " page " << i << ": " << text;
            }
            EXPECT_GE(lines, 1) << row.n << " page " << i;
        }
    }
}

// The frames of one input script after the window has opened (or from the
// start): the page after each.
struct TurnCase {
    const char* name;
    // True runs the opening to its end before the first input; false lets the inputs fall into the
    // opening, when no page may turn.
    bool openFirst;
    std::vector<std::pair<int32_t, int32_t>> inputs;  // Z, X per frame
    std::vector<int32_t> pages;                       // after each frame
};

// Z turns on the frame it goes down and not while held, so one press gives one page. X is the
// reverse: the frame it goes down does nothing and each held frame turns, which makes a tap
// harmless and gives 0, 1, 2, 3 for four frames of X.
TEST(Conversation, PagesTurnOnZPressedOrXHeldOnceOpen)
{
    const int32_t P = KEY_PRESSED;
    const int32_t H = KEY_HELD;
    const int32_t U = KEY_RELEASED;
    const int32_t F = KEY_FREE;
    const TurnCase cases[] = {
        {"Z press", true, {{P, F}, {H, F}, {H, F}, {U, F}, {F, F}, {P, F}}, {1, 1, 1, 1, 1, 2}},
        {"X held", true, {{F, P}, {F, H}, {F, H}, {F, H}}, {0, 1, 2, 3}},
        {"X tap", true, {{F, P}, {F, U}, {F, F}}, {0, 0, 0}},
        {"Z held", true, {{H, F}, {H, F}}, {0, 0}},
        {"Z released", true, {{U, F}}, {0}},
        {"Z while opening", false, {{P, F}, {U, F}, {P, F}}, {0, 0, 0}},
    };
    for (const TurnCase& c : cases) {
        // A new kit and a new start for each case, so that neither keys nor pages carry over from
        // the one before.
        ConversationKit kit;
        StartConversation(1);
        if (c.openFirst) kit.OpenWindow();
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            kit.Frame(c.inputs[i].first, c.inputs[i].second);
            EXPECT_EQ(Conversation.page, c.pages[i]) << c.name << " frame " << i;
        }
    }
}

// The window gains 0.015 a frame: 66 frames give 0.99, and the 67th would give 1.005 and is held
// at 1. That 67th frame still shows page 0 although X is held, so the first turn comes one frame
// after the window is full.
TEST(Conversation, WindowOpensIn67FramesAndXHeldWaitsForIt)
{
    ConversationKit kit;
    StartConversation(1);
    // X held from before the window opened: no page until it is open, then
    // one a frame.
    kit.Frame(KEY_FREE, KEY_PRESSED);
    for (int frame = 2; frame <= 67; ++frame) {
        // Checked before the frame runs, so at frame 67 it sees the amount after 66 frames, about
        // 0.99, and the window is still not open.
        EXPECT_LT(Conversation.openAmount, 1.0f) << frame;
        kit.Frame(KEY_FREE, KEY_HELD);
        ASSERT_EQ(Conversation.page, 0) << frame;
    }
    // An exact comparison works because the step stops at 1 and does not leave a rounded sum near
    // it.
    EXPECT_EQ(Conversation.openAmount, 1.0f);
    kit.Frame(KEY_FREE, KEY_HELD);
    EXPECT_EQ(Conversation.page, 1);
    kit.Frame(KEY_FREE, KEY_HELD);
    EXPECT_EQ(Conversation.page, 2);

    ConversationKit again;
    StartConversation(2);
    EXPECT_EQ(again.OpenWindow(), 67);
}

TEST(Conversation, ClosingShowsThePanelOnTheLastTurnThenWipesUntilThePortraitsFade)
{
    ConversationKit kit;
    StartConversation(2);  // two pages, the heroine speaking alone
    kit.OpenWindow();
    // The free frame that follows lets go of Z, so the next press counts as a new one. The 67
    // frames of opening are more than the 51 steps of 5 that alpha needs to reach 255.
    kit.Frame(KEY_PRESSED);
    kit.Frame();
    ASSERT_EQ(Conversation.page, 1);
    ASSERT_EQ(Conversation.portraitAlpha[SIDE_LEFT], 255);

    std::vector<KitDrawRecord> draws = kit.Frame(KEY_PRESSED);
    EXPECT_EQ(Conversation.state, CONVERSATION_CLOSING);
    EXPECT_EQ(Conversation.page, 2);  // the closing entry
    // The amount is still 1 on this frame, so the full panel is drawn even though the state is
    // already closing; the tiles take over once the amount has dropped below 1.
    EXPECT_EQ(DrawsOf(draws, "FillRect2D").size(), 1u) << "the panel on the frame of the last turn";
    EXPECT_TRUE(DrawsOf(draws, "DrawRotate").empty());
    // The closing entry keeps the last page's portrait.
    ASSERT_FALSE(DrawsOf(draws, "Draw").empty());
    // The portrait is the first "Draw" of the frame because portraits are drawn before the text
    // bands, which use the same call.
    EXPECT_EQ(DrawsOf(draws, "Draw")[0].name, "gf\\stand.dat|stand_nerika");

    draws = kit.Frame();
    EXPECT_TRUE(DrawsOf(draws, "FillRect2D").empty());
    EXPECT_EQ(DrawsOf(draws, "DrawRotate").size(), 104u) << "the wipe from the next frame";
    // Starts at 1 for the frame drawn just above. The alpha falls from 255 by 5 a frame, 255 / 5 =
    // 51, which is the count expected below; the limit of 100 ends the loop if the state gets
    // stuck.
    int closingFrames = 1;
    while (Conversation.state == CONVERSATION_CLOSING && closingFrames < 100) {
        kit.Frame();
        closingFrames += 1;
    }
    EXPECT_EQ(closingFrames, 51);
    EXPECT_EQ(Conversation.state, CONVERSATION_IDLE);

    // Without portraits the conversation is idle the frame after its last
    // page.
    ConversationKit ending;
    StartConversation(17);
    ending.OpenWindow();
    // 18 frames for 17 turns, since the first frame of X does not turn a page. The next held frame
    // goes past page 17 and starts the closing.
    for (int page = 0; page < 18; ++page) ending.Frame(KEY_FREE, page == 0 ? KEY_PRESSED : KEY_HELD);
    ASSERT_EQ(Conversation.page, 17);
    ending.Frame(KEY_FREE, KEY_HELD);
    EXPECT_EQ(Conversation.state, CONVERSATION_CLOSING);
    // With no cell on either side the alphas have stayed at 0, so there is nothing to fade and the
    // first closing frame ends it.
    ending.Frame(KEY_FREE, KEY_HELD);
    EXPECT_EQ(Conversation.state, CONVERSATION_IDLE);
}

TEST(Conversation, TextReachesTheTextureOnlyAtTheStartAndOnTurns)
{
    ConversationKit kit;
    StartConversation(1);
    // Taken before a frame has run, so these draws come from StartConversation itself.
    std::vector<KitDrawRecord> start = kit.Kit().Draws();
    std::vector<std::string> texts = TextsToTexture(start);
    // Four lines, each drawn twice: entries 0 to 3 are the first pass and 4 to 7 repeat the same
    // text for the second band.
    ASSERT_EQ(texts.size(), 8u);
    const ConversationPage& first = Conversation.pages[0];
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(texts[k], first.line[k]);
        EXPECT_EQ(texts[4 + k], first.line[k]);
    }
    std::vector<KitDrawRecord> textDraws;
    for (const KitDrawRecord& d : start) {
        if (d.op == KitDrawOp::Text) textDraws.push_back(d);
    }
    // A line may be wider than the 255 of one band. The first pass puts it at x 0 and y 5, 27, 49,
    // 71; the second moves it 255 left and 100 down, so what ran out of the upper band appears in
    // the lower one. The window later draws the two bands side by side.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(textDraws[k].x, 0);
        EXPECT_EQ(textDraws[k].y, 5 + 22 * k);
        EXPECT_EQ(textDraws[4 + k].x, -255);
        EXPECT_EQ(textDraws[4 + k].y, 105 + 22 * k);
        EXPECT_EQ(textDraws[k].color, 0xFF000000u);
        EXPECT_TRUE(textDraws[k].smooth);
    }

    // Counts the render of the first page by StartConversation; the 19 turns that show another
    // page bring it to 20.
    int renders = 1;
    int frames = 0;
    int32_t pageBefore = Conversation.page;
    // X is held throughout, so 67 frames open the window and 20 more turn past the last page, 87
    // in all. The limit of 500 is there for a conversation that does not advance.
    while (Conversation.state == CONVERSATION_SHOWING && frames < 500) {
        std::vector<KitDrawRecord> draws = kit.Frame(KEY_FREE, frames == 0 ? KEY_PRESSED : KEY_HELD);
        frames += 1;
        texts = TextsToTexture(draws);
        // Turning past the last page changes page too, but it lands on the closing entry and must
        // not render, so that frame is not counted as a turn.
        const bool turned = Conversation.page != pageBefore && Conversation.page <= Conversation.lastPage;
        EXPECT_EQ(texts.size(), turned ? 8u : 0u) << "frame " << frames;
        if (turned) {
            EXPECT_EQ(texts[0], Conversation.pages[Conversation.page].line[0]);
            renders += 1;
        }
        pageBefore = Conversation.page;
    }
    EXPECT_EQ(renders, 20);
    while (Conversation.state == CONVERSATION_CLOSING) {
        EXPECT_TRUE(TextsToTexture(kit.Frame()).empty());
    }
}

// Reads the stored image of a texture so that a test can look at its pixels. Find's result is used
// without a check, so the texture has to exist. The leading :: picks the global Kit over the
// ConversationKit member of that name.
const KitImage& Backup(KitTexture texture)
{
    return ::Kit().textures.Find(texture.id)->backup;
}

TEST(Conversation, FailedBeginKeepsTheOldText)
{
    ConversationKit kit;
    StartConversation(2);
    kit.OpenWindow();
    // The old text, as it lies in the texture.
    KitImage& backup = ::Kit().textures.Find(Conversation.textTexture.id)->backup;
    // A pattern that neither clearing nor black text leaves behind, so finding it later shows that
    // the texture was not touched.
    std::fill(backup.pixels.begin(), backup.pixels.end(), 0x12345678u);
    const KitFont font = Conversation.font;
    Conversation.font = KitFont{};  // no font: Begin fails

    std::vector<KitDrawRecord> draws = kit.Frame(KEY_PRESSED);
    // Page and text are separate steps: a render that cannot begin leaves the earlier text
    // standing but does not hold up the conversation.
    EXPECT_EQ(Conversation.page, 1) << "the page turns anyway";
    EXPECT_TRUE(TextsToTexture(draws).empty());
    EXPECT_EQ(Backup(Conversation.textTexture).pixels[0], 0x12345678u);
    // The log still holds the draws of the last frame; without clearing, the check after
    // StartConversation would look at both together.
    kit.Kit().Video().ClearLog();
    StartConversation(1);
    EXPECT_TRUE(TextsToTexture(kit.Kit().Draws()).empty());
    EXPECT_EQ(Backup(Conversation.textTexture).pixels[0], 0x12345678u);
    EXPECT_EQ(Conversation.openRate, 0.015f) << "the window restarts all the same";

    // With the font the texture is cleared and drawn again.
    Conversation.font = font;
    StartConversation(1);
    EXPECT_EQ(TextsToTexture(kit.Kit().Draws()).size(), 8u);
    // The first pixel lies above the first text line, which starts at y 5, so a value of 0 there
    // shows the clearing and not a part of a letter.
    EXPECT_EQ(Backup(Conversation.textTexture).pixels[0], 0u);
}

// One page shown alone, for the portrait rules.
void ShowPage(uint8_t speaker, int32_t left, int32_t right)
{
    ConversationData& c = Conversation;
    c.pages[0] = ConversationPage{};
    c.pages[0].speaker = speaker;
    c.pages[0].leftPortrait = left;
    c.pages[0].rightPortrait = right;
    c.page = 0;
    c.lastPage = 0;
    c.state = CONVERSATION_SHOWING;
}

// Alpha and slide move by 5 per update. The speaker aims for alpha 255 and slide 0, the listener
// for 125 and 40, a side without a cell for 0 and 160, even when that side speaks. While closing
// both sides aim for 0 and 160, and in the idle and none states nothing moves.
TEST(Conversation, PortraitsStepTowardTheirTargets)
{
    struct Case {
        const char* name;
        int32_t state;
        uint8_t speaker;
        int32_t left;
        int32_t right;
        // The pairs are indexed by side, left first, like the fields in Conversation.
        int32_t alpha[2];
        int32_t slide[2];
        int32_t alphaAfter[2];
        int32_t slideAfter[2];
    };
    // A value above its target is lowered first and then raised if it is now below, in the same
    // update. So alpha 127 with target 125 goes to 122 and back to 127, while slide 158 with
    // target 160 just rises, to 163.
    const Case cases[] = {
        {"left speaks", CONVERSATION_SHOWING, SPEAKER_LEFT, 1, 3, {250, 250}, {5, 5}, {255, 245}, {0, 10}},
        {"right speaks", CONVERSATION_SHOWING, SPEAKER_RIGHT, 1, 3, {125, 0}, {40, 160}, {125, 5}, {40, 155}},
        {"no portraits", CONVERSATION_SHOWING, SPEAKER_LEFT, -1, -1, {125, 255}, {40, 0}, {120, 250}, {45, 5}},
        {"below the listener", CONVERSATION_SHOWING, SPEAKER_RIGHT, 2, 0, {120, 255}, {35, 0}, {125, 255}, {40, 0}},
        // Off the steps of 5 a value above its target drops past it and
        // comes back; one below rises past it.
        {"off the steps", CONVERSATION_SHOWING, SPEAKER_RIGHT, 2, -1, {127, 3}, {42, 158}, {127, 3}, {42, 163}},
        {"closing", CONVERSATION_CLOSING, SPEAKER_LEFT, 1, 3, {255, 125}, {0, 40}, {250, 120}, {5, 45}},
        {"closing off the steps", CONVERSATION_CLOSING, SPEAKER_LEFT, 1, 3, {3, 0}, {158, 160}, {3, 0}, {163, 160}},
        {"idle", CONVERSATION_IDLE, SPEAKER_LEFT, 1, 3, {100, 100}, {50, 50}, {100, 100}, {50, 50}},
        {"before any", CONVERSATION_NONE, SPEAKER_LEFT, 1, 3, {100, 100}, {50, 50}, {100, 100}, {50, 50}},
    };
    ConversationKit kit;
    for (const Case& c : cases) {
        ShowPage(c.speaker, c.left, c.right);
        Conversation.state = c.state;
        // A window that is not open turns no page, so the state after the update depends on the
        // portraits alone.
        Conversation.openAmount = 0.0f;
        for (int side = 0; side < 2; ++side) {
            Conversation.portraitAlpha[side] = c.alpha[side];
            Conversation.portraitSlide[side] = c.slide[side];
        }
        UpdateConversation();
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(Conversation.portraitAlpha[side], c.alphaAfter[side]) << c.name << " side " << side;
            EXPECT_EQ(Conversation.portraitSlide[side], c.slideAfter[side]) << c.name << " side " << side;
        }
        EXPECT_EQ(Conversation.state, c.state) << c.name;
    }
    // Closing ends once both alphas are 0 or less.
    ShowPage(SPEAKER_LEFT, 1, 3);
    Conversation.state = CONVERSATION_CLOSING;
    // The first update brings these to 0 and 5, which is still closing; the second brings the
    // right one to 0 as well, and the state becomes idle in that same update.
    Conversation.portraitAlpha[SIDE_LEFT] = 5;
    Conversation.portraitAlpha[SIDE_RIGHT] = 10;
    UpdateConversation();
    EXPECT_EQ(Conversation.state, CONVERSATION_CLOSING);
    UpdateConversation();
    EXPECT_EQ(Conversation.state, CONVERSATION_IDLE);
}

// One expected draw call. The right and bottom edges of src are the last pixel taken, those of dst
// lie one past it: src 0 to 209 and dst 35 to 245 are both 210 wide.
struct PortraitDraw {
    const char* sheet;  // entry of gf\stand.dat
    KitRect src;
    KitRect dst;
    uint32_t color;
};

struct PortraitCase {
    const char* name;
    int32_t layout;
    int32_t left;
    int32_t right;
    // In drawing order; a portrait made of two parts lists the head before the body, and an empty
    // list means that nothing may be drawn.
    std::vector<PortraitDraw> draws;
};

// Slides 40 on both sides (centres 140 and 500); the left speaks at 255,
// the right listens at 125.
TEST(Conversation, PortraitRectangles)
{
    const char* H = "stand_nerika";
    const char* V = "stand_tamo";
    // The top byte is the portrait's alpha: 0xFF is the 255 of the speaking left side and 0x7D the
    // 125 of the listening right side.
    const uint32_t W = 0xFFFFFFFFu;
    const uint32_t D = 0x7DFFFFFFu;
    // Portraits stand on the lower edge, y 480, centred on their side. In two-part ones the body
    // begins where the head ends: for left 11 the head is 166 high, from 120 to 286, and the body
    // 194 high, from 286 to 480. The heads of some layouts sit off the centre, as in layout 1,
    // where the head's middle is 527 and the body's 500.
    const PortraitCase cases[] = {
        {"left 0", 1, 0, -1, {{H, {0, 0, 209, 369}, {35, 110, 245, 480}, W}}},
        {"left 3", 1, 3, -1, {{H, {660, 0, 869, 369}, {35, 110, 245, 480}, W}}},
        {"left 4", 1, 4, -1, {{H, {0, 370, 359, 739}, {-40, 110, 320, 480}, W}}},
        // From 10 on the left is mirrored: its left and right edges exchanged.
        {"left 11",
         1,
         11,
         -1,
         {{H, {540, 760, 749, 925}, {245, 120, 35, 286}, W}, {H, {0, 776, 329, 969}, {305, 286, -25, 480}, W}}},
        {"left 12",
         1,
         12,
         -1,
         {{H, {750, 760, 959, 925}, {245, 120, 35, 286}, W}, {H, {0, 776, 329, 969}, {305, 286, -25, 480}, W}}},
        {"layout 1, 3",
         1,
         -1,
         3,
         {{V, {320, 150, 459, 299}, {457, 130, 597, 280}, D}, {V, {0, 0, 179, 199}, {410, 280, 590, 480}, D}}},
        {"layout 1, 4",
         1,
         -1,
         4,
         {{V, {180, 300, 319, 449}, {457, 130, 597, 280}, D}, {V, {0, 0, 179, 199}, {410, 280, 590, 480}, D}}},
        {"layout 2, 2",
         2,
         -1,
         2,
         {{V, {220, 320, 399, 479}, {410, 80, 590, 240}, D}, {V, {0, 0, 219, 239}, {391, 240, 609, 480}, D}}},
        {"layout 3, 3",
         3,
         -1,
         3,
         {{V, {330, 140, 479, 279}, {425, 140, 575, 280}, D}, {V, {0, 0, 179, 199}, {410, 280, 590, 480}, D}}},
        {"layout 4, 1",
         4,
         -1,
         1,
         {{V, {210, 300, 419, 469}, {395, 30, 605, 200}, D}, {V, {0, 20, 349, 299}, {323, 200, 675, 480}, D}}},
        {"layout 4, 2",
         4,
         -1,
         2,
         {{H, {380, 390, 589, 559}, {395, 30, 605, 200}, D}, {V, {0, 20, 349, 299}, {323, 200, 675, 480}, D}}},
        {"layout 5, 2",
         5,
         -1,
         2,
         {{V, {280, 280, 419, 419}, {431, 60, 569, 200}, D}, {V, {0, 0, 259, 279}, {370, 200, 630, 480}, D}}},
        {"layout 6, 2",
         6,
         -1,
         2,
         {{V, {300, 280, 449, 429}, {425, 50, 575, 200}, D}, {V, {0, 0, 329, 279}, {335, 200, 665, 480}, D}}},
        // From 10 on the right takes the heroine sheet's second character,
        // not mirrored; in layout 6 cell 13 is tinted, head and body.
        {"layout 6, 11",
         6,
         -1,
         11,
         {{H, {540, 760, 749, 925}, {395, 120, 605, 286}, D}, {H, {0, 776, 329, 969}, {335, 286, 665, 480}, D}}},
        {"layout 6, 13",
         6,
         -1,
         13,
         {{H, {750, 760, 959, 925}, {395, 120, 605, 286}, 0x7D64FFC8u},
          {H, {0, 776, 329, 969}, {335, 286, 665, 480}, 0x7D64FFC8u}}},
        {"layout 7, 13",
         7,
         -1,
         13,
         {{H, {960, 760, 1169, 925}, {395, 120, 605, 286}, D}, {H, {0, 776, 329, 969}, {335, 286, 665, 480}, D}}},
        {"layout 7, 1",
         7,
         -1,
         1,
         {{V, {150, 280, 299, 429}, {425, 50, 575, 200}, D}, {V, {0, 0, 329, 279}, {335, 200, 665, 480}, D}}},
        {"layout 0", 0, -1, 1, {}},
        {"layout 8", 8, -1, 1, {}},
        {"no cells", 1, -1, -1, {}},
    };
    ConversationKit kit;
    for (const PortraitCase& c : cases) {
        ShowPage(SPEAKER_LEFT, c.left, c.right);
        Conversation.rivalLayout = c.layout;
        Conversation.portraitAlpha[SIDE_LEFT] = 255;
        Conversation.portraitAlpha[SIDE_RIGHT] = 125;
        Conversation.portraitSlide[SIDE_LEFT] = 40;
        Conversation.portraitSlide[SIDE_RIGHT] = 40;
        Conversation.openAmount = 0.5f;
        Conversation.openRate = 0.0f;  // no wipe: only the portraits draw
        kit.Kit().Video().ClearLog();
        DrawPortraits();
        const std::vector<KitDrawRecord> draws = kit.Kit().Draws();
        // Stops on a wrong count, because the loop below uses the same index for both lists. The
        // layouts 0 and 8 expect no draw, so a number outside 1 to 7 must leave the right side
        // empty.
        ASSERT_EQ(draws.size(), c.draws.size()) << c.name;
        for (size_t i = 0; i < draws.size(); ++i) {
            const PortraitDraw& e = c.draws[i];
            EXPECT_STREQ(draws[i].call, "Draw") << c.name;
            EXPECT_EQ(draws[i].name, std::string("gf\\stand.dat|") + e.sheet) << c.name << " " << i;
            EXPECT_EQ(draws[i].src, e.src) << c.name << " " << i;
            EXPECT_EQ(draws[i].dst, e.dst) << c.name << " " << i;
            EXPECT_EQ(draws[i].color, e.color) << c.name << " " << i;
            EXPECT_EQ(draws[i].blend, KIT_BLEND_ALPHA) << c.name;
            EXPECT_EQ(draws[i].depth, 0.0f) << c.name;
        }
    }
}

TEST(Conversation, Conversation8TintsItsCell13)
{
    ConversationKit kit("stand_harvo");
    StartConversation(8);
    kit.OpenWindow();
    // No pressed frame is needed: with the window open, each held frame turns one page, so eight
    // of them lead from page 0 to page 8.
    for (int i = 0; i < 8; ++i) kit.Frame(KEY_FREE, KEY_HELD);
    ASSERT_EQ(Conversation.page, 8);
    ASSERT_EQ(Conversation.pages[8].rightPortrait, 13);
    const std::vector<KitDrawRecord> portraits = DrawsOf(kit.Frame(), "Draw");
    // The left cell, then the tinted head and body, then the text panel.
    ASSERT_GE(portraits.size(), 3u);
    // Read after the frame, so it is the value the frame was drawn with. The test need not know
    // how far the fade has come by then.
    const uint32_t alpha = static_cast<uint32_t>(Conversation.portraitAlpha[SIDE_RIGHT]);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(portraits[i].name, "gf\\stand.dat|stand_nerika");
        EXPECT_EQ(portraits[i].color, alpha << 24 | 0x64FFC8u) << i;
    }
    // The head rectangle that cell 12 uses on the left side. Here the tint tells the two apart,
    // while layout 7 has a rectangle of its own for cell 13.
    EXPECT_EQ(portraits[1].src, (KitRect{750, 760, 959, 925}));
}

// Whether a portrait is drawn depends on its cell and not on its alpha: the left one is gone from
// this frame on although its alpha is still 250. The values go on stepping toward 0 and 160, so a
// portrait that returns later moves in from wherever they have got to.
TEST(Conversation, PortraitWithoutCellHidesAtOnceWhileItsValuesStillMove)
{
    ConversationKit kit;
    ShowPage(SPEAKER_RIGHT, -1, 2);
    Conversation.rivalLayout = 1;
    Conversation.portraitAlpha[SIDE_LEFT] = 255;
    Conversation.portraitSlide[SIDE_LEFT] = 0;
    Conversation.openRate = 0.0f;
    const std::vector<KitDrawRecord> draws = kit.Frame();
    EXPECT_EQ(Conversation.portraitAlpha[SIDE_LEFT], 250);
    EXPECT_EQ(Conversation.portraitSlide[SIDE_LEFT], 5);
    for (const KitDrawRecord& d : DrawsOf(draws, "Draw")) EXPECT_NE(d.name, "gf\\stand.dat|stand_nerika");
}

struct WipeTile {
    int column;
    int row;
    KitRect dst;
    uint32_t color;
    // Positive while the window opens and negative while it closes, so the tiles turn the other
    // way.
    int32_t degrees;
};

TEST(Conversation, WipeTiles)
{
    struct Case {
        const char* name;
        float openAmount;
        float openRate;
        std::vector<WipeTile> tiles;
    };
    // t = 1.5 openAmount - i / 52 as a real division: column 1 at 0.5 open
    // is 0.7308, not 0.75.
    const Case cases[] = {
        {"opening half",
         0.5f,
         0.015f,
         {{0, 0, {2, 362, 21, 381}, 0x96FFFFFFu, 22},
          {1, 0, {27, 362, 46, 381}, 0x92FFFFFFu, 24},
          {25, 3, {633, 443, 640, 450}, 0x35FFFFFFu, 65},
          {0, 3, {2, 437, 21, 456}, 0x96FFFFFFu, 22}}},
        {"closing half",
         0.5f,
         -0.02f,
         {{0, 0, {2, 362, 21, 381}, 0x96FFFFFFu, -22}, {1, 0, {27, 362, 46, 381}, 0x92FFFFFFu, -24}}},
        {"nearly open", 0.9f, 0.015f, {{0, 0, {0, 359, 24, 384}, 0xC8FFFFFFu, 0}}},
        {"closed", 0.0f, 0.015f, {{3, 1, {87, 397, 87, 397}, 0x00FFFFFFu, 90}}},
    };
    ConversationKit kit;
    for (const Case& c : cases) {
        Conversation.openAmount = c.openAmount;
        Conversation.openRate = c.openRate;
        kit.Kit().Video().ClearLog();
        DrawConversationWindow();
        const std::vector<KitDrawRecord> tiles = DrawsOf(kit.Kit().Draws(), "DrawRotate");
        ASSERT_EQ(tiles.size(), 104u) << c.name;
        for (const WipeTile& e : c.tiles) {
            // Tiles are logged column by column with four rows in each, so 26 columns make the 104
            // and column 25, row 3 is the last, at index 103.
            const KitDrawRecord& d = tiles[static_cast<size_t>(e.column * 4 + e.row)];
            EXPECT_EQ(d.name, "gf\\system.dat|black") << c.name;
            EXPECT_EQ(d.src, (KitRect{32, 0, 62, 20})) << c.name;
            EXPECT_EQ(d.dst, e.dst) << c.name << " column " << e.column;
            EXPECT_EQ(d.color, e.color) << c.name << " column " << e.column;
            EXPECT_EQ(d.angle, DegreeToAngle(e.degrees)) << c.name << " column " << e.column;
            EXPECT_EQ(d.blend, KIT_BLEND_ALPHA) << c.name;
        }
    }
    // A rate of 0 draws no tile; an open window the panel and both bands.
    Conversation.openAmount = 0.5f;
    Conversation.openRate = 0.0f;
    kit.Kit().Video().ClearLog();
    DrawConversationWindow();
    EXPECT_TRUE(kit.Kit().Draws().empty());
    // Fully open with a closing rate, as on the frame of the last turn: the amount decides, so the
    // panel is drawn and no tiles.
    Conversation.openAmount = 1.0f;
    Conversation.openRate = -0.02f;
    kit.Kit().Video().ClearLog();
    DrawConversationWindow();
    const std::vector<KitDrawRecord>& panel = kit.Kit().Draws();
    ASSERT_EQ(panel.size(), 3u);
    EXPECT_STREQ(panel[0].call, "FillRect2D");
    EXPECT_EQ(panel[0].dst, (KitRect{0, 359, 640, 459}));
    EXPECT_EQ(panel[0].color, 0xC8FFFFFFu);
    EXPECT_EQ(panel[1].src, (KitRect{0, 0, 255, 100}));
    // The bands meet at x 320, which joins the two halves of each text line on screen. The second
    // is taken from y 100 of the texture, where the second text pass was drawn.
    EXPECT_EQ(panel[1].dst, (KitRect{64, 360, 320, 460}));
    EXPECT_EQ(panel[2].src, (KitRect{0, 100, 255, 200}));
    EXPECT_EQ(panel[2].dst, (KitRect{320, 360, 576, 460}));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(panel[i].object, Conversation.textTexture.id);
        EXPECT_EQ(panel[i].color, 0xFFFFFFFFu);
        EXPECT_EQ(panel[i].blend, KIT_BLEND_ALPHA);
    }
}

// Calls the step alone, without a kit, since it works on Conversation's amount and rate. The sum
// is held within 0 and 1: 0.99 + 0.015 ends at 1 and 0.01 - 0.02 at 0. A rate of 0 leaves the
// amount where it is.
TEST(Conversation, WindowStepsWithinItsRange)
{
    struct Case {
        float amount;
        float rate;
        float after;
    };
    const Case cases[] = {
        {0.0f, 0.015f, 0.015f}, {0.99f, 0.015f, 1.0f}, {1.0f, 0.015f, 1.0f},
        {1.0f, -0.02f, 0.98f},  {0.01f, -0.02f, 0.0f}, {0.4f, 0.0f, 0.4f},
    };
    for (const Case& c : cases) {
        Conversation.openAmount = c.amount;
        Conversation.openRate = c.rate;
        StepConversationWindow();
        EXPECT_EQ(Conversation.openAmount, c.after) << c.amount << " " << c.rate;
    }
}

// The table's numbers are 1 to 18, so 0 and 19 are its nearest neighbours outside. Such a number
// loads no pages and keeps page, lastPage and state, yet the text is rendered again and the window
// restarts from 0.
TEST(Conversation, NumbersOutsideTheTableAndPagesOutsideTheRecord)
{
    ConversationKit kit;
    for (int32_t n : {0, 19, -1, 1000}) {
        // Gives the current page a first line of "old", so the rendered text can be recognised as
        // the page that was already there.
        MarkPages();
        Conversation.state = CONVERSATION_IDLE;
        Conversation.page = 1;
        Conversation.lastPage = 5;
        Conversation.openAmount = 0.7f;
        Conversation.openRate = -0.02f;
        kit.Kit().Video().ClearLog();
        StartConversation(n);
        EXPECT_EQ(Conversation.state, CONVERSATION_IDLE) << n << " loads nothing";
        EXPECT_EQ(Conversation.lastPage, 5) << n;
        EXPECT_EQ(Conversation.pages[0].leftPortrait, 777) << n;
        EXPECT_EQ(TextsToTexture(kit.Kit().Draws()).size(), 8u) << n << " renders the current page";
        EXPECT_EQ(TextsToTexture(kit.Kit().Draws())[0], "old") << n;
        EXPECT_EQ(Conversation.openAmount, 0.0f) << n;
        EXPECT_EQ(Conversation.openRate, 0.015f) << n;
    }
    // A page outside the record renders empty lines and draws no portrait.
    for (int32_t page : {-1, 200, 5000}) {
        Conversation.page = page;
        Conversation.state = CONVERSATION_SHOWING;
        Conversation.rivalLayout = 1;
        kit.Kit().Video().ClearLog();
        // Started with 0 because a number from the table would set page back to 0, and the page
        // under test would be lost.
        StartConversation(0);
        for (const std::string& text : TextsToTexture(kit.Kit().Draws())) EXPECT_EQ(text, "") << page;
        kit.OpenWindow();
        const std::vector<KitDrawRecord> draws = kit.Frame();
        // The text bands are logged as "Draw" too, so a portrait is recognised by an object other
        // than the text texture.
        for (const KitDrawRecord& d : DrawsOf(draws, "Draw")) EXPECT_EQ(d.object, Conversation.textTexture.id) << page;
    }
}

}  // namespace
