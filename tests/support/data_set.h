// The generated data set: every file the game loads, made by the tests'
// own builders, so that tests (and anyone without the original files) can
// boot the real game. It holds:
// - the eight image archives, each picture a flat colour with a grid that
//   shows its cells, sized to hold every cell the game draws from it
//   (rounded up to powers of two; 64 x 64 when the game names no cell);
// - the sound effects as short WAV tones and the music as Ogg tones;
// - the three saucer models as small text meshes;
// - stg.dat with a few waves on stage 1;
// - config.dat with full screen off.
// The milestone set shares the pictures, sounds and models and has a stg.dat
// of its own, in which every stage has a timeline, and a system.dat in
// which every weapon may be chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

// One picture of the set.
struct DataSetImage {
    const char* archive;  // "gf\system.dat"
    const char* entry;    // as the game names it; stored in lower case
    int32_t width;
    int32_t height;
    int32_t cellWidth;  // grid pitch of the picture
    int32_t cellHeight;
};

// Every picture, archive by archive.
const std::vector<DataSetImage>& DataSetImages();
// The sound-effect files ("se\cursor8.wav" ...) and music tracks
// ("bgm\bgm01.ogg" ...) of the set.
const std::vector<std::string>& DataSetSoundFiles();
const std::vector<std::string>& DataSetMusicFiles();

// The pixels of a picture (0xAARRGGBB, rows top down).
std::vector<uint32_t> DataSetPixels(const DataSetImage& image);

// An LZSS stream for the reader's decoder that looks for repeats only at a
// few given distances (bytes back): fast on pictures of flat colour, whose
// repeats sit one pixel, one grid cell or one row back.
std::vector<uint8_t> LzssEncodeRepeats(const std::vector<uint8_t>& data, const std::vector<int>& distances);

// Writes the whole set into a host folder (created when missing).
void WriteDataSet(const std::string& hostFolder);

// The milestone set's stg.dat: on every stage waves that carry between them
// every base pattern id with a handler (and the stage events of each stage
// in their own stage, the ones still without a handler included), an end
// record, and the templates the game spawns (17, 22, 23, the terrain
// pieces). Each timeline is short: its last wave comes a few hundred frames
// in.
std::vector<uint8_t> MilestoneStageData();
// The base pattern ids each stage's timeline carries, stage by stage, the
// stage events among them.
const std::vector<std::vector<int32_t>>& MilestoneStagePatterns();
// The milestone set's system.dat: the defaults with every weapon and option
// available, weapon A the beam rifle and weapon B the bazooka.
std::vector<uint8_t> MilestoneSystemFile();
// Writes the milestone stg.dat over the one in the folder, and its
// system.dat when the folder has none (one there is the player's).
void WriteMilestoneFiles(const std::string& hostFolder);

// The set, built once per build of the test program into a folder beside
// it and shared by all its processes (a process-own copy when that folder
// cannot be made).
const std::string& DataSetFolder();
// Puts the set into a test's program folder: the folders gf, se and bgm and
// stg.dat as links to the shared copy (the game only reads them), and a
// config.dat of its own.
void InstallDataSet(const TempFolder& folder);
// The same with the milestone set's stg.dat and system.dat, both the
// folder's own.
void InstallMilestoneDataSet(const TempFolder& folder);
