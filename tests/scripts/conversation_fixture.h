// A conversation on the headless kit: the four resources made as the
// stage's loading makes them, the fade texture for the wipe, and frames run
// in the stage frame's order (the update, the draw, the window's step).
#pragma once

#include <cstdint>
#include <vector>

#include "kit/headless/headless.h"
#include "scripts/conversations.h"
#include "shell/fade.h"
#include "shell/input.h"
#include "support/headless_game.h"

class ConversationKit {
public:
    explicit ConversationKit(const char* rivalPortrait = "stand_tamo")
    {
        ResetConversation();
        LoadFadeTexture();
        Conversation.heroineSheet = CreateTexture("gf\\stand.dat", "stand_nerika", 1, nullptr);
        Conversation.rivalSheet = CreateTexture("gf\\stand.dat", rivalPortrait, 1, nullptr);
        Conversation.textTexture = CreateTextureBlank(256, 256, 1);
        Conversation.font = CreateFont("ＭＳ ゴシック", 24, false, false);
        for (int32_t& state : InputTable) state = KEY_FREE;
        kit_.Video().ClearLog();
    }
    ~ConversationKit()
    {
        Conversation.heroineSheet = KitTexture{};
        Conversation.rivalSheet = KitTexture{};
        Conversation.textTexture = KitTexture{};
        Conversation.font = KitFont{};
        FadeState.texture = KitTexture{};
    }

    HeadlessKit& Kit() { return kit_; }

    // One stage frame of a conversation phase with Z and X in these states:
    // the update (last in the chain), the draw, the step. Returns the draws.
    std::vector<KitDrawRecord> Frame(int32_t z = KEY_FREE, int32_t x = KEY_FREE)
    {
        kit_.Video().ClearLog();
        InputTable[INPUT_Z] = z;
        InputTable[INPUT_X] = x;
        UpdateConversation();
        DrawPortraits();
        StepConversationWindow();
        return kit_.Draws();
    }

    // Frames without input until the window is fully open; the count.
    int OpenWindow()
    {
        int frames = 0;
        while (Conversation.openAmount < 1.0f && frames < 1000) {
            Frame();
            frames += 1;
        }
        return frames;
    }

private:
    HeadlessKit kit_;
};

// The draws that name `call` ("Draw", "DrawRotate", "FillRect2D", ...).
inline std::vector<KitDrawRecord> DrawsOf(const std::vector<KitDrawRecord>& draws, const char* call)
{
    std::vector<KitDrawRecord> found;
    for (const KitDrawRecord& d : draws) {
        if (std::string(d.call) == call) found.push_back(d);
    }
    return found;
}

// The text drawn into a texture backup, in order.
inline std::vector<std::string> TextsToTexture(const std::vector<KitDrawRecord>& draws)
{
    std::vector<std::string> texts;
    for (const KitDrawRecord& d : draws) {
        if (d.op == KitDrawOp::Text && d.toTexture) texts.push_back(d.text);
    }
    return texts;
}
