// Boots the game headless in a temporary program folder with given files,
// runs N frames with scripted input and hands back the draw log and the
// files written.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/headless/headless.h"
#include "kit/headless/headless_audio.h"
#include "support/temp_folder.h"

class HeadlessGame {
public:
    HeadlessGame();

    TempFolder& Folder() { return folder_; }
    void WriteFile(const std::string& gamePath, const std::vector<uint8_t>& data) { folder_.Write(gamePath, data); }

    // Holds a key (virtual-key code) down for frames [from, to).
    void Hold(int virtualKey, int from, int to);
    // Sends a key-down message in the pump before frame `frame`.
    void KeyDown(int frame, uint32_t virtualKey);
    // Called before each frame (after the holds and key-downs are applied),
    // with the state the previous frame left; may change the frame's input.
    void OnFrame(HeadlessVideo::Script script) { onFrame_ = std::move(script); }
    // Keep draw records only of the frames in [from, to) (default: all).
    void RecordFrames(int from, int to);

    // Boots the kit with the game's hooks; at most `frames` frames run.
    // Returns the process exit code.
    int Run(int frames);

    HeadlessRecord& Record() { return *record_; }
    const std::vector<KitDrawRecord>& Draws() const { return record_->draws; }
    std::vector<KitDrawRecord> DrawsOfFrame(int frame) const;
    // Sound and music events of the run (they outlive the back end).
    HeadlessAudioRecord& Audio() { return *audioRecord_; }
    // How the headless audio device behaves in the next Run.
    HeadlessAudioOptions& AudioOptions() { return audioOptions_; }

private:
    TempFolder folder_;
    TempFolder lockFolder_;  // the single-instance lock, apart from the game's files
    std::shared_ptr<HeadlessRecord> record_;
    std::shared_ptr<HeadlessAudioRecord> audioRecord_;
    HeadlessAudioOptions audioOptions_;
    std::map<int, std::vector<std::pair<int, int>>> holds_;  // key -> ranges
    std::map<int, std::vector<uint32_t>> keyDowns_;
    HeadlessVideo::Script onFrame_;
    int recordFrom_ = 0;
    int recordTo_ = -1;
};

// Attaches the kit to a headless back end in a temporary program folder for
// the lifetime of the object, for tests that call routines directly.
class HeadlessKit {
public:
    explicit HeadlessKit(HeadlessAudioOptions audio = {});
    ~HeadlessKit();
    TempFolder& Folder() { return folder_; }
    HeadlessVideo& Video() { return *video_; }
    HeadlessRecord& Record() { return *record_; }
    const std::vector<KitDrawRecord>& Draws() const { return record_->draws; }
    HeadlessAudio& AudioDevice() { return *audio_; }
    HeadlessAudioRecord& Audio() { return *audioRecord_; }

private:
    TempFolder folder_;
    TempFolder lockFolder_;
    std::shared_ptr<HeadlessRecord> record_;
    std::shared_ptr<HeadlessAudioRecord> audioRecord_;
    HeadlessVideo* video_ = nullptr;
    HeadlessAudio* audio_ = nullptr;
};
