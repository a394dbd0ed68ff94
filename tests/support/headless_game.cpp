/*
 * Runs the whole game, or just an attached kit, on headless back ends. The setters only store the
 * input script, which a callback given to the video back end reads on each frame while Run stays
 * inside KitMain. The draw and audio records are shared with the back ends, so they can still be
 * read once those are gone.
 */
#include "support/headless_game.h"

#include "kit/entry.h"
#include "kit/kit.h"
#include "shell/main.h"

HeadlessGame::HeadlessGame()
    : record_(std::make_shared<HeadlessRecord>()), audioRecord_(std::make_shared<HeadlessAudioRecord>())
{
}

void HeadlessGame::Hold(int virtualKey, int from, int to)
{
    holds_[virtualKey].emplace_back(from, to);
}

void HeadlessGame::KeyDown(int frame, uint32_t virtualKey)
{
    keyDowns_[frame].push_back(virtualKey);
}

void HeadlessGame::RecordFrames(int from, int to)
{
    recordFrom_ = from;
    recordTo_ = to;
}

int HeadlessGame::Run(int frames)
{
    auto video = std::make_unique<HeadlessVideo>(record_, lockFolder_.Path());
    // Taken before the move into the back ends, because the callback still needs the device.
    HeadlessVideo* raw = video.get();
    video->SetFrameLimit(frames);
    // The order matters: holds, key-downs and the recording switch come first, so the test's own
    // callback sees and can override them.
    video->SetScript([this, raw](int frame, HeadlessFrameInput& input) {
        for (auto& [key, ranges] : holds_) {
            bool down = false;
            // Ranges of one key add up, and the end is left out: Hold(key, 10, 12) presses it on
            // frames 10 and 11.
            for (auto& [from, to] : ranges) down = down || (frame >= from && frame < to);
            input.keys[static_cast<size_t>(key & 0xFF)] = down;
        }
        auto downs = keyDowns_.find(frame);
        if (downs != keyDowns_.end()) input.keyDowns = downs->second;
        // A negative recordTo_ means no upper end.
        raw->SetRecording(frame >= recordFrom_ && (recordTo_ < 0 || frame < recordTo_));
        if (onFrame_) onFrame_(frame, input);
    });
    KitBackends backends;
    backends.video = std::move(video);
    backends.audio = std::make_unique<HeadlessAudio>(audioRecord_, audioOptions_);
    KitGameHooks hooks;  // the game's, as src/main.cpp hands them over
    hooks.setBootOptions = SetBootOptions;
    hooks.gameMain = GameMain;
    hooks.loadImage = LoadKitImage;
    return KitMain(folder_.Path(), std::move(backends), hooks);
}

std::vector<KitDrawRecord> HeadlessGame::DrawsOfFrame(int frame) const
{
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& record : record_->draws) {
        if (record.frame == frame) out.push_back(record);
    }
    return out;
}

HeadlessKit::HeadlessKit(HeadlessAudioOptions audio)
    : record_(std::make_shared<HeadlessRecord>()), audioRecord_(std::make_shared<HeadlessAudioRecord>())
{
    auto video = std::make_unique<HeadlessVideo>(record_, lockFolder_.Path());
    video_ = video.get();
    auto device = std::make_unique<HeadlessAudio>(audioRecord_, audio);
    audio_ = device.get();
    KitBackends backends;
    backends.video = std::move(video);
    backends.audio = std::move(device);
    KitAttach(folder_.Path(), std::move(backends));
}

HeadlessKit::~HeadlessKit()
{
    // Runs before the members are destroyed, so the folders still exist while the kit shuts down.
    KitDetach();
}
