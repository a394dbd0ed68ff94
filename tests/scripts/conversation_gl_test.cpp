// A conversation's window on the gl back end with the real font: the text
// rendered into its texture in two bands, the upper one holding each
// line's first 255 pixels and the lower one the rest, shown side by side
// so that they join into whole lines; the panel under them and the
// speaker's portrait. With CONVERSATION_SHOTS naming a folder, the frame is
// also saved there as a picture to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "shell/lag.h"
#include "shell/main.h"
#include "support/gl_kit.h"
#include "support/lag_writer.h"

namespace {

// An opaque sheet: a plain colour with darker stripes every 32 rows.
std::vector<uint8_t> StripedSheet(int32_t width, int32_t height, uint32_t rgb)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t colour = (y / 32) % 2 == 0 ? rgb : (rgb >> 1) & 0x7F7F7Fu;
        for (int32_t x = 0; x < width; ++x) {
            for (int shift : {0, 8, 16}) bytes.push_back(static_cast<uint8_t>(colour >> shift));
            bytes.push_back(0xFF);
        }
    }
    return bytes;
}

void WriteSheets(const TempFolder& folder)
{
    folder.Write("gf\\stand.dat",
                 LagWriter()
                     .AddRaw("stand_nerika", 1024, 1024, LAG_FORMAT_32, StripedSheet(1024, 1024, 0xE0A0C0))
                     .AddRaw("stand_tamo", 512, 512, LAG_FORMAT_32, StripedSheet(512, 512, 0x60C080))
                     .Bytes());
    std::vector<uint8_t> black;
    for (int i = 0; i < 64 * 32; ++i) black.insert(black.end(), {0, 0, 0, 0xFF});
    folder.Write("gf\\system.dat", LagWriter().AddRaw("black", 64, 32, LAG_FORMAT_32, black).Bytes());
}

// Its objects belong to this test's kit.
struct ForgetResources {
    ~ForgetResources()
    {
        Conversation.heroineSheet = KitTexture{};
        Conversation.rivalSheet = KitTexture{};
        Conversation.textTexture = KitTexture{};
        Conversation.font = KitFont{};
        FadeState.texture = KitTexture{};
        ResetConversation();
    }
};

bool IsDark(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
}

// Dark (text) pixels inside [left, right) x [top, bottom).
int DarkPixels(const KitImage& frame, int left, int top, int right, int bottom)
{
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) dark += IsDark(PixelAt(frame, x, y)) ? 1 : 0;
    }
    return dark;
}

TEST(ConversationGl, BandsJoinIntoWholeLines)
{
    ForgetResources forget;
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
    WriteSheets(kit.Folder());
    SetImageLoader(LoadKitImage);
    ResetConversation();
    LoadFadeTexture();
    Conversation.heroineSheet = CreateTexture("gf\\stand.dat", "stand_nerika", 1, nullptr);
    Conversation.rivalSheet = CreateTexture("gf\\stand.dat", "stand_tamo", 1, nullptr);
    Conversation.textTexture = CreateTextureBlank(256, 256, 1);
    Conversation.font = CreateFont("ＭＳ ゴシック", 24, false, false);
    ASSERT_TRUE(IsTextureLoaded(Conversation.rivalSheet));

    for (int32_t& state : InputTable) state = KEY_FREE;
    StartConversation(1);
    // The window opens and her portrait slides in.
    for (int frame = 0; frame < 70; ++frame) {
        UpdateConversation();
        StepConversationWindow();
    }
    ASSERT_EQ(Conversation.openAmount, 1.0f);

    SetRenderState(KIT_RS_ALPHABLENDENABLE, 1);
    SetRenderState(KIT_RS_ZENABLE, 0);
    SetRenderState(KIT_RS_FOGENABLE, 0);
    ASSERT_TRUE(BeginScene());
    ClearTarget(0xFF204060u);
    ClearDepth(1.0f);
    DrawPortraits();
    const KitImage frame = kit.ReadFrame();
    EndScene();
    if (const char* folder = getenv("CONVERSATION_SHOTS")) {
        SaveScreenshot((std::string(folder) + "/conversation01.png").c_str());
    }

    // Page 0's two lines are 18 and 13 characters, wider than the upper
    // band's 255 pixels: each shows on both halves of the window.
    for (int top : {365, 387}) {
        EXPECT_GT(DarkPixels(frame, 64, top, 320, top + 20), 100) << top;
        EXPECT_GT(DarkPixels(frame, 320, top, 576, top + 20), 30) << top;
    }
    // The right half holds only the rest of each line: line 0's 432 pixels
    // end near 64 + 432, line 1's 312 near 64 + 312.
    EXPECT_EQ(DarkPixels(frame, 510, 365, 576, 385), 0);
    EXPECT_EQ(DarkPixels(frame, 400, 387, 576, 407), 0);
    // Lines 2 and 3 are empty.
    EXPECT_EQ(DarkPixels(frame, 64, 413, 576, 459), 0);
    // The panel: light, with no text outside the text area.
    const uint32_t panel = PixelAt(frame, 20, 400);
    EXPECT_GT((panel >> 16) & 0xFF, 0xB0u);
    EXPECT_EQ(DarkPixels(frame, 0, 360, 64, 459) + DarkPixels(frame, 576, 360, 640, 459), 0);
    // The right portrait (the speaker, tamo's sheet) shows above the panel;
    // the left side has none on this page.
    const uint32_t rival = PixelAt(frame, 460, 300);
    EXPECT_GT((rival >> 8) & 0xFF, (rival >> 16) & 0xFF) << std::hex << rival;
    EXPECT_EQ(PixelAt(frame, 180, 300), 0xFF204060u);
}

// The page lines are written to about 20 full-width characters, guessed at
// 24 pixels each. The widest of them, drawn by the real face: none reaches
// past the window's 510 pixels.
TEST(ConversationGl, WidestLinesFitTheTextArea)
{
    ForgetResources forget;
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen()) << "no OpenGL 3.3 context on this driver";
    Conversation.font = CreateFont("ＭＳ ゴシック", 24, false, false);
    auto guess = [](const std::string& text) {
        int width = 0;
        for (unsigned char byte : text) {
            if (byte < 0x80) width += 12;
            if (byte >= 0xC0) width += 24;
        }
        return width;
    };
    std::vector<std::string> lines;
    for (int32_t n = 1; n <= CONVERSATION_COUNT; ++n) {
        StartConversation(n);
        for (int32_t i = 0; i <= Conversation.lastPage; ++i) {
            for (const char* line : Conversation.pages[i].line) {
                if (line[0] != '\0') lines.emplace_back(line);
            }
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const std::string& a, const std::string& b) { return guess(a) > guess(b); });
    lines.resize(std::min<size_t>(lines.size(), 12));
    int widest = 0;
    for (const std::string& line : lines) {
        ASSERT_TRUE(BeginScene());
        ClearTarget(0xFFFFFFFFu);
        ASSERT_TRUE(Begin(Conversation.font));
        SetTarget(Conversation.font, KIT_FONT_TARGET_SCREEN, KitTexture{});
        DrawTextSmooth(Conversation.font, 0, 5, 0xFF000000u, line.c_str());
        End(Conversation.font);
        const KitImage frame = kit.ReadFrame();
        EndScene();
        int right = -1;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (IsDark(PixelAt(frame, x, y))) right = std::max(right, x);
            }
        }
        EXPECT_GT(right, guess(line) - 40) << line << ": drawn at all";
        EXPECT_LT(right, 510) << line;
        widest = std::max(widest, right + 1);
    }
    RecordProperty("widest", widest);
}

}  // namespace
