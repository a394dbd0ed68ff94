/*
 * Lays a fixture out as the bytes of a replay file, field after field in a fixed order. Values are
 * written as given and not checked against each other, so a test can also describe a damaged file.
 */
#include "support/replay_writer.h"

namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    // Least significant byte first on every host: 1001 (0x3E9) becomes E9 03 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendI32(std::vector<uint8_t>& out, int32_t v)
{
    AppendU32(out, static_cast<uint32_t>(v));
}

}  // namespace

ReplayFixture ReplayFixture::Played(std::initializer_list<int> stages, int count)
{
    ReplayFixture fixture;
    for (int s : stages) {
        fixture.played[static_cast<size_t>(s)] = 1;
        // Stage 2 with a count of 3 scores 300 and gets the words 2000, 2001 and 2002.
        fixture.score[static_cast<size_t>(s)] = 100 * (s + 1);
        for (int i = 0; i < count; ++i)
            fixture.words[static_cast<size_t>(s)].push_back(static_cast<uint32_t>(s * 1000 + i));
    }
    return fixture;
}

std::vector<uint8_t> BuildReplayFile(const ReplayFixture& f)
{
    std::vector<uint8_t> out;
    AppendU32(out, f.version);
    for (uint32_t entry : f.name) AppendU32(out, entry);
    AppendI32(out, f.difficulty);
    out.insert(out.end(), f.played.begin(), f.played.end());
    out.push_back(f.filler);
    for (size_t s = 0; s < 7; ++s) {
        AppendI32(out, f.weaponA[s]);
        AppendI32(out, f.weaponB[s]);
    }
    for (int32_t v : f.option) AppendI32(out, v);
    for (size_t s = 0; s < 7; ++s) {
        // A count set by the test is written even when it disagrees with the words that follow.
        AppendI32(out, f.frameCount[s] ? *f.frameCount[s] : static_cast<int32_t>(f.words[s].size()));
    }
    for (int32_t v : f.score) AppendI32(out, v);
    for (int32_t v : f.grade) AppendI32(out, v);
    for (const std::vector<uint32_t>& words : f.words) {
        for (uint32_t word : words) AppendU32(out, word);
    }
    out.insert(out.end(), f.trailer.begin(), f.trailer.end());
    return out;
}
