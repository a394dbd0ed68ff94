// The gl back end's frame pump, keys and text decoding.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "kit/gl/gl_keys.h"
#include "kit/gl/gl_text.h"
#include "kit/kit.h"
#include "support/gl_kit.h"

namespace {

std::vector<uint32_t> KeysSeen;

// Only queues the event; the message handler sees it during the next FramePump.
void PushKeyDown(SDL_Scancode scancode, bool repeat)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    // Whatever the event says: the kit takes its keys from the layout's
    // table (the display-less driver's layout is the US one), so key-downs
    // and the polled key states always agree.
    event.key.keysym.sym = SDLK_y;
    SDL_PushEvent(&event);
}

TEST(GlPump, KeyDownsWithRepeatsThenCloseEndsThePump)
{
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen());
    KeysSeen.clear();
    AddMessageHandler(KIT_MESSAGE_KEYDOWN, [](uint32_t key, uint32_t) { KeysSeen.push_back(key); });
    // A run that never had the focus is never held up.
    ASSERT_NE(FramePump(), 0);
    ASSERT_NE(FramePump(), 0);
    PushKeyDown(SDL_SCANCODE_Z, false);
    PushKeyDown(SDL_SCANCODE_Z, true);
    PushKeyDown(SDL_SCANCODE_SPACE, false);
    PushKeyDown(SDL_SCANCODE_LGUI, false);  // no virtual key: not reported
    ASSERT_NE(FramePump(), 0);
    // The press and its repeat both arrive, in queue order. Had the pump trusted the event's own
    // key code, which is SDLK_y each time, the Z entries would be missing.
    EXPECT_EQ(KeysSeen, (std::vector<uint32_t>{KIT_VK_Z, KIT_VK_Z, KIT_VK_SPACE}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(FramePump(), 0);
    // The end is lasting: the quit event is used up by now, yet the pump still returns zero.
    EXPECT_EQ(FramePump(), 0);
}

TEST(GlPump, RequestExitEndsThePump)
{
    GlKit kit;
    ASSERT_TRUE(kit.IsOpen());
    ASSERT_NE(FramePump(), 0);
    // Asked for between two pumps here, not from a handler, and the very next pump already ends.
    RequestExit();
    EXPECT_EQ(FramePump(), 0);
    // Switching the screen mode on a display-less driver changes nothing
    // that the frame depends on.
    ToggleScreenMode();
    // The second toggle returns to the mode the test began in. The frame is read after the pump
    // has ended, so the target must still be there at its 640 width.
    ToggleScreenMode();
    EXPECT_EQ(kit.ReadFrame().width, 640);
}

TEST(GlKeys, ScancodesMapToTheVirtualKeysOfTheirPosition)
{
    struct Case {
        SDL_Scancode scancode;
        int virtualKey;
    };
    // Digits have the virtual keys of their characters, but SDL's scancodes run from 1 to 9 and
    // then 0. An offset from '1' would turn the 0 key into '1' + 9, which is a colon, so 0 needs
    // handling of its own. Zero as a result means that there is no virtual key.
    const Case cases[] = {
        {SDL_SCANCODE_A, KIT_VK_A},
        {SDL_SCANCODE_Z, KIT_VK_Z},
        {SDL_SCANCODE_I, KIT_VK_I},
        {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_LEFT, KIT_VK_LEFT},
        {SDL_SCANCODE_DOWN, KIT_VK_DOWN},
        {SDL_SCANCODE_F2, KIT_VK_F2},
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GlVirtualKeyOfScancode(c.scancode), c.virtualKey) << c.scancode;
}

// A Latin letter from the layout decides the key wherever it sits, so a letter shortcut follows
// the label. Digits, arrows and function keys go by position, since a layout may write something
// else there, as AZERTY does with & on the 1 key.
TEST(GlKeys, LettersFollowTheLayoutAndOtherKeysTheirPosition)
{
    struct Case {
        const char* what;
        SDL_Scancode scancode;
        SDL_Keycode keycode;  // what the layout writes there
        int virtualKey;
    };
    // The comma on the US M position gives 0 and not 'M': on that layout M is the key beside L,
    // and falling back to the position would make two keys report it. The Cyrillic key writes no
    // Latin letter, so its position has to name it.
    const Case cases[] = {
        {"US Z", SDL_SCANCODE_Z, SDLK_z, KIT_VK_Z},
        {"QWERTZ: the key labelled Z sits where US has Y", SDL_SCANCODE_Y, SDLK_z, KIT_VK_Z},
        {"QWERTZ: the key labelled Y", SDL_SCANCODE_Z, SDLK_y, 'Y'},
        {"AZERTY: the key labelled Z sits where US has W", SDL_SCANCODE_W, SDLK_z, KIT_VK_Z},
        {"AZERTY: A where US has Q", SDL_SCANCODE_Q, SDLK_a, KIT_VK_A},
        {"AZERTY: Q where US has A", SDL_SCANCODE_A, SDLK_q, 'Q'},
        {"AZERTY: M beside L", SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},
        {"AZERTY: a comma where US has M", SDL_SCANCODE_M, SDLK_COMMA, 0},
        {"Dvorak: S where US has ;", SDL_SCANCODE_SEMICOLON, SDLK_s, KIT_VK_S},
        {"Cyrillic: no Latin letter, so by position", SDL_SCANCODE_X, 0x447, KIT_VK_X},
        {"no key code: by position", SDL_SCANCODE_C, SDLK_UNKNOWN, KIT_VK_C},
        {"arrows by position", SDL_SCANCODE_LEFT, SDLK_LEFT, KIT_VK_LEFT},
        {"F2 by position", SDL_SCANCODE_F2, SDLK_F2, KIT_VK_F2},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KIT_VK_ESCAPE},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KIT_VK_SPACE},
        {"AZERTY digit row: 1 writes &, still 1", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
        {"a key the kit does not report", SDL_SCANCODE_LGUI, SDLK_LGUI, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GlVirtualKeyOfKey(c.scancode, c.keycode), c.virtualKey) << c.what;
}

// Malformed input yields no replacement code; decoding drops it and goes on with the next byte
// that can start a character.
TEST(GlText, Utf8DecodingSkipsMalformedBytes)
{
    struct Case {
        const char* label;
        std::string text;
        std::vector<uint32_t> codes;
    };
    // The four-byte case adds up to 0x1F000 + 0x600 = 0x1F600. Three cases are well formed bit by
    // bit and fail on their value: C0 AF spells 0x2F, which fits in one byte, ED A0 80 spells the
    // surrogate 0xD800, and F4 90 80 80 spells 0x110000, one past the limit. After E6 the 'A' is
    // kept, so a bad sequence must not swallow the byte that broke it. Literals are split where a
    // hex digit follows an escape, since "\xE6A" would read as one escape.
    const Case cases[] = {
        {"ascii and LF", "A\nb", {'A', '\n', 'b'}},
        {"japanese", "日本ゴ", {0x65E5, 0x672C, 0x30B4}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"lone continuation", "a\x80z", {'a', 'z'}},
        {"cut short at the end", "a\xE6\x97", {'a'}},
        {"bad continuation",
         "\xE6"
         "A",
         {'A'}},
        {"overlong",
         "\xC0\xAF"
         "b",
         {'b'}},
        {"surrogate",
         "\xED\xA0\x80"
         "c",
         {'c'}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(GlDecodeUtf8(c.text), c.codes) << c.label;
}

}  // namespace
