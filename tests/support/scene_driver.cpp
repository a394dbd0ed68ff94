/*
 * Queues steps and hooks, then plays them through one frame callback: a frame presses at most one
 * step's keys, and the frame after a press gets none from the steps.
 */
#include "support/scene_driver.h"

SceneDriver& SceneDriver::Press(const std::string& what, Condition ready, std::vector<int> keys,
                                std::function<void()> onPress)
{
    steps_.push_back(Step{what, std::move(ready), std::move(keys), std::move(onPress)});
    return *this;
}

SceneDriver& SceneDriver::EveryFrame(Hook hook)
{
    hooks_.push_back(std::move(hook));
    return *this;
}

void SceneDriver::Attach(HeadlessGame& game)
{
    // The callback keeps this driver's address, so the driver must stay alive and in place while
    // the game runs.
    game.OnFrame([this](int frame, HeadlessFrameInput& input) { OnFrame(frame, input); });
}

void SceneDriver::OnFrame(int frame, HeadlessFrameInput& input)
{
    input.keys = {};
    if (releasing_) {
        releasing_ = false;
    } else if (next_ < steps_.size() && steps_[next_].ready()) {
        Step& step = steps_[next_];
        if (step.onPress) step.onPress();
        for (int key : step.keys) input.keys[static_cast<size_t>(key & 0xFF)] = true;
        frames_.push_back(frame);
        next_ += 1;
        releasing_ = true;
    }
    for (Hook& hook : hooks_) hook(frame, input);
}
