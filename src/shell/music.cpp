// Music requests and the fader.
#include "shell/music.h"

#include <iterator>

#include "shell/config.h"
#include "shell/scene.h"

MusicStateData MusicState;

const char BgmTrackNames[BGM_TRACK_COUNT][256] = {
    /* 0 */ "",  // silence
    /* 1 */ "bgm\\bgm01.ogg",
    /* 2 */ "bgm\\bgm11.ogg",
    /* 3 */ "bgm\\bgm12.ogg",
    /* 4 */ "bgm\\bgm21.ogg",
    /* 5 */ "bgm\\bgm22.ogg",
    /* 6 */ "bgm\\bgm31.ogg",
    /* 7 */ "bgm\\bgm32.ogg",
    /* 8 */ "bgm\\bgm41.ogg",
    /* 9 */ "bgm\\bgm42.ogg",
    /* 10 */ "bgm\\bgm51.ogg",
    /* 11 */ "bgm\\bgm52.ogg",
    /* 12 */ "bgm\\bgm61.ogg",
    /* 13 */ "bgm\\bgm62.ogg",
    /* 14 */ "bgm\\bgm71.ogg",
    /* 15 */ "bgm\\bgm81.ogg",
    /* 16 */ "bgm\\bgm82.ogg",
};
static_assert(std::size(BgmTrackNames) == BGM_TRACK_COUNT);

void InitBgm()
{
    MusicState.available = 0;
    if (!StartMusicPlayer()) {
        ShowMessageBox("ドライバーの初期化に失敗", "ERROR", KIT_MESSAGE_BOX_ERROR);
        QuitSequence();
        return;
    }
    MusicState.instance = KitMusic{};
    MusicState.requested = 0;
    MusicState.current = 0;
    MusicState.volume = 0;
    MusicState.available = 1;
}

void RequestBgm(int32_t track)
{
    if (!MusicState.available) return;
    if (track < 0 || track >= BGM_TRACK_COUNT) return;  // no such track: the request is ignored
    MusicState.requested = track;
}

// A fade once begun runs to its end: asking for the current track again
// during it does not stop it, and at zero that track starts over.
void BgmStep()
{
    MusicStateData& music = MusicState;
    if (!music.available || ConfigRecord.soundOff) return;
    if (music.requested == music.current && (!(music.volume < BGM_FULL_VOLUME) || music.requested == 0)) return;
    music.volume = static_cast<float>(static_cast<double>(music.volume) - BGM_FADE_STEP);
    if (music.volume > 0) {
        SetMusicVolume(music.instance, music.volume);
        return;
    }
    if (music.requested == 0) {
        music.current = 0;
        music.volume = 0;
        // The instance stays alive, silent, until the next track starts.
        SetMusicVolume(music.instance, 0);
        return;
    }
    music.current = music.requested;
    music.volume = BGM_FULL_VOLUME;
    Release(music.instance);
    // A track that cannot be opened stays current, silent.
    music.instance = OpenMusic(BgmTrackNames[music.current]);
    if (music.instance) {
        PlayMusic(music.instance);
        SetMusicVolume(music.instance, BGM_FULL_VOLUME);
    }
}

void ShutdownBgm()
{
    if (!MusicState.available) return;
    StopMusicPlayer();
    MusicState.instance = KitMusic{};
    MusicState.available = 0;
}
