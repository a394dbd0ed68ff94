// The headless back end.
#include "kit/headless/headless.h"

#include <cstdio>

#include "kit/context.h"

namespace {

// Answers the kit's video calls by updating a shared record or doing nothing. Each PumpEvents call
// has the script fill in one frame's input, and ReadKeys and ReadJoystick then answer from that
// same input until the next pump. Submit and CopyFromBackBuffer append to the list of draws unless
// recording is off. Textures and fonts are empty objects, so uploads and text leave no pixels
// behind.
class HeadlessTexture : public BackendTexture {
public:
    void Upload(const KitImage&) override {}
};

class HeadlessFont : public BackendFont {
public:
    void DrawText(int, int, uint32_t, const std::string&, bool, KitImage*) override {}
};

}  // namespace

HeadlessVideo* GetHeadlessVideo()
{
    // The cast gives null both when no back end is set and when one of another kind is running.
    return dynamic_cast<HeadlessVideo*>(Kit().video.get());
}

HeadlessVideo::HeadlessVideo(std::shared_ptr<HeadlessRecord> record, std::string lockFolder)
    : record_(std::move(record)), lockFolder_(std::move(lockFolder))
{
}

bool HeadlessVideo::Open(const KitBootOptions& options)
{
    record_->options = options;
    record_->fullScreen = !options.windowed;
    return true;
}

void HeadlessVideo::Close() {}

bool HeadlessVideo::PumpEvents(std::vector<uint32_t>& keyDowns)
{
    // Tested before the script runs: with a limit of 2, frames 0 and 1 run and the third pump
    // returns false with framesRun still 2.
    if (frameLimit_ >= 0 && record_->framesRun >= frameLimit_) return false;
    input_.keyDowns.clear();
    input_.closeWindow = false;
    if (script_) script_(record_->framesRun, input_);
    // Leaving here drops this pump's key-downs and does not count the frame.
    if (input_.closeWindow) return false;
    keyDowns.insert(keyDowns.end(), input_.keyDowns.begin(), input_.keyDowns.end());
    record_->framesRun += 1;
    return true;
}

void HeadlessVideo::ReadKeys(bool down[256])
{
    for (int i = 0; i < 256; ++i) down[i] = input_.keys[i];
}

bool HeadlessVideo::ReadJoystick(int index, KitJoystickState& state)
{
    if (index != 0 || !input_.joystickPresent) return false;
    state = input_.joystick;
    return true;
}

void HeadlessVideo::ShowMessageBox(const std::string& text, const std::string& caption, KitMessageBoxKind kind)
{
    record_->messageBoxes.emplace_back(text, caption);
    record_->messageBoxKinds.push_back(kind);
    fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

std::unique_ptr<BackendTexture> HeadlessVideo::CreateTexture(int, int)
{
    return std::make_unique<HeadlessTexture>();
}

std::unique_ptr<BackendFont> HeadlessVideo::CreateFont(const std::string&, int, bool, bool)
{
    return std::make_unique<HeadlessFont>();
}

bool HeadlessVideo::BeginScene()
{
    return !beginSceneFails_;
}

void HeadlessVideo::Submit(const KitDrawRecord& record)
{
    if (!recording_) return;
    record_->draws.push_back(record);
    // Refers to the stored copy, so clearing the pointers leaves the caller's record as it was.
    KitDrawRecord& kept = record_->draws.back();
    // The resource pointers are valid only during the call.
    kept.texture = nullptr;
    kept.surface = nullptr;
    kept.font = nullptr;
    kept.targetImage = nullptr;
}

// Nothing to copy from; the call is logged with the draws.
void HeadlessVideo::CopyFromBackBuffer(BackendTexture*, int x, int y, const KitRect& src)
{
    if (!recording_) return;
    KitDrawRecord record;
    record.op = KitDrawOp::CopyFromBackBuffer;
    record.frame = KitFrameNumber();
    record.call = "CopyFromBackBuffer";
    record.src = src;
    record.x = x;
    record.y = y;
    record.states = Kit().states;
    record_->draws.push_back(record);
}

// The headless frame is black.
void HeadlessVideo::ReadFrame(KitImage& image)
{
    // Each side falls back on its own, so 800 by 0 gives 800 by 480.
    image.width = record_->options.screenWidth > 0 ? record_->options.screenWidth : 640;
    image.height = record_->options.screenHeight > 0 ? record_->options.screenHeight : 480;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFF000000u);
}
