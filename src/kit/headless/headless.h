// The headless back end: no window, no sleep, no device. It records every
// draw, takes scripted input per frame and ends the frame pump after a set
// number of frames. Tests and benchmarks boot the kit with it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/headless/headless_scene.h"

// The input of one frame, as the script sets it before the frame runs.
struct HeadlessFrameInput {
    std::array<bool, 256> keys{};    // by virtual-key code
    std::vector<uint32_t> keyDowns;  // key-down messages of this pump
    bool joystickPresent = false;
    KitJoystickState joystick;
    bool closeWindow = false;  // the window's close box
};

// What a headless run leaves behind; shared so that it outlives the back
// end, which the kit destroys at shut-down.
struct HeadlessRecord {
    std::vector<KitDrawRecord> draws;
    // Every model Render, in call order; drawsBefore places each among the
    // 2D draws.
    std::vector<KitModelRender> renders;
    std::vector<std::pair<std::string, std::string>> messageBoxes;  // text, caption
    std::vector<KitMessageBoxKind> messageBoxKinds;                 // of each box, in the same order
    int framesRun = 0;
    int presents = 0;
    bool fullScreen = false;
    KitBootOptions options;
};

class HeadlessVideo : public VideoBackend {
public:
    // Called once per pump with the number of the frame about to run (0 for
    // the first) and that frame's input, which starts with the keys of the
    // previous frame held and no key-downs.
    using Script = std::function<void(int frame, HeadlessFrameInput& input)>;

    explicit HeadlessVideo(std::shared_ptr<HeadlessRecord> record = std::make_shared<HeadlessRecord>(),
                           std::string lockFolder = "/tmp");

    void SetScript(Script script) { script_ = std::move(script); }
    // The pump returns 0 instead of running frame number `frames`
    // (negative = no limit).
    void SetFrameLimit(int frames) { frameLimit_ = frames; }
    // Keep no draw records (benchmarks).
    void SetRecording(bool on) { recording_ = on; }

    HeadlessRecord& Record() { return *record_; }
    const std::vector<KitDrawRecord>& Log() const { return record_->draws; }
    const std::vector<KitModelRender>& Renders() const { return record_->renders; }
    void ClearLog()
    {
        record_->draws.clear();
        record_->renders.clear();
    }

    bool Open(const KitBootOptions& options) override;
    void Close() override;
    std::string LockFolder() override { return lockFolder_; }
    bool PumpEvents(std::vector<uint32_t>& keyDowns) override;
    void PaceFrame() override {}
    void ReadKeys(bool down[256]) override;
    bool ReadJoystick(int index, KitJoystickState& state) override;
    void ToggleScreenMode() override { record_->fullScreen = !record_->fullScreen; }
    void ShowMessageBox(const std::string& text, const std::string& caption, KitMessageBoxKind kind) override;
    int GetFps() override { return 60; }
    std::unique_ptr<BackendTexture> CreateTexture(int width, int height) override;
    std::unique_ptr<BackendFont> CreateFont(const std::string& face, int height, bool italic, bool bold) override;
    bool BeginScene() override;
    void EndScene() override {}
    void Present() override { record_->presents += 1; }
    void Submit(const KitDrawRecord& record) override;
    void CopyFromBackBuffer(BackendTexture* texture, int x, int y, const KitRect& src) override;
    void ReadFrame(KitImage& image) override;
    SceneBackend* Scene() override { return &scene_; }

    // BeginScene fails while this is set (tests of the callers' fallback).
    void SetBeginSceneFails(bool fails) { beginSceneFails_ = fails; }

private:
    std::shared_ptr<HeadlessRecord> record_;
    std::string lockFolder_;
    Script script_;
    int frameLimit_ = -1;
    bool recording_ = true;
    bool beginSceneFails_ = false;
    HeadlessFrameInput input_;
    HeadlessScene scene_{*record_, recording_};
};

// The headless back end the kit runs on now, or none.
HeadlessVideo* GetHeadlessVideo();
