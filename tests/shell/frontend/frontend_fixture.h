// Runs front-end scenes frame by frame on the headless kit, in a program
// folder holding the generated data set, with keys held per frame, and
// tells which sound effects each frame started.
#pragma once

#include <initializer_list>
#include <set>
#include <vector>

#include "kit/kit.h"
#include "shell/fade.h"
#include "shell/main.h"
#include "shell/sound.h"
#include "support/data_set.h"
#include "support/headless_game.h"

class FrontEndKit {
public:
    // The data set, the sound bank and the fade texture, as the game has
    // them at start-up. Pictures are read only with `pictures` (the tests of
    // keys need their names, not their pixels).
    explicit FrontEndKit(bool pictures = false)
    {
        InstallDataSet(kit_.Folder());
        kit_.Folder().MakeFolder("replay");  // made by the game's start-up
        if (pictures) SetImageLoader(LoadKitImage);
        LoadSoundBank();
        LoadFadeTexture();
    }
    ~FrontEndKit() { ShutdownSound(); }

    HeadlessKit& Kit() { return kit_; }
    TempFolder& Folder() { return kit_.Folder(); }

    // One frame of `scene` with exactly these keys down (virtual-key codes).
    void Frame(void (*scene)(), std::initializer_list<int> keys = {})
    {
        std::vector<int> down(keys);
        kit_.Video().SetScript([down](int, HeadlessFrameInput& input) {
            input.keys = {};
            for (int key : down) input.keys[static_cast<size_t>(key)] = true;
        });
        FramePump();
        lastFrame_ = KitFrameNumber();
        presentsBefore_ = kit_.Record().presents;
        drawsBefore_ = kit_.Record().draws.size();
        scene();
    }
    // A press: the keys down for one frame, then a frame with none.
    void Press(void (*scene)(), std::initializer_list<int> keys)
    {
        Frame(scene, keys);
        std::set<int32_t> sounds = SoundsOfLastFrame();
        Frame(scene);
        pressSounds_ = sounds;
    }
    void Frames(void (*scene)(), int count)
    {
        for (int i = 0; i < count; ++i) Frame(scene);
    }

    bool LastFramePresented() { return kit_.Record().presents > presentsBefore_; }
    bool LastFrameDrew() { return kit_.Record().draws.size() > drawsBefore_; }

    // The sound-effect ids started in the last frame, and in the key frame of
    // the last Press.
    std::set<int32_t> SoundsOfLastFrame()
    {
        std::set<int32_t> ids;
        for (const HeadlessAudioEvent& event : kit_.Audio().Of(HeadlessAudioOp::SoundStart, lastFrame_)) {
            for (int id = 0; id < SE_ID_COUNT; ++id) {
                const int32_t slot = SEBank.ids[id].slot;
                if (slot == SE_NO_SLOT) continue;
                for (const KitSound& buffer : SEBank.slots[slot].buffers) {
                    if (buffer.id == event.object) ids.insert(id);
                }
            }
        }
        return ids;
    }
    const std::set<int32_t>& PressSounds() const { return pressSounds_; }

private:
    HeadlessKit kit_;
    int lastFrame_ = 0;
    int presentsBefore_ = 0;
    size_t drawsBefore_ = 0;
    std::set<int32_t> pressSounds_;
};

// The globals a front-end test starts from, as a new process has them:
// default settings and records, an empty lobby and result, the pause menu
// closed, the first stage of a practice run on NORMAL.
void ResetFrontEndGlobals();
// Enters the lobby for `entry` and runs its first frame (the init).
void EnterLobby(FrontEndKit& kit, int32_t entry);

// How a stage ended, as the result reads it.
struct StageOutcome {
    int32_t mode = 1;  // practice
    int32_t stage = 0;
    int32_t hp = 1000;
    int32_t maxHp = 1000;
    int32_t clock = 12000;
    int32_t kills = 0;
    int32_t combo = 0;
    int32_t score = 0;
};
// Sets the stage's outcome, and three input words.
void SetOutcome(const StageOutcome& outcome);
// Enters the result scene and runs its first frame (the init).
void EnterResult(FrontEndKit& kit);
