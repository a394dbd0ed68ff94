/*
 * Checks the sound effect bank against a headless audio device that records each operation, so
 * results are read from events and counts of live buffers. A test builds a kit, resets the
 * globals, writes wave files to the kit's folder and then calls LoadSoundBank, which fills SEBank
 * with slots and buffers. PlaySE needs an open gate per id, and RearmSoundEffects opens the gates.
 * The last test drives the same bank through a whole headless game, from start to quit.
 */
#include "shell/sound.h"

#include <gtest/gtest.h>

#include "shell/config.h"
#include "shell/main.h"
#include "support/audio_fixtures.h"
#include "support/headless_game.h"

namespace {

using Op = HeadlessAudioOp;

// Every file of the id table, each a short tone.
void WriteBank(TempFolder& folder, const char* except = nullptr)
{
    // One 8-bit mono tone of a hundredth of a second at 11025 Hz serves all ids, since the tests
    // look at buffers and events and not at what is heard.
    std::vector<uint8_t> wave = ToneWave(1, 11025, 8, 0.01);
    for (const SoundEffectDef& def : SoundEffectTable) {
        // The exception is compared with the table's full name, so a caller passes it with the
        // leading backslash, as in "\\se\\piko.wav".
        if (!def.file || (except && std::string(def.file) == except)) continue;
        folder.Write(def.file + 1, wave);  // the names begin with a backslash
    }
}

void ResetGame()
{
    // Both globals outlive a test. Without this, slots and gates of an earlier test, or its
    // soundOff setting, would carry over into the next one.
    SEBank = SEBankData{};
    ConfigRecord = DefaultConfigRecord();
}

// Index of a buffer in its id's slot, or -1.
int BufferIndex(int32_t id, uint32_t object)
{
    // The id must own a slot: SE_NO_SLOT would be used as an index here, so callers test for it
    // first.
    const SoundSlot& slot = SEBank.slots[SEBank.ids[id].slot];
    for (int i = 0; i < slot.bufferCount; ++i) {
        if (slot.buffers[i].id == object) return i;
    }
    return -1;
}

// Slots are handed out in id order, and an id without a file uses none: the next id that has a
// file takes the slot it would have had.
TEST(SoundBank, LoadsEverySoundOfTheTableInLoadOrder)
{
    HeadlessKit kit;
    ResetGame();
    WriteBank(kit.Folder());
    LoadSoundBank();
    ASSERT_TRUE(SEBank.available);
    int32_t nextSlot = 0;
    int buffers = 0;
    for (int id = 0; id < SE_ID_COUNT; ++id) {
        const SoundEffectDef& def = SoundEffectTable[id];
        if (!def.file) {
            EXPECT_EQ(SEBank.ids[id].slot, SE_NO_SLOT) << id;
            // nextSlot stays where it is, so the expected numbering has no gap.
            continue;
        }
        ASSERT_EQ(SEBank.ids[id].slot, nextSlot) << id;
        const SoundSlot& slot = SEBank.slots[nextSlot];
        EXPECT_EQ(slot.inUse, 1);
        EXPECT_EQ(slot.bufferCount, def.buffers) << id;
        EXPECT_EQ(slot.nextBuffer, 0);
        // Buffers fill the slot from the front, and the handles behind bufferCount must be empty.
        for (int i = 0; i < SE_MAX_BUFFERS; ++i) EXPECT_EQ(static_cast<bool>(slot.buffers[i]), i < def.buffers);
        nextSlot += 1;
        buffers += def.buffers;
    }
    // The loop takes its expectations from the table itself, so it would accept a changed table.
    // These fixed totals would not.
    EXPECT_EQ(nextSlot, 27);
    EXPECT_EQ(buffers, 47);
    // The device's own count equals the sum over the slots, so loading keeps no additional buffer
    // outside them.
    EXPECT_EQ(kit.Audio().liveSounds, 47);
    EXPECT_TRUE(kit.Record().messageBoxes.empty());
    for (int i = nextSlot; i < SE_SLOT_COUNT; ++i) EXPECT_EQ(SEBank.slots[i].inUse, 0);
}

// A play needs an open gate and shuts it, and each start moves the slot on to its next buffer,
// wrapping at the end.
TEST(SoundBank, EachIdStartsOncePerFrameOnTheSlotsNextBuffer)
{
    HeadlessKit kit;
    ResetGame();
    WriteBank(kit.Folder());
    LoadSoundBank();
    // Per frame: whether the gate is re-armed, then the ids played (in
    // order), and the buffers that start, as (id, buffer index).
    struct Frame {
        bool rearm;
        std::vector<int32_t> plays;
        std::vector<std::pair<int32_t, int>> starts;
    };
    // SE_BOM35 has three buffers, so its four starts use 0, 1, 2 and 0 again, while SE_DECIDE has
    // one and stays at 0. A repeat within a frame finds the gate shut and adds nothing. A refused
    // play does not move the buffer index either: the third frame is silent and the fourth goes on
    // with buffer 1.
    const Frame frames[] = {
        {false, {SE_BOM35}, {}},  // the gates start shut
        {true, {SE_BOM35, SE_BOM35, SE_DECIDE}, {{SE_BOM35, 0}, {SE_DECIDE, 0}}},
        {false, {SE_BOM35, SE_DECIDE}, {}},  // no re-arm: still shut
        {true, {SE_BOM35, SE_DECIDE, SE_DECIDE}, {{SE_BOM35, 1}, {SE_DECIDE, 0}}},
        {true, {SE_BOM35}, {{SE_BOM35, 2}}},
        {true, {SE_BOM35, SE_CURSOR}, {{SE_BOM35, 0}, {SE_CURSOR, 0}}},  // the 4th start cuts the first copy
        {true, {11, 26, SE_CURSOR}, {{SE_CURSOR, 1}}},                   // ids without a sound
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        FramePump();
        // Clearing after the pump leaves just the events of this frame's plays.
        kit.Audio().events.clear();
        if (frames[f].rearm) RearmSoundEffects();
        for (int32_t id : frames[f].plays) PlaySE(id);
        // Each start stops the buffer first, so a sounding copy restarts.
        std::vector<std::pair<int32_t, int>> starts;
        const std::vector<HeadlessAudioEvent>& events = kit.Audio().events;
        ASSERT_EQ(events.size() % 2, 0u) << f;
        for (size_t i = 0; i < events.size(); i += 2) {
            EXPECT_EQ(events[i].op, Op::SoundStop) << f;
            EXPECT_EQ(events[i + 1].op, Op::SoundStart) << f;
            EXPECT_EQ(events[i].object, events[i + 1].object) << f;
            int32_t id = -1;
            // An event names a buffer object and no id, so the id is found by searching the slots
            // of the ids played this frame. The slot test has to come first, because 11 and 26
            // have no slot to search. If nothing matches, the pair becomes (-1, -1) and the
            // comparison below fails.
            for (int32_t candidate : frames[f].plays) {
                if (SEBank.ids[candidate].slot != SE_NO_SLOT && BufferIndex(candidate, events[i].object) >= 0) {
                    id = candidate;
                }
            }
            starts.emplace_back(id, id >= 0 ? BufferIndex(id, events[i].object) : -1);
        }
        EXPECT_EQ(starts, frames[f].starts) << "frame " << f;
    }
}

TEST(SoundBank, IdsAndSlotsOutsideTheTablesStartNothing)
{
    HeadlessKit kit;
    ResetGame();
    WriteBank(kit.Folder());
    LoadSoundBank();
    FramePump();
    kit.Audio().events.clear();
    // With the gates open, silence can come from the range checks alone.
    RearmSoundEffects();
    for (int32_t id : {-1, SE_ID_COUNT, INT32_MAX, INT32_MIN}) PlaySE(id);
    for (int32_t slot : {-1, SE_SLOT_COUNT, INT32_MAX}) PlaySoundSlot(slot);
    EXPECT_TRUE(kit.Audio().events.empty());
}

TEST(SoundBank, MissingOrBrokenFileSilencesOnlyItsId)
{
    HeadlessKit kit;
    ResetGame();
    // One file is left out here. The two writes below replace good files, so they must follow this
    // call.
    WriteBank(kit.Folder(), "\\se\\piko.wav");
    // A data chunk that claims more bytes than the file holds.
    kit.Folder().Write("se\\decide11.wav", WaveBuilder()
                                               .Chunk("fmt ", PcmFormatRecord(1, 11025, 8))
                                               .Chunk("data", ToneSamples(1, 11025, 8, 0.01), 100000)
                                               .Bytes());
    // A format the mixer cannot take.
    kit.Folder().Write(
        "se\\cancel4.wav",
        WaveBuilder().Chunk("fmt ", PcmFormatRecord(1, 11025, 24)).Chunk("data", std::vector<uint8_t>(300, 0)).Bytes());
    LoadSoundBank();
    // Gates are shut after loading. One re-arm is enough, since the loop plays each id once.
    RearmSoundEffects();
    const int32_t silent[] = {SE_PIKO, SE_DECIDE, SE_CANCEL};
    for (int32_t id = 0; id < SE_ID_COUNT; ++id) {
        bool expectSilent =
            !SoundEffectTable[id].file || std::find(std::begin(silent), std::end(silent), id) != std::end(silent);
        // The record keeps growing, so a start is seen as the difference in the count around the
        // play.
        size_t before = kit.Audio().Of(Op::SoundStart).size();
        PlaySE(id);
        EXPECT_EQ(kit.Audio().Of(Op::SoundStart).size() - before, expectSilent ? 0u : 1u) << id;
        EXPECT_EQ(SEBank.ids[id].slot == SE_NO_SLOT, expectSilent) << id;
    }
    EXPECT_TRUE(kit.Record().messageBoxes.empty());
}

// A negative count stands for its magnitude, so -2 makes two buffers. More than ten is refused
// with a message, zero without one. INT32_MIN has no positive counterpart in 32 bits and must
// still end up as too many.
TEST(SoundBank, BufferCountsOfLoadSE)
{
    struct Case {
        int32_t count;
        int buffers;  // 0: no slot
        bool message;
    };
    const Case cases[] = {
        {1, 1, false}, {3, 3, false},  {10, 10, false}, {-2, 2, false},       {-10, 10, false},
        {11, 0, true}, {-11, 0, true}, {0, 0, false},   {INT32_MIN, 0, true},
    };
    for (const Case& c : cases) {
        // A new kit per case starts the live buffers and message boxes from zero.
        HeadlessKit kit;
        ResetGame();
        kit.Folder().Write("se\\one.wav", ToneWave(1, 11025, 8, 0.01));
        LoadSoundBank();  // no file of the table: an empty bank
        int32_t slot = LoadSE("\\se\\one.wav", c.count);
        if (c.buffers == 0) {
            EXPECT_EQ(slot, SE_NO_SLOT) << c.count;
        } else {
            ASSERT_EQ(slot, 0) << c.count;
            EXPECT_EQ(SEBank.slots[0].bufferCount, c.buffers) << c.count;
        }
        // A refused load leaves no buffer behind, and an accepted one makes exactly the number
        // asked for.
        EXPECT_EQ(kit.Audio().liveSounds, c.buffers) << c.count;
        if (c.message) {
            ASSERT_EQ(kit.Record().messageBoxes.size(), 1u) << c.count;
            EXPECT_EQ(kit.Record().messageBoxes[0].first, "ミックス数が多すぎます");
            EXPECT_EQ(kit.Record().messageBoxes[0].second, "SoundError");
            EXPECT_EQ(kit.Record().messageBoxKinds, std::vector<KitMessageBoxKind>{KIT_MESSAGE_BOX_PLAIN});
        } else {
            EXPECT_TRUE(kit.Record().messageBoxes.empty()) << c.count;
        }
    }
}

TEST(SoundBank, FailedBufferCreationReleasesTheBuffersMadeAndAFullBankRefuses)
{
    HeadlessKit kit;
    ResetGame();
    kit.Folder().Write("se\\one.wav", ToneWave(1, 11025, 8, 0.01));
    LoadSoundBank();  // no file of the table: an empty bank
    ASSERT_EQ(LoadSE("\\se\\one.wav", 1), 0);
    // Room for two more buffers: the third of three fails.
    kit.AudioDevice().Options().maxSounds = 3;
    EXPECT_EQ(LoadSE("\\se\\one.wav", 3), SE_NO_SLOT);
    // The two buffers made before the failure are gone, and the one from the first load is
    // untouched.
    EXPECT_EQ(kit.Audio().liveSounds, 1);
    EXPECT_EQ(SEBank.slots[1].inUse, 0);
    for (const KitSound& buffer : SEBank.slots[1].buffers) EXPECT_FALSE(buffer);

    // A negative maximum lifts the device's limit, so the slots run out before the buffers do.
    kit.AudioDevice().Options().maxSounds = -1;
    // Counting starts at 1 because the failed load has to leave slot 1 free for the next one.
    for (int32_t expected = 1; expected < SE_SLOT_COUNT; ++expected) {
        ASSERT_EQ(LoadSE("\\se\\one.wav", 1), expected);
    }
    EXPECT_EQ(LoadSE("\\se\\one.wav", 1), SE_NO_SLOT);
    EXPECT_EQ(kit.Audio().liveSounds, SE_SLOT_COUNT);
}

TEST(SoundBank, SoundOffLoadsTheBankButStartsNothing)
{
    HeadlessKit kit;
    ResetGame();
    ConfigRecord.soundOff = 1;
    WriteBank(kit.Folder());
    LoadSoundBank();
    EXPECT_EQ(kit.Audio().liveSounds, 47);
    RearmSoundEffects();
    for (int32_t id = 0; id < SE_ID_COUNT; ++id) PlaySE(id);
    EXPECT_TRUE(kit.Audio().Of(Op::SoundStart).empty());
    // A play that gets through would set mayPlay to 0, so a 1 here shows that PlaySE returned
    // before it reached the gate.
    for (const SoundIdEntry& entry : SEBank.ids) EXPECT_EQ(entry.mayPlay, 1);  // the gate stays open
}

TEST(SoundBank, NoDeviceIsSilentWithoutAMessage)
{
    HeadlessAudioOptions options;
    options.deviceFails = true;
    HeadlessKit kit(options);
    ResetGame();
    WriteBank(kit.Folder());
    LoadSoundBank();
    EXPECT_EQ(SEBank.available, 0);
    for (const SoundIdEntry& entry : SEBank.ids) EXPECT_EQ(entry.slot, SE_NO_SLOT);
    RearmSoundEffects();
    for (int32_t id = 0; id < SE_ID_COUNT; ++id) PlaySE(id);
    // The failed opening leaves no event either, so any entry would come from a load or play that
    // ignored the missing device.
    EXPECT_TRUE(kit.Audio().events.empty());
    EXPECT_TRUE(kit.Record().messageBoxes.empty());
}

TEST(SoundBank, ShutdownReleasesEveryBufferAndTheDevice)
{
    HeadlessKit kit;
    ResetGame();
    WriteBank(kit.Folder());
    LoadSoundBank();
    // A sound loaded outside the id table goes too.
    int32_t extra = LoadSE("\\se\\piko.wav", 2);
    ASSERT_NE(extra, SE_NO_SLOT);
    // The extra slot belongs to no id, so the release has to walk the slots and not the id table.
    ShutdownSound();
    EXPECT_EQ(SEBank.available, 0);
    EXPECT_EQ(kit.Audio().liveSounds, 0);
    EXPECT_FALSE(kit.Audio().deviceOpen);
    for (const SoundSlot& slot : SEBank.slots) EXPECT_EQ(slot.inUse, 0);
    size_t events = kit.Audio().events.size();
    RearmSoundEffects();
    PlaySE(SE_CURSOR);
    ShutdownSound();
    // After a shutdown, plays and a second shutdown must not reach the device, so the event count
    // stands still.
    EXPECT_EQ(kit.Audio().events.size(), events);
}

TEST(SoundBank, GameLoadsTheBankAtStartAndTheQuitSequenceEndsIt)
{
    HeadlessGame game;
    WriteBank(game.Folder());
    // Frames count from 0, so the key pressed for pump 3 arrives after frame 2, and the run ends
    // long before its 100 frames.
    game.KeyDown(3, KIT_VK_ESCAPE);
    game.Run(100);
    const HeadlessAudioRecord& audio = game.Audio();
    ASSERT_FALSE(audio.events.empty());
    EXPECT_EQ(audio.events.front().op, Op::DeviceOpen);
    EXPECT_EQ(audio.Of(Op::SoundCreate, 0).size(), 47u);
    EXPECT_EQ(audio.Of(Op::DeviceOpen).size(), 1u);  // the music player shares the device
    // Escape in the pump after frame 2: every buffer goes, then the device
    // closes.
    EXPECT_EQ(audio.Of(Op::SoundRelease, 2).size(), 47u);
    EXPECT_EQ(audio.events.back().op, Op::DeviceClose);
    EXPECT_EQ(audio.events.back().frame, 2);
    EXPECT_EQ(SEBank.available, 0);
    EXPECT_TRUE(game.Record().messageBoxes.empty());

    // Closing the window skips the quit sequence: the kit frees what is left.
    HeadlessGame closed;
    WriteBank(closed.Folder());
    // Five frames are numbered 0 to 4, which is why the releases are looked up under frame 4.
    closed.Run(5);
    EXPECT_EQ(closed.Audio().Of(Op::SoundRelease, 4).size(), 47u);  // after the last frame, 4
    EXPECT_EQ(closed.Audio().liveSounds, 0);
    EXPECT_FALSE(closed.Audio().deviceOpen);
    EXPECT_EQ(closed.Audio().events.back().op, Op::DeviceClose);
}

}  // namespace
