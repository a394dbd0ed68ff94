// The headless audio back end: plays and decodes nothing. It records every
// device change, sound buffer start and stop and music track change, each
// stamped with KitFrameNumber(), into a record that outlives the back end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/audio_backend.h"

enum class HeadlessAudioOp {
    DeviceOpen,
    DeviceClose,
    SoundCreate,   // object, format, size
    SoundStart,    // object
    SoundStop,     // object
    SoundRelease,  // object
    MusicOpen,     // object, name
    MusicPlay,     // object, name
    MusicVolume,   // object, name, volume
    MusicRelease,  // object, name
};

struct HeadlessAudioEvent {
    int frame = 0;  // KitFrameNumber() when it happened
    HeadlessAudioOp op = HeadlessAudioOp::DeviceOpen;
    uint32_t object = 0;  // the kit handle's id
    std::string name;     // music: the game path of the track
    float volume = 0;     // MusicVolume
    KitPcmFormat format;  // SoundCreate
    size_t size = 0;      // SoundCreate: sample bytes
};

// One open track as the back end sees it.
struct HeadlessTrack {
    std::string name;
    float volume = 200;
    bool playing = false;
};

struct HeadlessAudioRecord {
    std::vector<HeadlessAudioEvent> events;
    bool deviceOpen = false;
    int liveSounds = 0;                        // buffers made and not yet destroyed
    std::map<uint32_t, HeadlessTrack> tracks;  // open tracks by kit id

    // The events of one kind, in order; of one frame only when frame >= 0.
    std::vector<HeadlessAudioEvent> Of(HeadlessAudioOp op, int frame = -1) const;
    // The track that plays now, or none.
    const HeadlessTrack* PlayingTrack() const;
};

// How the headless device behaves (tests of the callers' failure paths).
struct HeadlessAudioOptions {
    bool deviceFails = false;  // Open fails: there is no audio device
    int maxSounds = -1;        // creating a buffer fails while this many live (negative: no limit)
};

class HeadlessAudio : public AudioBackend {
public:
    explicit HeadlessAudio(std::shared_ptr<HeadlessAudioRecord> record = std::make_shared<HeadlessAudioRecord>(),
                           HeadlessAudioOptions options = {});

    HeadlessAudioRecord& Record() { return *record_; }
    HeadlessAudioOptions& Options() { return options_; }
    // Keep no events (benchmarks); the state fields stay up to date.
    void SetRecording(bool on) { recording_ = on; }

    bool Open() override;
    void Close() override;
    std::unique_ptr<BackendSound> CreateSound(uint32_t id, const KitPcmFormat& format, const uint8_t* sample,
                                              size_t size) override;
    std::unique_ptr<BackendMusic> OpenMusic(uint32_t id, const std::string& name, const std::string& hostPath) override;

    // Appends an event stamped with the current frame (when recording) and
    // hands it back for further fields.
    HeadlessAudioEvent& Note(HeadlessAudioOp op, uint32_t object = 0, const std::string& name = {}, float volume = 0);

private:
    std::shared_ptr<HeadlessAudioRecord> record_;
    HeadlessAudioOptions options_;
    bool recording_ = true;
    HeadlessAudioEvent scratch_;  // the event handed back while not recording
};
