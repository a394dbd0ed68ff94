/*
 * Checks the kit's sound and music calls through a headless back end that records device
 * operations as events, so the tests see what reached the device as well as what the calls
 * returned. A test typically opens the sound device or starts the music player, makes sounds or
 * tracks from format blocks and files, then reads the record: events, live sounds, tracks and the
 * open flag. Opening comes first, because without a user of the device nothing can be made.
 */
#include "kit/audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/audio_backend.h"
#include "kit/boot.h"
#include "kit/entry.h"
#include "support/audio_fixtures.h"
#include "support/headless_game.h"

namespace {

using Op = HeadlessAudioOp;

// Reduces the record to its operation kinds, so that one comparison covers the order of events and
// the absence of extra ones, leaving out ids, sizes and frames.
std::vector<Op> Ops(const HeadlessAudioRecord& record)
{
    std::vector<Op> ops;
    for (const HeadlessAudioEvent& event : record.events) ops.push_back(event.op);
    return ops;
}

// Appends the extra size low byte first, turning a 16-byte record into an 18-byte block. Only the
// count is added, not the bytes it announces.
std::vector<uint8_t> WithExtraSize(std::vector<uint8_t> record, uint16_t size)
{
    record.push_back(static_cast<uint8_t>(size & 0xFF));
    record.push_back(static_cast<uint8_t>(size >> 8));
    return record;
}

TEST(KitAudio, WaveFormatsTheMixerCanConvertAreTaken)
{
    struct Case {
        const char* label;
        std::vector<uint8_t> block;
        bool taken;
        // Compared only when taken is true, so refused rows leave it empty.
        KitPcmFormat pcm;
    };
    std::vector<uint8_t> blockAlignWrong = PcmFormatBlock(2, 22050, 16);
    // Byte 12 is the low byte of the block align. Stereo at 16 bits needs 2 * 16 / 8 = 4, so 2
    // contradicts the other fields.
    blockAlignWrong[12] = 2;
    std::vector<uint8_t> extensibleShort = ExtensibleFormatRecord(2, 44100, 16, 16);
    extensibleShort[16] = 20;  // extra size below the 22 the extension needs
    std::vector<uint8_t> shortBlock = PcmFormatRecord(1, 22050, 16);
    // Leaves 15 bytes, one fewer than the 16-byte record that is still taken without an extra
    // size.
    shortBlock.pop_back();
    // Limits are tried from both sides: rates 100 and 200000 are taken, 99 and 200001 refused; 8
    // channels are taken, 9 refused. For 24 valid bits in 32, the expected result carries the
    // container size, 32.
    const Case cases[] = {
        {"8-bit mono", PcmFormatBlock(1, 11025, 8), true, {11025, 1, 8}},
        {"16-bit stereo", PcmFormatBlock(2, 44100, 16), true, {44100, 2, 16}},
        {"32-bit mono", PcmFormatBlock(1, 48000, 32), true, {48000, 1, 32}},
        {"8 channels", PcmFormatBlock(8, 48000, 16), true, {48000, 8, 16}},
        {"rate at the bottom", PcmFormatBlock(1, 100, 16), true, {100, 1, 16}},
        {"rate at the top", PcmFormatBlock(1, 200000, 16), true, {200000, 1, 16}},
        {"16-byte record, no extra size", PcmFormatRecord(1, 22050, 16), true, {22050, 1, 16}},
        {"extensible PCM", ExtensibleFormatRecord(2, 44100, 16, 16), true, {44100, 2, 16}},
        {"extensible 24 valid bits in 32", ExtensibleFormatRecord(2, 48000, 32, 24), true, {48000, 2, 32}},
        {"extensible float", ExtensibleFormatRecord(2, 44100, 32, 32, false), false, {}},
        {"extensible valid bits above the container", ExtensibleFormatRecord(1, 44100, 16, 24), false, {}},
        {"extensible without its extension", WithExtraSize(PcmFormatRecord(2, 44100, 16, 0xFFFE), 0), false, {}},
        {"extensible with a short extra size", extensibleShort, false, {}},
        {"ADPCM", WithExtraSize(PcmFormatRecord(1, 22050, 4, 2), 0), false, {}},
        {"IEEE float", WithExtraSize(PcmFormatRecord(1, 22050, 32, 3), 0), false, {}},
        {"24-bit PCM", PcmFormatBlock(2, 44100, 24), false, {}},
        {"no channels", PcmFormatBlock(0, 44100, 16), false, {}},
        {"9 channels", PcmFormatBlock(9, 44100, 16), false, {}},
        {"rate 0", PcmFormatBlock(1, 0, 16), false, {}},
        {"rate below the range", PcmFormatBlock(1, 99, 16), false, {}},
        {"rate above the range", PcmFormatBlock(1, 200001, 16), false, {}},
        {"block align wrong", blockAlignWrong, false, {}},
        {"block too short", shortBlock, false, {}},
    };
    HeadlessKit kit;
    ASSERT_TRUE(OpenSoundDevice());
    // 1024 bytes are whole frames in every accepted format, the largest being 8 channels of 16
    // bits, 16 bytes a frame. A refusal below therefore comes from the format and not from the
    // sample.
    std::vector<uint8_t> sample(1024, 0x80);
    for (const Case& c : cases) {
        KitPcmFormat pcm;
        EXPECT_EQ(KitParseWaveFormat(c.block.data(), c.block.size(), pcm), c.taken) << c.label;
        if (c.taken) {
            EXPECT_EQ(pcm, c.pcm) << c.label;
        }
        // The same block goes through sound creation, which must agree with the parser on every
        // row.
        KitSound sound = CreateSoundBuffer(c.block.data(), c.block.size(), sample.data(), sample.size());
        EXPECT_EQ(static_cast<bool>(sound), c.taken) << c.label;
        Release(sound);
    }
}

TEST(KitAudio, SampleIsCutToWholeFramesAndAnEmptyOneIsRefused)
{
    HeadlessKit kit;
    ASSERT_TRUE(OpenSoundDevice());
    std::vector<uint8_t> format = PcmFormatBlock(2, 22050, 16);
    // A frame is 2 channels of 2 bytes, so these 43 bytes hold 10 whole frames and 3 spare bytes;
    // the device must get 40.
    std::vector<uint8_t> sample(4 * 10 + 3, 0);
    KitSound sound = CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size());
    ASSERT_TRUE(sound);
    std::vector<HeadlessAudioEvent> made = kit.Audio().Of(Op::SoundCreate);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].size, 40u);
    EXPECT_EQ(made[0].object, sound.id);
    EXPECT_EQ(made[0].format, (KitPcmFormat{22050, 2, 16}));

    // Three bytes are less than one frame, so nothing is left after the cut. A null sample is
    // refused even with a valid size.
    EXPECT_FALSE(CreateSoundBuffer(format.data(), format.size(), sample.data(), 3));
    EXPECT_FALSE(CreateSoundBuffer(format.data(), format.size(), nullptr, 40));
    // Still the one sound made above: the refused calls left nothing behind.
    EXPECT_EQ(kit.Audio().liveSounds, 1);
}

TEST(KitAudio, DeviceStaysOpenWhileEitherUserHoldsIt)
{
    HeadlessKit kit;
    std::vector<uint8_t> format = PcmFormatBlock(1, 22050, 8);
    std::vector<uint8_t> sample(100, 0x80);
    // No user yet: nothing can be made.
    EXPECT_FALSE(CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size()));
    kit.Folder().Write("bgm\\a.ogg", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0});
    // The same file opens further down once the player runs, so this refusal comes from the
    // missing player and not from the content.
    EXPECT_FALSE(OpenMusic("bgm\\a.ogg"));

    ASSERT_TRUE(OpenSoundDevice());
    ASSERT_TRUE(StartMusicPlayer());
    KitSound sound = CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size());
    KitMusic music = OpenMusic("bgm\\a.ogg");
    ASSERT_TRUE(sound);
    ASSERT_TRUE(music);

    // Closing the sound side releases its sounds, but the music player still holds the device and
    // keeps its track.
    CloseSoundDevice();
    EXPECT_TRUE(kit.Audio().deviceOpen);
    EXPECT_EQ(kit.Audio().liveSounds, 0);
    PlaySound(sound);  // released with the device's sound side: a no-op
    EXPECT_TRUE(kit.Audio().Of(Op::SoundStart).empty());
    EXPECT_FALSE(CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size()));
    EXPECT_EQ(kit.Audio().tracks.size(), 1u);

    StopMusicPlayer();
    EXPECT_FALSE(kit.Audio().deviceOpen);
    EXPECT_TRUE(kit.Audio().tracks.empty());
    // One open and one close for two users: the second joins the device already open, and the last
    // to leave closes it. The refused calls and the stale PlaySound add no event.
    EXPECT_EQ(Ops(kit.Audio()), (std::vector<Op>{Op::DeviceOpen, Op::SoundCreate, Op::MusicOpen, Op::SoundRelease,
                                                 Op::MusicRelease, Op::DeviceClose}));
}

TEST(KitAudio, NoDeviceMeansNoSoundAndNoPlayer)
{
    HeadlessAudioOptions options;
    options.deviceFails = true;
    HeadlessKit kit(options);
    EXPECT_FALSE(OpenSoundDevice());
    EXPECT_FALSE(StartMusicPlayer());
    std::vector<uint8_t> format = PcmFormatBlock(1, 22050, 8);
    std::vector<uint8_t> sample(100, 0x80);
    EXPECT_FALSE(CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size()));
    CloseSoundDevice();
    StopMusicPlayer();
    // Neither the failed openings nor the closing calls without an open device leave an event.
    EXPECT_TRUE(kit.Audio().events.empty());
}

TEST(KitAudio, SoundStartsStopsAndIsStampedWithTheFrame)
{
    HeadlessKit kit;
    ASSERT_TRUE(OpenSoundDevice());
    std::vector<uint8_t> format = PcmFormatBlock(1, 22050, 16);
    std::vector<uint8_t> sample(200, 0);
    KitSound sound = CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size());
    // The device is opened and the sound made before the first pump, so they carry frame 0;
    // everything after the third pump carries frame 2.
    for (int i = 0; i < 3; ++i) FramePump();  // frames 0, 1, 2
    PlaySound(sound);
    StopSound(sound);
    Release(sound);
    Release(sound);  // a stale handle is a no-op
    PlaySound(sound);
    PlaySound(KitSound{});
    const std::vector<HeadlessAudioEvent>& events = kit.Audio().events;
    // Open, create, start, stop and release; the second release and the last two plays add
    // nothing.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 0);
    for (size_t i = 2; i < events.size(); ++i) {
        EXPECT_EQ(events[i].frame, 2);
        EXPECT_EQ(events[i].object, sound.id);
    }
    EXPECT_EQ(Ops(kit.Audio()),
              (std::vector<Op>{Op::DeviceOpen, Op::SoundCreate, Op::SoundStart, Op::SoundStop, Op::SoundRelease}));
}

TEST(KitAudio, MusicOpensOggFilesAndOneTrackPlaysAtATime)
{
    HeadlessKit kit;
    ASSERT_TRUE(StartMusicPlayer());
    kit.Folder().Write("bgm\\one.ogg", ToneOgg(1, 22050, 0.05));
    kit.Folder().Write("bgm\\two.ogg", ToneOgg(1, 22050, 0.05));
    kit.Folder().Write("bgm\\text.ogg", std::string("not an ogg file"));
    EXPECT_FALSE(OpenMusic("bgm\\missing.ogg"));
    EXPECT_FALSE(OpenMusic("bgm\\text.ogg"));
    EXPECT_FALSE(OpenMusic(""));

    KitMusic one = OpenMusic("BGM\\ONE.OGG");  // any case finds the file
    KitMusic two = OpenMusic("bgm\\two.ogg");
    ASSERT_TRUE(one);
    ASSERT_TRUE(two);
    PlayMusic(one);
    ASSERT_NE(kit.Audio().PlayingTrack(), nullptr);
    // The track keeps the name as it was passed, not the spelling on disk.
    EXPECT_EQ(kit.Audio().PlayingTrack()->name, "BGM\\ONE.OGG");
    // No stop is asked for in between: starting the second track is enough to make it the playing
    // one.
    PlayMusic(two);
    EXPECT_EQ(kit.Audio().PlayingTrack()->name, "bgm\\two.ogg");

    // Pairs of given and kept volume. The range is 0 to 200, so -5 becomes 0 and 300 becomes 200;
    // NaN, which no comparison would catch as out of range, must become 0.
    const std::pair<float, float> volumes[] = {{100, 100}, {-5, 0}, {300, 200}, {NAN, 0}, {0, 0}, {200, 200}};
    for (auto [given, kept] : volumes) {
        SetMusicVolume(two, given);
        EXPECT_EQ(kit.Audio().PlayingTrack()->volume, kept) << given;
    }
    Release(two);
    // The first track is still open after this release but does not resume.
    EXPECT_EQ(kit.Audio().PlayingTrack(), nullptr);
    EXPECT_EQ(kit.Audio().tracks.size(), 1u);
    SetMusicVolume(two, 50);  // released: nothing
    // One event for each pair, even where the kept volume repeats, as with NaN followed by 0; the
    // call on the released track adds none.
    EXPECT_EQ(kit.Audio().Of(Op::MusicVolume).size(), std::size(volumes));
}

TEST(KitAudio, DetachFreesEverythingAndClosesTheDevice)
{
    // Held here as well as by the back end, so the events can still be read after the kit has been
    // detached.
    auto record = std::make_shared<HeadlessAudioRecord>();
    {
        TempFolder folder;
        KitBackends backends;
        backends.audio = std::make_unique<HeadlessAudio>(record);
        KitAttach(folder.Path(), std::move(backends));
        ASSERT_TRUE(OpenSoundDevice());
        ASSERT_TRUE(StartMusicPlayer());
        std::vector<uint8_t> format = PcmFormatBlock(1, 22050, 8);
        std::vector<uint8_t> sample(100, 0x80);
        // The handles are dropped on purpose, here and for the music below, so that only the
        // detach can free these objects.
        for (int i = 0; i < 3; ++i) CreateSoundBuffer(format.data(), format.size(), sample.data(), sample.size());
        folder.Write("a.ogg", ToneOgg(1, 22050, 0.05));
        PlayMusic(OpenMusic("a.ogg"));
        KitDetach();
    }
    EXPECT_FALSE(record->deviceOpen);
    EXPECT_EQ(record->liveSounds, 0);
    EXPECT_TRUE(record->tracks.empty());
    // The close has to be the last event, after the sounds and the track are released.
    EXPECT_EQ(record->events.back().op, Op::DeviceClose);
}

}  // namespace
