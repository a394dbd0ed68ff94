// The conversations: a portrait of the heroine on the left and one of
// another character on the right slide in and fade, a text window opens
// over the bottom of the field with a wipe of turning tiles, the player
// turns its pages, and the window closes while the portraits fade out.
// A stage script starts one with StartConversation and a conversation
// phase (6..11); the stage frame then runs UpdateConversation and draws
// DrawPortraits, and the script resumes once Conversation.state is
// negative. The record survives from stage to stage.
#pragma once

#include <cstdint>

#include "kit/kit.h"

constexpr int32_t CONVERSATION_PAGE_COUNT = 200;
constexpr int32_t CONVERSATION_LINE_COUNT = 4;
constexpr int32_t CONVERSATION_LINE_SIZE = 256;  // NUL included
constexpr int32_t CONVERSATION_COUNT = 18;       // conversations 1..18

enum ConversationState : int32_t {
    CONVERSATION_NONE = 0,      // before the first conversation of the run; runs like idle
    CONVERSATION_SHOWING = 10,  // the window opens, then pages turn on input
    CONVERSATION_CLOSING = 99,  // the window closes, the portraits fade
    CONVERSATION_IDLE = -1,     // over: the script resumes the stage
};

enum ConversationSpeaker : uint8_t { SPEAKER_LEFT = 0, SPEAKER_RIGHT = 1 };

// The side of portraitAlpha and portraitSlide.
enum ConversationSide : int32_t { SIDE_LEFT = 0, SIDE_RIGHT = 1 };

// One page. The text is UTF-8, as the kit's fonts draw it.
struct ConversationPage {
    char line[CONVERSATION_LINE_COUNT][CONVERSATION_LINE_SIZE];  // NUL-terminated; may be empty
    uint8_t speaker;                                             // ConversationSpeaker
    int32_t leftPortrait;                                        // heroine-sheet cell, -1 none
    int32_t rightPortrait;                                       // cell by rivalLayout, -1 none
};

struct ConversationData {
    ConversationPage pages[CONVERSATION_PAGE_COUNT];  // filled by LoadConversationNN
    int32_t lastPage;                                 // the last page shown; lastPage + 1 is the closing entry
    int32_t page;                                     // the page shown
    int32_t portraitAlpha[2];                         // by ConversationSide: 0..255 in steps of 5
    int32_t portraitSlide[2];                         // by ConversationSide: 0..160 pixels in steps of 5
    int32_t state;                                    // ConversationState
    float openAmount;                                 // 0 window closed .. 1 open
    float openRate;                                   // added to openAmount by StepConversationWindow
    int32_t rivalLayout;                              // 1..7: how the right cell ids are cut from the sheets
    // Made by the stage's loading and released by the stage release; the
    // conversation code only uses them.
    KitTexture heroineSheet;  // "stand_nerika" of gf\stand.dat
    KitTexture rivalSheet;    // the stage's right-side portrait sheet
    KitTexture textTexture;   // 256 x 256 with alpha: the page's text in two bands
    KitFont font;             // 24-pixel conversation font
};

extern ConversationData Conversation;

// Loads conversation n (1..18; any other n loads nothing), renders the text
// of the current page and restarts the window opening.
void StartConversation(int32_t n);

// One per conversation: the first page, the showing state, both portraits
// hidden, the rival layout, lastPage and pages 0..lastPage + 1. The closing
// entry lastPage + 1 carries the last page's portraits and no text; pages
// beyond it keep what they held.
void LoadConversation01();
void LoadConversation02();
void LoadConversation03();
void LoadConversation04();
void LoadConversation05();
void LoadConversation06();
void LoadConversation07();
void LoadConversation08();
void LoadConversation09();
void LoadConversation10();
void LoadConversation11();
void LoadConversation12();
void LoadConversation13();
void LoadConversation14();
void LoadConversation15();
void LoadConversation16();
void LoadConversation17();
void LoadConversation18();

// Once per stage frame of the conversation chain, last in it: the portraits
// move toward their targets, Z pressed or X held turns a page once the
// window is open, and the closing ends once both portraits have faded.
void UpdateConversation();

// Once per drawn stage frame in the conversation phases (also paused): both
// portraits, then the window.
void DrawPortraits();
// The wipe while the window opens or closes, the panel with the text once it
// is open. Changes no state.
void DrawConversationWindow();
// openAmount += openRate, kept within 0..1. The stage frame calls it right
// after its draw in the conversation phases, only in frames that ran an
// update chain: openAmount gates the page turns, so it steps with the
// update, never in a paused frame or the one in which the menu closed.
void StepConversationWindow();

// The story state back to before the first conversation (state 0, window
// closed, pages empty), keeping the four resource handles: for a fresh run
// (the tests), never during a stage.
void ResetConversation();
