// Plays the whole game headless by steps, the way a player would: each step
// waits until its condition holds at the start of a frame, then presses its
// keys for that one frame and lets them go in the next. A hook runs before
// every frame for stand-ins, held keys and checks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/headless_game.h"

class SceneDriver {
public:
    using Condition = std::function<bool()>;
    using Hook = std::function<void(int frame, HeadlessFrameInput& input)>;

    // Appends a step; `onPress` runs in the frame of the press, before it.
    SceneDriver& Press(const std::string& what, Condition ready, std::vector<int> keys,
                       std::function<void()> onPress = {});
    // Runs before every frame, after the step's keys are set (it may add
    // keys of its own).
    SceneDriver& EveryFrame(Hook hook);

    // Installs the driver as the game's frame script.
    void Attach(HeadlessGame& game);

    size_t StepsDone() const { return next_; }
    bool AllDone() const { return next_ == steps_.size(); }
    // The step waited for, or "" when all are done.
    std::string Waiting() const { return AllDone() ? std::string() : steps_[next_].what; }
    // The frame in which step `i` pressed its keys (-1: not yet).
    int FrameOfStep(size_t i) const { return i < frames_.size() ? frames_[i] : -1; }

private:
    struct Step {
        std::string what;
        Condition ready;
        std::vector<int> keys;
        std::function<void()> onPress;
    };
    std::vector<Step> steps_;
    std::vector<int> frames_;
    std::vector<Hook> hooks_;
    size_t next_ = 0;
    bool releasing_ = false;

    void OnFrame(int frame, HeadlessFrameInput& input);
};
