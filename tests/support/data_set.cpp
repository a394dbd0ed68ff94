#include "support/data_set.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "enemies/stage_data.h"
#include "shell/settings.h"
#include "support/audio_fixtures.h"
#include "support/lag_writer.h"
#include "support/stg_writer.h"

namespace {

constexpr int32_t LAG_FORMAT_32_LZSS = 5;

// Sizes: the cells the game draws from each picture, with their right and
// bottom edges rounded up to a power of two. Pictures the game only puts
// on models (no cell named) are 64 x 64; the three surfaces are screens.
// Sprite sheets take cells of any stage's enemies, shots, beams and effects,
// which reach to 511 on both axes.
const std::vector<DataSetImage> kImages = {
    // Backgrounds: model skins, one height map, and the lens-flare cells.
    {"gf\\3dbg.dat", "select_sky", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st01_clowd", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st01_forest", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st01_lens", 256, 256, 128, 128},
    {"gf\\3dbg.dat", "st01_sky", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st01_sun", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st02_pool", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st02_sky", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st02_surface", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st03_land", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st03_skin", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st03_sky", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st03_sky2", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st04_clowd", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st05_clowd", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st05_sky", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st06_wall", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st06_wall2", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_block", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_clowd", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_daybreak", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_moon", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_seal", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_sky", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_star", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_sword", 64, 64, 16, 16},
    {"gf\\3dbg.dat", "st07_wall", 64, 64, 16, 16},
    // Enemy and rival sheets: sprites, shots, beams, effects, rival poses.
    {"gf\\enemy.dat", "enemy01", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy02", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy03", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy04", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy04b", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy05", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy06", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy06b", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy07", 512, 512, 32, 32},
    {"gf\\enemy.dat", "enemy07b", 512, 512, 32, 32},
    {"gf\\enemy.dat", "tamo", 512, 512, 32, 32},
    {"gf\\enemy.dat", "pel", 512, 512, 32, 32},
    {"gf\\enemy.dat", "rusami", 512, 512, 32, 32},
    {"gf\\enemy.dat", "vem", 512, 512, 32, 32},
    {"gf\\enemy.dat", "lisent", 512, 512, 32, 32},
    {"gf\\enemy.dat", "harvo", 512, 512, 32, 32},
    {"gf\\enemy.dat", "harvo2", 512, 512, 32, 32},
    {"gf\\enemy.dat", "tilia", 512, 512, 32, 32},
    {"gf\\enemy.dat", "tilia_pole", 512, 512, 32, 32},
    {"gf\\enemy.dat", "tilia_stage", 512, 512, 32, 32},
    // The ending's pictures, drawn whole as cut-ins or in strips.
    {"gf\\ending.dat", "ed_cut", 512, 512, 64, 64},
    {"gf\\ending.dat", "ed_hutari", 512, 512, 64, 64},
    {"gf\\ending.dat", "ed_miagete", 512, 512, 64, 64},
    {"gf\\ending.dat", "ed_nerika", 512, 512, 64, 64},
    {"gf\\ending.dat", "ed_staff", 512, 512, 64, 64},
    {"gf\\ending.dat", "ed_talk1", 512, 512, 64, 50},
    {"gf\\ending.dat", "ed_talk2", 512, 512, 64, 50},
    {"gf\\ending.dat", "ed_text", 512, 512, 64, 64},
    {"gf\\ending.dat", "ed_tilia", 512, 512, 64, 64},
    // The heroine, the HUD's rival labels, and the weapon sheets; the three
    // sheets of states without a routine are never drawn.
    {"gf\\player.dat", "player", 512, 512, 50, 50},
    {"gf\\player.dat", "ply_Brifle", 512, 512, 120, 120},
    {"gf\\player.dat", "ply_Bazooka", 512, 512, 80, 80},
    {"gf\\player.dat", "ply_Sword", 512, 512, 120, 120},
    {"gf\\player.dat", "ply_Barukan", 512, 512, 60, 60},
    {"gf\\player.dat", "ply_Kick", 64, 64, 16, 16},
    {"gf\\player.dat", "ply_Hand", 64, 64, 16, 16},
    {"gf\\player.dat", "ply_Highmat", 512, 512, 80, 80},
    {"gf\\player.dat", "ply_SpreadBrifle", 512, 512, 120, 120},
    {"gf\\player.dat", "ply_BeamBazooka", 512, 512, 80, 80},
    {"gf\\player.dat", "ply_Super", 512, 512, 150, 150},
    {"gf\\player.dat", "ply_Bit", 512, 512, 50, 50},
    {"gf\\player.dat", "ply_HMissile", 64, 64, 16, 16},
    {"gf\\player.dat", "ply_Trap", 512, 512, 50, 50},
    {"gf\\player.dat", "ply_Fire", 512, 512, 80, 80},
    {"gf\\player.dat", "ply_Blade", 512, 512, 50, 50},
    // Conversation portraits: the heroine's sheet reaches (959, 969).
    {"gf\\stand.dat", "stand_nerika", 1024, 1024, 210, 370},
    {"gf\\stand.dat", "stand_tamo", 512, 512, 140, 150},
    {"gf\\stand.dat", "stand_pel", 512, 512, 180, 160},
    {"gf\\stand.dat", "stand_rusami", 512, 512, 150, 140},
    {"gf\\stand.dat", "stand_vem", 512, 512, 210, 170},
    {"gf\\stand.dat", "stand_lisent", 512, 512, 140, 140},
    {"gf\\stand.dat", "stand_harvo", 512, 512, 150, 150},
    // Blitted whole: the two logos and the result's background.
    {"gf\\surface.dat", "tavoro", 640, 480, 80, 80},
    {"gf\\surface.dat", "kelvast", 640, 480, 80, 80},
    {"gf\\surface.dat", "bgp_result", 640, 480, 80, 80},
    // Front-end pictures and stage sheets.
    {"gf\\system.dat", "black", 64, 32, 32, 32},
    {"gf\\system.dat", "effect", 512, 512, 64, 64},
    {"gf\\system.dat", "System", 512, 512, 20, 20},
    {"gf\\system.dat", "perticle", 256, 256, 24, 24},
    {"gf\\system.dat", "cutin00", 512, 512, 64, 64},
    {"gf\\system.dat", "cutin01", 512, 512, 64, 64},
    {"gf\\system.dat", "lobby", 512, 512, 50, 25},
    {"gf\\system.dat", "stage_select", 512, 256, 128, 128},
    {"gf\\system.dat", "st1_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "st2_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "st3_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "st4_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "st5_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "st6_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "st7_intro", 256, 256, 64, 64},
    {"gf\\system.dat", "weapon_nerika", 512, 512, 64, 64},
    {"gf\\system.dat", "weapon_font", 512, 512, 150, 25},
    {"gf\\system.dat", "ranking_font", 256, 256, 20, 25},
    {"gf\\system.dat", "record_font", 512, 512, 60, 25},
    {"gf\\system.dat", "title", 512, 256, 40, 40},
    // Weapon and option pictures of the lobby and the unlock notices.
    {"gf\\weapon.dat", "beamrifle", 256, 256, 32, 32},
    {"gf\\weapon.dat", "handgun", 256, 256, 32, 32},
    {"gf\\weapon.dat", "bazzoka", 256, 256, 32, 32},
    {"gf\\weapon.dat", "barukan", 256, 256, 32, 32},
    {"gf\\weapon.dat", "beambazzoka", 256, 256, 32, 32},
    {"gf\\weapon.dat", "spread", 256, 256, 32, 32},
    {"gf\\weapon.dat", "super", 256, 256, 32, 32},
    {"gf\\weapon.dat", "highmat", 256, 256, 32, 32},
    {"gf\\weapon.dat", "bit", 256, 256, 32, 32},
    {"gf\\weapon.dat", "flame", 256, 256, 32, 32},
    {"gf\\weapon.dat", "trap", 256, 256, 32, 32},
    {"gf\\weapon.dat", "sword", 256, 256, 32, 32},
    {"gf\\weapon.dat", "blade", 256, 256, 32, 32},
    {"gf\\weapon.dat", "pod", 256, 256, 32, 32},
};

// The sound-effect files by id (ids 11 to 13 and 26 have none).
const std::vector<std::string> kSoundFiles = {
    "se\\cursor8.wav", "se\\decide11.wav", "se\\cancel4.wav",   "se\\error3.wav",    "se\\air01.wav",
    "se\\sword3.wav",  "se\\sword2.wav",   "se\\hit_s03_e.wav", "se\\crash16_c.wav", "se\\noise21_shoot09.wav",
    "se\\gun23.wav",   "se\\pi2.wav",      "se\\burst00.wav",   "se\\bom35.wav",     "se\\don06.wav",
    "se\\bom06.wav",   "se\\gun12.wav",    "se\\don11.wav",     "se\\power36.wav",   "se\\bom26_a.wav",
    "se\\gun11_r.wav", "se\\gun25.wav",    "se\\don16.wav",     "se\\up01.wav",      "se\\mizu08.wav",
    "se\\piko.wav",    "se\\crash17.wav",
};

const std::vector<std::string> kMusicFiles = {
    "bgm\\bgm01.ogg", "bgm\\bgm11.ogg", "bgm\\bgm12.ogg", "bgm\\bgm21.ogg", "bgm\\bgm22.ogg", "bgm\\bgm31.ogg",
    "bgm\\bgm32.ogg", "bgm\\bgm41.ogg", "bgm\\bgm42.ogg", "bgm\\bgm51.ogg", "bgm\\bgm52.ogg", "bgm\\bgm61.ogg",
    "bgm\\bgm62.ogg", "bgm\\bgm71.ogg", "bgm\\bgm81.ogg", "bgm\\bgm82.ogg",
};

// A squat saucer: a ring of eight points around a top and a bottom point,
// one material of its own colour and no image.
std::string SaucerModel(float radius, float height, const char* colour)
{
    std::string text = "xof 0303txt 0032\n";
    text += "Material Hull {\n  " + std::string(colour) + ";;\n  10.0;\n  0.0;0.0;0.0;;\n  0.0;0.0;0.0;;\n}\n";
    text += "Frame Saucer {\n  FrameTransformMatrix {\n";
    text += "    1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n  }\n";
    text += "  Mesh Hull {\n    10;\n";
    char line[96];
    snprintf(line, sizeof line, "    0.0;%.1f;0.0;,\n", height);
    text += line;
    snprintf(line, sizeof line, "    0.0;%.1f;0.0;,\n", -height / 2);
    text += line;
    const float ring[8][2] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                              {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    for (int k = 0; k < 8; ++k) {
        snprintf(line, sizeof line, "    %.4f;0.0;%.4f;%s\n", ring[k][0] * radius, ring[k][1] * radius,
                 k == 7 ? ";" : ",");
        text += line;
    }
    text += "    16;\n";
    for (int k = 0; k < 8; ++k) {
        snprintf(line, sizeof line, "    3;0,%d,%d;,\n", 2 + (k + 1) % 8, 2 + k);
        text += line;
    }
    for (int k = 0; k < 8; ++k) {
        snprintf(line, sizeof line, "    3;1,%d,%d;%s\n", 2 + k, 2 + (k + 1) % 8, k == 7 ? ";" : ",");
        text += line;
    }
    text += "    MeshMaterialList {\n      1;\n      16;\n";
    for (int k = 0; k < 16; ++k) text += k == 15 ? "      0;;\n" : "      0,\n";
    text += "      {Hull}\n    }\n  }\n}\n";
    return text;
}

// A few waves on stage 1: three groups of small craft crossing the field
// and one larger one that drifts in and out, each removed after its step.
std::vector<uint8_t> StageData()
{
    StgWriter stg;
    struct Wave {
        int delay;
        double x, y;
        double heading;
        int body;
        int duration;
    };
    const Wave waves[] = {
        {120, 680, 120, 3.1415927, 2, 600}, {30, 680, 200, 3.1415927, 2, 600}, {30, 680, 280, 3.1415927, 2, 600},
        {200, 320, -40, 1.5707964, 3, 500}, {40, 200, -40, 1.5707964, 3, 500}, {40, 440, -40, 1.5707964, 3, 500},
        {240, 680, 360, 3.4, 4, 700},       {60, 680, 100, 2.9, 4, 700},
    };
    int r = 0;
    for (const Wave& w : waves) {
        stg.Set(0, r, "valid", 1).Set(0, r, "delay", w.delay).Set(0, r, "hp", 30).Set(0, r, "score", 100);
        stg.Set(0, r, "x", w.x).Set(0, r, "y", w.y);
        stg.Set(0, r, "duration[0]", w.duration).Set(0, r, "body[0]", w.body).Set(0, r, "motion[0]", 0);
        stg.Set(0, r, "startSpeed[0]", 1.5).Set(0, r, "startHeading[0]", w.heading);
        stg.Set(0, r, "startAngle[0]", w.heading);
        r += 1;
    }
    return stg.Bytes();
}

// The milestone timelines. Each stage's ids: its share of the shared
// patterns first, then its own stage events (the last in the order the
// stage plays them). On stage 7 the gates come before the terrain, whose
// columns fill the enemy pool for a while: the wave after the last map
// waits until they have scrolled away.
const std::vector<std::vector<int32_t>> kMilestonePatterns = {
    {1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 30, 31},
    {32, 33, 34, 35, 36, 37, 38, 41, 42, 44, 45, 39, 40, 43},
    {46, 47, 50, 51, 52, 53, 54, 55, 56, 57, 48, 49},
    {58, 59, 62, 63, 64, 65, 66, 67, 68, 93, 94, 95, 112, 113},
    {70, 71, 72, 73, 74, 81, 83, 84, 85, 87, 69},
    {90, 91, 92, 96, 97, 99, 100, 101, 110, 111, 114, 124, 125, 126, 60, 61, 86, 88, 89},
    {115, 116, 75, 76, 77, 78, 79, 80, 82, 121, 123, 122, 120},
};

// The stage events: carried by an invisible director at the field's
// corner rather than by a shooter.
bool IsStageEvent(int32_t id)
{
    static const std::set<int32_t> events = {39, 40, 43, 48, 49, 60,  61,  69,  86,
                                             88, 89, 93, 94, 95, 112, 113, 120, 122};
    return events.count(id) != 0;
}

// The swarm turns slow motion on at its frame 120 and off at 400: its
// director outlives both, out of her shots' reach, so that the slow motion
// always ends.
constexpr int32_t SWARM_PATTERN = 82;
constexpr int32_t SWARM_DIRECTOR_FRAMES = 450;
// Frames from the last terrain map to the next wave.
constexpr int32_t TERRAIN_CLEARS = 400;

// A template: a slow shooter from the right that leaves after 500 frames.
void MilestoneTemplate(StgWriter& stg, int stage, int templateIndex)
{
    const int r = TEMPLATE_BASE + templateIndex;
    stg.Set(stage, r, "valid", 1).Set(stage, r, "hp", 200).Set(stage, r, "score", 50);
    stg.Set(stage, r, "duration[0]", 500).Set(stage, r, "body[0]", 22).Set(stage, r, "motion[0]", 6);
    stg.Set(stage, r, "startSpeed[0]", 1.0).Set(stage, r, "startHeading[0]", 3.1415927);
}

// config.dat: windowed, 32-bit colour, sound on, no frame rate; the
// joystick's defaults.
std::vector<uint8_t> ConfigFile()
{
    const uint32_t words[] = {300, 300, 0, 1, 0, 1, 2, 3, 4, 5, 7};
    std::vector<uint8_t> out = {0, 1, 0, 0};
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
    return out;
}

// A colour of its own for each picture, from its name.
uint32_t PictureColour(const DataSetImage& image)
{
    uint32_t h = 2166136261u;
    for (const char* p = image.entry; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    const uint32_t r = 64 + (h & 0x7F);
    const uint32_t g = 64 + (h >> 8 & 0x7F);
    const uint32_t b = 64 + (h >> 16 & 0x7F);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The stored layout of format 1: blue, green, red, alpha bytes.
std::vector<uint8_t> PixelBytes(const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes(pixels.size() * 4);
    uint8_t* out = bytes.data();
    for (uint32_t pixel : pixels) {
        *out++ = static_cast<uint8_t>(pixel);
        *out++ = static_cast<uint8_t>(pixel >> 8);
        *out++ = static_cast<uint8_t>(pixel >> 16);
        *out++ = static_cast<uint8_t>(pixel >> 24);
    }
    return bytes;
}

std::string Lower(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = fclose(file) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

std::string HostPathIn(const std::string& folder, const std::string& gamePath)
{
    std::string relative = gamePath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return folder + "/" + relative;
}

}  // namespace

const std::vector<DataSetImage>& DataSetImages()
{
    return kImages;
}

const std::vector<std::string>& DataSetSoundFiles()
{
    return kSoundFiles;
}

const std::vector<std::string>& DataSetMusicFiles()
{
    return kMusicFiles;
}

const std::vector<std::vector<int32_t>>& MilestoneStagePatterns()
{
    return kMilestonePatterns;
}

std::vector<uint8_t> MilestoneStageData()
{
    StgWriter stg;
    for (int s = 0; s < static_cast<int>(kMilestonePatterns.size()); ++s) {
        int r = 0;
        for (int32_t id : kMilestonePatterns[static_cast<size_t>(s)]) {
            const bool afterTerrain =
                r > 0 && kMilestonePatterns[static_cast<size_t>(s)][static_cast<size_t>(r - 1)] == 80;
            const int32_t delay = r == 0 ? 60 : afterTerrain ? TERRAIN_CLEARS : 20;
            stg.Set(s, r, "valid", 1).Set(s, r, "delay", delay).Set(s, r, "score", 100);
            stg.Set(s, r, "pattern[0][0]", id);
            if (IsStageEvent(id) || id == SWARM_PATTERN) {
                const int32_t frames = id == SWARM_PATTERN ? SWARM_DIRECTOR_FRAMES : 400;
                stg.Set(s, r, "x", 0).Set(s, r, "y", 0);
                stg.Set(s, r, "duration[0]", frames).Set(s, r, "body[0]", 0).Set(s, r, "motion[0]", 0);
            } else {
                // Shooters from the right at heights that step down the field.
                stg.Set(s, r, "hp", 200).Set(s, r, "x", 660).Set(s, r, "y", 80 + 27 * (r % 12));
                stg.Set(s, r, "duration[0]", 300).Set(s, r, "body[0]", 22).Set(s, r, "motion[0]", 6);
                stg.Set(s, r, "startSpeed[0]", 1.2).Set(s, r, "startHeading[0]", 3.1415927);
            }
            r += 1;
        }
        // The end record: any valid word but 1.
        stg.Set(s, r, "valid", 2).Set(s, r, "delay", 30);
        // The terrain pieces, the shooters' child, lisent's reinforcements,
        // the stage-6 picture and its wreck.
        for (int t : {2, 3, 4, 5, 6, 7, 8, 9, 15, 17, 19, 20, 21, 22, 23}) MilestoneTemplate(stg, s, t);
        // The picture glides in to x 560 and stands there.
        const int picture = TEMPLATE_BASE + 22;
        stg.Set(s, picture, "duration[0]", 200).Set(s, picture, "startSpeed[0]", 1.5);
        stg.Set(s, picture, "duration[1]", 30000).Set(s, picture, "motion[1]", 6);
        stg.Set(s, picture, "startSpeed[1]", 0.0).Set(s, picture, "startHeading[1]", -1.0);
    }
    return stg.Bytes();
}

std::vector<uint8_t> MilestoneSystemFile()
{
    SystemRecordData record = DefaultSystemRecord();
    for (uint8_t& available : record.weaponAvailable) available = 1;
    for (uint8_t& available : record.optionAvailable) available = 1;
    record.weaponA = GetWeaponState(1);
    record.weaponB = GetWeaponState(3);
    std::vector<uint8_t> bytes(SYSTEM_FILE_SIZE);
    EncodeSystemRecord(record, bytes.data());
    return bytes;
}

std::vector<uint32_t> DataSetPixels(const DataSetImage& image)
{
    const size_t w = static_cast<size_t>(image.width);
    const size_t h = static_cast<size_t>(image.height);
    // Every row is one of two: a grid line, or the fill crossed by the
    // column lines.
    std::vector<uint32_t> plain(w);
    std::vector<uint32_t> grid(w);
    size_t gridPitch = static_cast<size_t>(image.cellHeight);
    if (std::string(image.entry) == "black") {
        // The fade picture: a black cell and a white one, as the fades, the
        // dimming and the washes expect.
        for (size_t x = 0; x < w; ++x) plain[x] = x < 32 ? 0xFF000000u : 0xFFFFFFFFu;
        gridPitch = 0;
    } else {
        const uint32_t fill = PictureColour(image);
        // Grid lines half way to white.
        const uint32_t line = 0xFF000000u | (((fill & 0xFEFEFE) >> 1) + 0x7F7F7F);
        for (size_t x = 0; x < w; ++x) {
            plain[x] = x % static_cast<size_t>(image.cellWidth) == 0 ? line : fill;
            grid[x] = line;
        }
    }
    std::vector<uint32_t> pixels(w * h);
    for (size_t y = 0; y < h; ++y) {
        const std::vector<uint32_t>& row = gridPitch > 0 && y % gridPitch == 0 ? grid : plain;
        std::copy(row.begin(), row.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
    return pixels;
}

std::vector<uint8_t> LzssEncodeRepeats(const std::vector<uint8_t>& data, const std::vector<int>& distances)
{
    constexpr int maxLength = 18;
    std::vector<uint8_t> out;
    out.reserve(data.size() / 6 + 16);
    size_t i = 0;
    while (i < data.size()) {
        size_t flagAt = out.size();
        out.push_back(0);
        uint8_t flags = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            const size_t room = std::min<size_t>(maxLength, data.size() - i);
            size_t bestLength = 0;
            int bestDistance = 0;
            for (int d : distances) {
                // Only bytes already written, and never farther back than
                // the ring holds.
                if (d < 1 || d > 4095 || static_cast<size_t>(d) > i) continue;
                size_t length = 0;
                while (length < room && data[i + length] == data[i + length - static_cast<size_t>(d)]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = d;
                }
            }
            if (bestLength >= 3) {
                // The ring position of the byte d back: writing starts at 0xFF0.
                const int position = static_cast<int>((0xFF0 + i - static_cast<size_t>(bestDistance)) & 0xFFF);
                out.push_back(static_cast<uint8_t>(position & 0xFF));
                out.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | static_cast<int>(bestLength - 3)));
                i += bestLength;
            } else {
                flags = static_cast<uint8_t>(flags | 1 << bit);
                out.push_back(data[i]);
                i += 1;
            }
        }
        out[flagAt] = flags;
    }
    return out;
}

void WriteDataSet(const std::string& hostFolder)
{
    std::map<std::string, LagWriter> archives;
    for (const DataSetImage& image : kImages) {
        const std::vector<uint8_t> bytes = PixelBytes(DataSetPixels(image));
        const int pitch = 4 * image.width;
        const std::vector<uint8_t> stored = LzssEncodeRepeats(bytes, {4, 4 * image.cellWidth, pitch});
        archives[image.archive].AddEntry(Lower(image.entry), static_cast<uint32_t>(image.width),
                                         static_cast<uint32_t>(image.height), LAG_FORMAT_32_LZSS,
                                         static_cast<uint32_t>(stored.size()), stored);
    }
    for (const auto& [archive, writer] : archives) WriteHostFile(HostPathIn(hostFolder, archive), writer.Bytes());

    // Each sound a short tone of its own pitch.
    double hertz = 330;
    for (const std::string& file : kSoundFiles) {
        WriteHostFile(HostPathIn(hostFolder, file), ToneWave(1, 22050, 16, 0.12, hertz));
        hertz *= 1.06;
    }
    hertz = 220;
    for (const std::string& file : kMusicFiles) {
        WriteHostFile(HostPathIn(hostFolder, file), ToneOgg(1, 22050, 1.5, hertz, 0.2));
        hertz *= 1.1;
    }

    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    WriteHostFile(HostPathIn(hostFolder, "gf\\ufo.x"), text(SaucerModel(40, 12, "0.6;0.6;0.7;1.0")));
    WriteHostFile(HostPathIn(hostFolder, "gf\\ufo2.x"), text(SaucerModel(60, 16, "0.7;0.5;0.5;1.0")));
    WriteHostFile(HostPathIn(hostFolder, "gf\\ufo3.x"), text(SaucerModel(30, 10, "0.5;0.7;0.5;1.0")));

    WriteHostFile(HostPathIn(hostFolder, "stg.dat"), StageData());
    // The game writes its own config.dat (full screen) when there is none;
    // one that is there already is the player's.
    const std::string config = HostPathIn(hostFolder, "config.dat");
    if (!std::filesystem::exists(config)) WriteHostFile(config, ConfigFile());
}

void WriteMilestoneFiles(const std::string& hostFolder)
{
    WriteHostFile(HostPathIn(hostFolder, "stg.dat"), MilestoneStageData());
    const std::string system = HostPathIn(hostFolder, "system.dat");
    if (!std::filesystem::exists(system)) WriteHostFile(system, MilestoneSystemFile());
}

namespace {

// The set is kept beside the test program that made it, named after the
// program and its build (size and time), so that every process of one
// build shares one copy and a new build makes its own. Several processes
// may start at once: each builds into a folder of its own and renames it
// into place; the first rename wins and the others use its copy.
std::string SharedDataSetFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const auto size = std::filesystem::file_size(program, error);
    if (error) return {};
    const auto time = std::filesystem::last_write_time(program, error);
    if (error) return {};
    const std::string prefix = program.filename().string() + ".data_set.";
    const std::string stamp = std::to_string(size) + "." + std::to_string(time.time_since_epoch().count());
    const std::filesystem::path folder = program.parent_path() / (prefix + stamp);
    if (std::filesystem::is_directory(folder / "gf", error)) return folder.string();

    std::string pattern = (program.parent_path() / (prefix + "building.XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    const std::filesystem::path building = buffer.data();
    try {
        WriteDataSet(building.string());
    } catch (const std::exception&) {
        std::filesystem::remove_all(building, error);
        return {};
    }
    std::filesystem::rename(building, folder, error);
    if (error) std::filesystem::remove_all(building, error);
    if (!std::filesystem::is_directory(folder / "gf", error)) return {};

    // The copies of earlier builds of this program are stale.
    for (const auto& entry : std::filesystem::directory_iterator(program.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name != folder.filename().string() &&
            name.find(".building.") == std::string::npos) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
    return folder.string();
}

}  // namespace

const std::string& DataSetFolder()
{
    static const std::string folder = [] {
        std::string shared = SharedDataSetFolder();
        if (!shared.empty()) return shared;
        // No folder beside the program: one copy for this process.
        static TempFolder own;
        WriteDataSet(own.Path());
        return own.Path();
    }();
    return folder;
}

void InstallDataSet(const TempFolder& folder)
{
    const std::string& source = DataSetFolder();
    for (const char* name : {"gf", "se", "bgm", "stg.dat"}) {
        const std::string link = folder.HostPath(name);
        std::error_code error;
        std::filesystem::remove_all(link, error);
        std::filesystem::create_symlink(source + "/" + name, link);
    }
    folder.Write("config.dat", ConfigFile());
}

void InstallMilestoneDataSet(const TempFolder& folder)
{
    InstallDataSet(folder);
    std::error_code error;
    std::filesystem::remove(folder.HostPath("stg.dat"), error);
    folder.Write("stg.dat", MilestoneStageData());
    folder.Write("system.dat", MilestoneSystemFile());
}
