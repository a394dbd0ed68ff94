// The headless audio back end.
#include "kit/headless/headless_audio.h"

#include <cstdio>
#include <cstring>

#include "kit/boot.h"

namespace {

// Models an audio device as a log of events plus a little live state. HeadlessAudio hands out
// sound and music objects that keep a reference to it and report through Note, so it must outlive
// them. Those objects update liveSounds and the track map directly, outside Note, which keeps both
// current while recording is off.
class HeadlessSound : public BackendSound {
public:
    HeadlessSound(HeadlessAudio& audio, uint32_t id) : audio_(audio), id_(id) { audio_.Record().liveSounds += 1; }
    ~HeadlessSound() override
    {
        audio_.Record().liveSounds -= 1;
        audio_.Note(HeadlessAudioOp::SoundRelease, id_);
    }
    void Play() override { audio_.Note(HeadlessAudioOp::SoundStart, id_); }
    void Stop() override { audio_.Note(HeadlessAudioOp::SoundStop, id_); }

private:
    HeadlessAudio& audio_;
    uint32_t id_;
};

// One music stream: playing one track stops the others.
class HeadlessMusic : public BackendMusic {
public:
    HeadlessMusic(HeadlessAudio& audio, uint32_t id, const std::string& name) : audio_(audio), id_(id)
    {
        // Indexing creates the entry, which starts at volume 200 and not playing.
        audio_.Record().tracks[id_].name = name;
    }
    ~HeadlessMusic() override
    {
        // Noted before the erase because the name is read from the entry; calling Track()
        // afterwards would insert a new, nameless one.
        audio_.Note(HeadlessAudioOp::MusicRelease, id_, Track().name);
        audio_.Record().tracks.erase(id_);
    }
    void Play() override
    {
        // Clearing every flag first, this track's included, keeps at most one track playing, which
        // PlayingTrack relies on. The tracks silenced this way get no event of their own.
        for (auto& [id, track] : audio_.Record().tracks) track.playing = false;
        Track().playing = true;
        audio_.Note(HeadlessAudioOp::MusicPlay, id_, Track().name);
    }
    void SetVolume(float volume) override
    {
        Track().volume = volume;
        audio_.Note(HeadlessAudioOp::MusicVolume, id_, Track().name, volume);
    }

private:
    HeadlessTrack& Track() { return audio_.Record().tracks[id_]; }

    HeadlessAudio& audio_;
    uint32_t id_;
};

// The file exists, can be read and begins with an Ogg page.
bool LooksLikeOgg(const std::string& hostPath)
{
    FILE* file = fopen(hostPath.c_str(), "rb");
    if (!file) return false;
    char magic[4] = {};
    // A file shorter than four bytes fails on the read count, before the comparison.
    bool ok = fread(magic, 1, 4, file) == 4 && memcmp(magic, "OggS", 4) == 0;
    fclose(file);
    return ok;
}

}  // namespace

std::vector<HeadlessAudioEvent> HeadlessAudioRecord::Of(HeadlessAudioOp op, int frame) const
{
    std::vector<HeadlessAudioEvent> out;
    for (const HeadlessAudioEvent& event : events) {
        if (event.op == op && (frame < 0 || event.frame == frame)) out.push_back(event);
    }
    return out;
}

const HeadlessTrack* HeadlessAudioRecord::PlayingTrack() const
{
    for (const auto& [id, track] : tracks) {
        // The pointer leads into the map, so it holds only until that track is erased.
        if (track.playing) return &track;
    }
    return nullptr;
}

HeadlessAudio::HeadlessAudio(std::shared_ptr<HeadlessAudioRecord> record, HeadlessAudioOptions options)
    : record_(std::move(record)), options_(options)
{
}

HeadlessAudioEvent& HeadlessAudio::Note(HeadlessAudioOp op, uint32_t object, const std::string& name, float volume)
{
    HeadlessAudioEvent event;
    event.frame = KitFrameNumber();
    event.op = op;
    event.object = object;
    event.name = name;
    event.volume = volume;
    // The caller still gets an event to fill in, but the next Note overwrites it.
    if (!recording_) {
        scratch_ = std::move(event);
        return scratch_;
    }
    record_->events.push_back(std::move(event));
    // A later append may move the vector's storage, so callers must finish with this reference
    // before the next Note.
    return record_->events.back();
}

bool HeadlessAudio::Open()
{
    if (options_.deviceFails) return false;
    record_->deviceOpen = true;
    Note(HeadlessAudioOp::DeviceOpen);
    return true;
}

void HeadlessAudio::Close()
{
    record_->deviceOpen = false;
    Note(HeadlessAudioOp::DeviceClose);
}

std::unique_ptr<BackendSound> HeadlessAudio::CreateSound(uint32_t id, const KitPcmFormat& format, const uint8_t*,
                                                         size_t size)
{
    // With maxSounds 2 and two buffers alive, a third request returns null and logs nothing;
    // destroying one makes room again.
    if (options_.maxSounds >= 0 && record_->liveSounds >= options_.maxSounds) return nullptr;
    HeadlessAudioEvent& event = Note(HeadlessAudioOp::SoundCreate, id);
    event.format = format;
    event.size = size;
    return std::make_unique<HeadlessSound>(*this, id);
}

std::unique_ptr<BackendMusic> HeadlessAudio::OpenMusic(uint32_t id, const std::string& name,
                                                       const std::string& hostPath)
{
    // Checked first, so a refused file leaves neither an event nor a track entry.
    if (!LooksLikeOgg(hostPath)) return nullptr;
    Note(HeadlessAudioOp::MusicOpen, id, name);
    return std::make_unique<HeadlessMusic>(*this, id, name);
}
