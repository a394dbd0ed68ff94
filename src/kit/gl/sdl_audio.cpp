// SDL2_mixer audio back end.
#include "kit/gl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/log.h"

namespace {

// The device format asked for; the mixer may change rate and channels.
constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK = 1024;  // sample frames per mix, about 23 ms
// Mixer channels are added in steps of this many.
constexpr int CHANNEL_STEP = 32;

// The kit's 0..200 loudness on the mixer's 0..MIX_MAX_VOLUME.
int MixerVolume(float volume)
{
    // 200 gives the mixer's maximum of 128, 100 gives 64 and 75 gives 48. Nothing is clamped here.
    return static_cast<int>(std::lround(static_cast<double>(volume) * MIX_MAX_VOLUME / 200.0));
}

class SdlAudio;

// One sound buffer bound to one mixer channel for its whole life. It refers back to the SdlAudio
// that made it, which therefore has to outlive it.
class SdlSound : public BackendSound {
public:
    // Moving the vector keeps its storage in place, so the chunk's pointer to the samples stays
    // valid.
    SdlSound(SdlAudio& audio, int channel, std::vector<uint8_t> pcm, Mix_Chunk* chunk)
        : audio_(audio), channel_(channel), pcm_(std::move(pcm)), chunk_(chunk)
    {
    }
    ~SdlSound() override;
    void Play() override
    {
        // Zero extra loops means the sample is heard once. Playing again while it still sounds
        // restarts it, as the channel can hold only one chunk.
        if (Mix_PlayChannel(channel_, chunk_, 0) < 0) KitLog("sound: %s", Mix_GetError());
    }
    void Stop() override { Mix_HaltChannel(channel_); }

private:
    SdlAudio& audio_;
    int channel_;
    std::vector<uint8_t> pcm_;  // the chunk's samples (the chunk does not own them)
    Mix_Chunk* chunk_;
};

// The mixer has a single music stream, so tracks take turns; audio_.playing_ tells which one owns
// it.
class SdlMusic : public BackendMusic {
public:
    SdlMusic(SdlAudio& audio, Mix_Music* music) : audio_(audio), music_(music) {}
    ~SdlMusic() override;
    void Play() override;
    void SetVolume(float volume) override;

private:
    SdlAudio& audio_;
    Mix_Music* music_;
    float volume_ = 200;
};

// Owns the mixer device, hands out its channels and makes sounds and tracks. Sounds are converted
// once, at creation, to the format found in Open, so that format must not change while they exist.
class SdlAudio : public AudioBackend {
public:
    bool Open() override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            KitLog("audio: %s", SDL_GetError());
            return false;
        }
        // A missing decoder is only logged, so sound effects still work without music.
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) KitLog("audio: no Ogg Vorbis decoder: %s", Mix_GetError());
        if (Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_CHUNK) != 0) {
            KitLog("audio: %s", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // CreateSound converts to these actual values, not to the constants asked for.
        Mix_QuerySpec(&rate_, &format_, &channels_);
        // Every channel belongs to one buffer; none is left for the mixer's
        // own choice.
        Mix_AllocateChannels(0);
        channelUsed_.clear();
        playing_ = nullptr;
        return true;
    }

    void Close() override
    {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        channelUsed_.clear();
        playing_ = nullptr;
    }

    std::unique_ptr<BackendSound> CreateSound(uint32_t, const KitPcmFormat& format, const uint8_t* sample,
                                              size_t size) override
    {
        // Depths other than 8 and 16 are read as signed 32-bit little-endian.
        SDL_AudioFormat source = format.bits == 8 ? AUDIO_U8 : format.bits == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels), format.rate, format_,
                              static_cast<Uint8>(channels_), rate_) < 0) {
            KitLog("sound: %s", SDL_GetError());
            return nullptr;
        }
        // The conversion works in place in a buffer len_mult times the size.
        if (size > static_cast<size_t>(INT_MAX) / static_cast<size_t>(cvt.len_mult)) {
            KitLog("sound: sample too long");
            return nullptr;
        }
        // With len_mult 4, 1,000 bytes of input get a buffer of 4,000, the input at its front.
        // Afterwards the buffer is cut to the length really produced.
        std::vector<uint8_t> pcm(size * static_cast<size_t>(cvt.len_mult));
        memcpy(pcm.data(), sample, size);
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(size);
        if (cvt.needed) {
            if (SDL_ConvertAudio(&cvt) != 0) {
                KitLog("sound: %s", SDL_GetError());
                return nullptr;
            }
            pcm.resize(static_cast<size_t>(cvt.len_cvt));
        } else {
            pcm.resize(size);
        }
        if (pcm.empty()) return nullptr;
        // The chunk points into pcm without copying it, so from here on the vector must not be
        // resized.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm.data(), static_cast<Uint32>(pcm.size()));
        if (!chunk) {
            KitLog("sound: %s", Mix_GetError());
            return nullptr;
        }
        int channel = AcquireChannel();
        if (channel < 0) {
            // Frees only the chunk record; the samples go with the vector.
            Mix_FreeChunk(chunk);
            return nullptr;
        }
        return std::make_unique<SdlSound>(*this, channel, std::move(pcm), chunk);
    }

    std::unique_ptr<BackendMusic> OpenMusic(uint32_t, const std::string& name, const std::string& hostPath) override
    {
        Mix_Music* music = Mix_LoadMUS(hostPath.c_str());
        if (!music) {
            KitLog("music %s: %s", name.c_str(), Mix_GetError());
            return nullptr;
        }
        return std::make_unique<SdlMusic>(*this, music);
    }

    // A free mixer channel, adding channels when all are taken; -1 when the
    // mixer refuses more.
    int AcquireChannel()
    {
        for (size_t i = 0; i < channelUsed_.size(); ++i) {
            if (!channelUsed_[i]) {
                channelUsed_[i] = true;
                return static_cast<int>(i);
            }
        }
        // The first sound raises the count from 0 to 32 and gets channel 0; with those all taken,
        // the next raises it to 64 and gets channel 32.
        int want = static_cast<int>(channelUsed_.size()) + CHANNEL_STEP;
        if (Mix_AllocateChannels(want) != want) {
            KitLog("sound: cannot allocate %d mixer channels", want);
            return -1;
        }
        // Read before the resize: the old size is the index of the first new channel.
        int channel = static_cast<int>(channelUsed_.size());
        channelUsed_.resize(static_cast<size_t>(want), false);
        channelUsed_[static_cast<size_t>(channel)] = true;
        return channel;
    }

    void ReleaseChannel(int channel)
    {
        // Halted before it is marked free, so the next owner does not take over a channel that is
        // still sounding.
        Mix_HaltChannel(channel);
        // Covers a number the list no longer holds, as after Close has emptied it.
        if (channel >= 0 && static_cast<size_t>(channel) < channelUsed_.size()) {
            channelUsed_[static_cast<size_t>(channel)] = false;
        }
    }

    SdlMusic* playing_ = nullptr;  // the track the music stream plays, or none

private:
    int rate_ = DEVICE_RATE;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = DEVICE_CHANNELS;
    std::vector<bool> channelUsed_;
};

SdlSound::~SdlSound()
{
    // The channel must stop first, because the mixer reads the samples while it plays; pcm_ itself
    // is released after this body.
    audio_.ReleaseChannel(channel_);
    Mix_FreeChunk(chunk_);
}

SdlMusic::~SdlMusic()
{
    // Halting without this test would silence another track.
    if (audio_.playing_ == this) {
        Mix_HaltMusic();
        audio_.playing_ = nullptr;
    }
    Mix_FreeMusic(music_);
}

void SdlMusic::Play()
{
    Mix_HaltMusic();
    // Set before the start, so the track does not begin at its predecessor's volume.
    Mix_VolumeMusic(MixerVolume(volume_));
    // -1: repeat from the beginning whenever the track ends.
    if (Mix_PlayMusic(music_, -1) != 0) {
        KitLog("music: %s", Mix_GetError());
        // The previous track was halted above, so after a failure nothing is playing.
        audio_.playing_ = nullptr;
        return;
    }
    audio_.playing_ = this;
}

void SdlMusic::SetVolume(float volume)
{
    // Kept for the next Play. The mixer's music volume applies to whatever is playing, so it is
    // touched only when that is this track.
    volume_ = volume;
    if (audio_.playing_ == this) Mix_VolumeMusic(MixerVolume(volume));
}

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend()
{
    return std::make_unique<SdlAudio>();
}
