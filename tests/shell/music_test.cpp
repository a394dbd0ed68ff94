/*
 * Drives the background music frame by frame and compares what the audio device was asked to do
 * with a table of expectations. A request only notes the wanted track; BgmStep, called once per
 * frame, does the opening, fading and releasing. A change fades the current track from 200 down by
 * 4 a frame, and whatever is requested when the volume reaches 0 starts in that same frame. The
 * remaining tests cover a shutdown with music playing and a device that cannot be opened, which
 * ends the game before its first frame.
 */
#include "shell/music.h"

#include <gtest/gtest.h>

#include <map>

#include "shell/config.h"
#include "shell/main.h"
#include "shell/sound.h"
#include "support/audio_fixtures.h"
#include "support/headless_game.h"

namespace {

using Op = HeadlessAudioOp;

// The music events of one frame as text: "open:<file>", "play", "v<volume>",
// "release:<file>", separated by spaces.
std::string FrameText(const HeadlessAudioRecord& record, int frame)
{
    std::string text;
    for (const HeadlessAudioEvent& event : record.events) {
        if (event.frame != frame) continue;
        std::string word;
        switch (event.op) {
            case Op::MusicOpen: word = "open:" + event.name; break;
            case Op::MusicPlay: word = "play"; break;
            // The volume is cut to a whole number to keep the text short; the values the fader
            // uses here are whole anyway.
            case Op::MusicVolume: word = "v" + std::to_string(static_cast<int>(event.volume)); break;
            case Op::MusicRelease: word = "release:" + event.name; break;
            // This continues the loop over the events, not just the switch, so events of other
            // kinds add neither a word nor a space.
            default: continue;
        }
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// What must hold after one frame's step: the device events as FrameText writes them, then the
// current track and volume in MusicState.
struct Expect {
    std::string events;
    int32_t current;
    float volume;
};

// What the frames of a fade from full volume show: 196, 192, ... 4 over 49
// frames from `from` on, set on the instance when there is one.
void Fade(std::map<int, Expect>& expects, int from, int32_t current, bool instance)
{
    // The last of the 49 is 196 - 4 * 48 = 4. The 50th frame, from + 49, is left to the caller
    // because it differs: silence with the track kept, or the start of the next one.
    for (int i = 0; i < 49; ++i) {
        float volume = 196.0f - 4.0f * i;
        expects[from + i] = {instance ? "v" + std::to_string(static_cast<int>(volume)) : "", current, volume};
    }
}

TEST(Music, RequestsAndTheFaderOverFrames)
{
    const std::string t1 = "bgm\\bgm01.ogg";
    const std::string t5 = "bgm\\bgm22.ogg";
    struct Case {
        const char* label;
        std::map<int, int32_t> requests;  // frame -> track, asked before that frame's step
        int frames;
        std::map<int, Expect> expects;  // every other frame: no event, state as before
        bool soundOff = false;
    };
    std::vector<Case> cases;
    {
        // Three requests for track 1 may open it just once, with no restart and no dip in volume.
        Case c{"asking for the playing track changes nothing", {{0, 1}, {10, 1}, {30, 1}}, 40, {}};
        c.expects[0] = {"open:" + t1 + " play v200", 1, 200};
        c.expects[39] = {"", 1, 200};
        cases.push_back(c);
    }
    {
        // The request at frame 25 does not cancel the fade begun at frame 5. Track 1 fades right
        // out by frame 54 and is then opened again, and track 3 is never heard.
        Case c{"3, then 1 twenty frames later: 50 frames, then 1 from its start", {{0, 1}, {5, 3}, {25, 1}}, 60, {}};
        c.expects[0] = {"open:" + t1 + " play v200", 1, 200};
        Fade(c.expects, 5, 1, true);
        c.expects[54] = {"release:" + t1 + " open:" + t1 + " play v200", 1, 200};
        c.expects[59] = {"", 1, 200};
        cases.push_back(c);
    }
    {
        // Request 0 means silence. At frame 54 the volume is 0 but the track stays open; it is
        // released only at frame 60, when 5 takes over with no fade because nothing is audible.
        Case c{"0 fades out and keeps the instance; 5 then starts at once", {{0, 1}, {5, 0}, {60, 5}}, 65, {}};
        c.expects[0] = {"open:" + t1 + " play v200", 1, 200};
        Fade(c.expects, 5, 1, true);
        c.expects[54] = {"v0", 0, 0};
        c.expects[59] = {"", 0, 0};
        c.expects[60] = {"release:" + t1 + " open:" + t5 + " play v200", 5, 200};
        cases.push_back(c);
    }
    {
        // Asking for 5 halfway neither restarts nor lengthens the fade: 49 steps from frame 5 and
        // the switch at frame 54, as before.
        Case c{"a change of request during a fade changes what starts", {{0, 1}, {5, 0}, {30, 5}}, 60, {}};
        c.expects[0] = {"open:" + t1 + " play v200", 1, 200};
        Fade(c.expects, 5, 1, true);
        c.expects[54] = {"release:" + t1 + " open:" + t5 + " play v200", 5, 200};
        cases.push_back(c);
    }
    {
        // bgm32.ogg (track 7) is missing.
        Case c{"a track that fails to open stays current and silent", {{0, 7}, {3, 7}, {10, 1}}, 65, {}};
        c.expects[0] = {"", 7, 200};
        c.expects[9] = {"", 7, 200};
        Fade(c.expects, 10, 7, false);
        c.expects[59] = {"open:" + t1 + " play v200", 1, 200};
        cases.push_back(c);
    }
    {
        // BGM_TRACK_COUNT is the first number past the end and -1 the one before the start; both
        // must leave the playing track alone.
        Case c{"a track number outside the table is ignored", {{0, 1}, {5, BGM_TRACK_COUNT}, {10, -1}}, 20, {}};
        c.expects[0] = {"open:" + t1 + " play v200", 1, 200};
        c.expects[19] = {"", 1, 200};
        cases.push_back(c);
    }
    {
        // The frames in between expect no events either, so even the first request must open
        // nothing.
        Case c{"sound off: requests are kept, no track starts", {{0, 1}}, 10, {}, true};
        c.expects[9] = {"", 0, 0};
        cases.push_back(c);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessKit kit;
        ConfigRecord = DefaultConfigRecord();
        ConfigRecord.soundOff = c.soundOff ? 1 : 0;
        std::vector<uint8_t> ogg = ToneOgg(1, 22050, 0.05);
        // Track 0 has no file to write, as it stands for silence. Leaving out 7 makes opening it
        // fail.
        for (int track = 1; track < BGM_TRACK_COUNT; ++track) {
            if (track != 7) kit.Folder().Write(BgmTrackNames[track], ogg);
        }
        InitBgm();
        ASSERT_EQ(MusicState.available, 1);
        ASSERT_EQ(MusicState.volume, 0);
        // The last expected state carries over to frames without an entry, while the expected
        // events fall back to none. An unplanned event in a quiet frame therefore fails the test.
        int32_t current = 0;
        float volume = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            // The order matters: the pump begins the frame under whose number events are recorded,
            // then the request is made, so that this frame's step already sees it.
            ASSERT_NE(FramePump(), 0);
            auto request = c.requests.find(frame);
            if (request != c.requests.end()) RequestBgm(request->second);
            BgmStep();
            auto expect = c.expects.find(frame);
            std::string events = expect != c.expects.end() ? expect->second.events : "";
            if (expect != c.expects.end()) {
                current = expect->second.current;
                volume = expect->second.volume;
            }
            EXPECT_EQ(FrameText(kit.Audio(), frame), events) << "frame " << frame;
            EXPECT_EQ(MusicState.current, current) << "frame " << frame;
            EXPECT_EQ(MusicState.volume, volume) << "frame " << frame;
        }
        if (c.soundOff) {
            EXPECT_EQ(MusicState.requested, 1);
            EXPECT_TRUE(kit.Audio().Of(Op::MusicOpen).empty());
        }
        // Never more than one track open.
        EXPECT_LE(kit.Audio().tracks.size(), 1u);
    }
}

TEST(Music, ShutdownStopsThePlayerAndLaterCallsDoNothing)
{
    HeadlessKit kit;
    ConfigRecord = DefaultConfigRecord();
    kit.Folder().Write("bgm\\bgm01.ogg", ToneOgg(1, 22050, 0.05));
    InitBgm();
    RequestBgm(1);
    BgmStep();
    // Makes sure a track is really playing, otherwise the checks after the shutdown would prove
    // nothing.
    ASSERT_NE(kit.Audio().PlayingTrack(), nullptr);
    ShutdownBgm();
    EXPECT_EQ(MusicState.available, 0);
    EXPECT_TRUE(kit.Audio().tracks.empty());
    EXPECT_FALSE(kit.Audio().deviceOpen);
    // The number of events is taken after the shutdown's own release, so any difference later
    // comes from the three calls that follow.
    size_t events = kit.Audio().events.size();
    RequestBgm(2);
    BgmStep();
    ShutdownBgm();
    EXPECT_EQ(kit.Audio().events.size(), events);
    // The request for track 2 is dropped rather than kept for later, because the player is no
    // longer available.
    EXPECT_EQ(MusicState.requested, 1);
}

TEST(Music, PlayerStartFailureSaysSoAndQuits)
{
    HeadlessGame game;
    // Has to be set before Run, since the device is opened during start-up.
    game.AudioOptions().deviceFails = true;
    game.Run(100);
    // The failure ends the game before frame 0, after exactly one error box, and the depth surface
    // must not be left behind.
    EXPECT_EQ(game.Record().framesRun, 0);
    ASSERT_EQ(game.Record().messageBoxes.size(), 1u);
    EXPECT_EQ(game.Record().messageBoxes[0].first, "ドライバーの初期化に失敗");
    EXPECT_EQ(game.Record().messageBoxes[0].second, "ERROR");
    EXPECT_EQ(game.Record().messageBoxKinds, std::vector<KitMessageBoxKind>{KIT_MESSAGE_BOX_ERROR});
    EXPECT_EQ(MusicState.available, 0);
    EXPECT_FALSE(DepthSurface);
}

}  // namespace
