/*
 * Checks the LAG archive reader from finding an entry by name to handing finished 32-bit pixels to
 * the kit. The reader tests build an archive in memory, write it to the headless folder and load
 * one entry; the LZSS and pixel tests call the decoder and the converter directly with small
 * buffers. Damaged input falls into two groups: entries with too little data still load, filled up
 * with zeros, while impossible headers are refused with a single error text. Many buffers are
 * prefilled with 0xAA so that a stray write shows.
 */
#include "shell/lag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/headless_game.h"
#include "support/lag_writer.h"

namespace {

// Concatenates the parts in order, so that multi-pixel data can be written as a list of single
// pixels.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A null error means success; otherwise it holds the reader's message. The image starts empty,
// which lets a test check that a refused load left no pixels behind.
struct LoadResult {
    const char* error = nullptr;
    LagImage image;
};

// Writes the archive over the same file name on each call, so a load sees the bytes passed with it
// and not those of an earlier case.
LoadResult Load(HeadlessKit& kit, const std::vector<uint8_t>& archive, const char* entry)
{
    kit.Folder().Write("gf\\test.dat", archive);
    LoadResult result;
    result.error = LoadImageFromLag(result.image, "gf\\test.dat", entry, nullptr);
    return result;
}

TEST(LagReader, EntryNamesAreMatchedInLowerCaseAndBoundedToTheField)
{
    HeadlessKit kit;
    // Each entry is a single pixel whose first channel is a different number, so the loaded pixel
    // tells which entry was picked. The two named dup differ only in this way.
    std::vector<uint8_t> archive = LagWriter()
                                       .AddRaw("black", 1, 1, LAG_FORMAT_32, LagPixel32(1, 0, 0, 0))
                                       .AddRaw("Capital", 1, 1, LAG_FORMAT_32, LagPixel32(2, 0, 0, 0))
                                       .AddRaw("dup", 1, 1, LAG_FORMAT_32, LagPixel32(3, 0, 0, 0))
                                       .AddRaw("dup", 1, 1, LAG_FORMAT_32, LagPixel32(4, 0, 0, 0))
                                       // 16 characters: the field holds no zero byte.
                                       .AddRaw("ply_spreadbrifle", 1, 1, LAG_FORMAT_32, LagPixel32(5, 0, 0, 0))
                                       .Bytes();
    // Zero can stand for not found because no pixel in the archive is zero.
    struct Case {
        const char* request;
        uint32_t pixel;  // 0 = not found
    };
    // The request is lowered before comparing but the stored name is not, so BLACK finds black
    // while Capital, stored with a capital, matches neither spelling. A 16-character name fills
    // its field with no terminator, so the comparison must stop at the field's end; a 17th
    // character in the request makes it a different name rather than being dropped.
    const Case cases[] = {
        {"black", 0x00000001},
        {"BLACK", 0x00000001},
        {"bla", 0},                            // a prefix is another name
        {"blackx", 0},                         // and so is a longer one
        {"Capital", 0},                        // stored with a capital: never found
        {"capital", 0},                        //
        {"dup", 0x00000003},                   // the first of two wins
        {"ply_SpreadBrifle", 0x00000005},      // 16 characters are found
        {"ply_spreadbrifle", 0x00000005},      //
        {"ply_spreadbrifleX", 0},              // 17 never are
        {"ply_spreadbrifle_long_request", 0},  //
    };
    for (const Case& c : cases) {
        LoadResult result = Load(kit, archive, c.request);
        if (c.pixel == 0) {
            EXPECT_STREQ(result.error, "Can't Load LAG File") << c.request;
        } else {
            ASSERT_EQ(result.error, nullptr) << c.request;
            ASSERT_EQ(result.image.pixels.size(), 1u);
            EXPECT_EQ(result.image.pixels[0], c.pixel) << c.request;
        }
    }
}

TEST(LagReader, EveryLayoutRawAndCompressedConvertsToThirtyTwoBits)
{
    HeadlessKit kit;
    struct Case {
        int32_t format;
        std::vector<uint8_t> data;  // pixels (0, 0), (1, 0), (0, 1), (1, 1)
        // The first channel sits in the lowest byte: channels 1, 2, 3, 4 make 0x04030201.
        uint32_t expected[4];
    };
    // Worked channels: 16-bit 1, 2, 3, 4 become 0x11, 0x22, 0x33, 0x44. 64-bit 65534 / 257 gives
    // 254 (0xFE), and 32896 / 257 gives 128 (0x80). Float 2.0 gives 510, or 0x1FE, of which 0xFE
    // is kept; -0.5 gives -127, whose low byte is 0x81; 0.25 gives 63 (0x3F). NaN, infinity and
    // values far out of range must come out as 0, so the conversion cannot rely on a plain cast,
    // which is undefined for them in C++.
    const Case cases[] = {
        // 16-bit: v * 17.
        {LAG_FORMAT_16,
         Join({LagPixel16(15, 0, 0, 15), LagPixel16(1, 2, 3, 4), LagPixel16(0, 0, 0, 0), LagPixel16(15, 15, 15, 15)}),
         {0xFF0000FF, 0x44332211, 0x00000000, 0xFFFFFFFF}},
        {LAG_FORMAT_32,
         Join({LagPixel32(1, 2, 3, 4), LagPixel32(0xFF, 0, 0x80, 0x7F), LagPixel32(0, 0, 0, 0),
               LagPixel32(0xFF, 0xFF, 0xFF, 0xFF)}),
         {0x04030201, 0x7F8000FF, 0, 0xFFFFFFFF}},
        // 64-bit: v / 257 rounded down, so 256 becomes 0.
        {LAG_FORMAT_64,
         Join({LagPixel64(65535, 256, 257, 65534), LagPixel64(0, 514, 32896, 65535), LagPixel64(0, 0, 0, 0),
               LagPixel64(65535, 65535, 65535, 65535)}),
         {0xFE0100FF, 0xFF800200, 0, 0xFFFFFFFF}},
        // Float: the low 8 bits of trunc(f * 255).
        {LAG_FORMAT_128,
         Join({LagPixel128(0.5f, 1.0f, 0.0f, 1.0f), LagPixel128(2.0f, -0.5f, 0.999f, 0.25f),
               LagPixel128(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                           -1e30f),
               LagPixel128(1.0f, 1.0f, 1.0f, 1.0f)}),
         {0xFF00FF7F, 0x3FFE81FE, 0x00000000, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        for (bool compressed : {false, true}) {
            // A compressed layout has the number of its raw layout plus 4, so the same pixels and
            // the same expected values serve both passes.
            int32_t format = c.format + (compressed ? 4 : 0);
            LagWriter writer;
            if (compressed) {
                writer.AddLzss("pic", 2, 2, format, c.data);
            } else {
                writer.AddRaw("pic", 2, 2, format, c.data);
            }
            LoadResult result = Load(kit, writer.Bytes(), "pic");
            ASSERT_EQ(result.error, nullptr) << "format " << format;
            EXPECT_EQ(result.image.width, 2);
            EXPECT_EQ(result.image.height, 2);
            // The pitch is in bytes of the converted image: 2 pixels of 4 bytes, whatever the
            // stored layout was.
            EXPECT_EQ(result.image.pitch, 8);
            ASSERT_EQ(result.image.pixels.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(result.image.pixels[i], c.expected[i]) << "format " << format << " pixel " << i;
            }
        }
    }
}

TEST(LagReader, CompressedEntryDecodesToExactlyTheDecodedSize)
{
    HeadlessKit kit;
    // 16 x 8 pixels of format 4: 256 bytes from a stream far shorter, then
    // stored with trailing bytes that must never be read as pixels.
    std::vector<uint8_t> pixels(16 * 8 * 2);
    // Gives eight runs of 32 equal bytes, which compress well and still differ from run to run, so
    // a misplaced run is noticed.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i / 32);
    std::vector<uint8_t> stream = LzssEncode(pixels);
    // Guards the fixture: if the stream were not shorter than the pixels, mixing up stored and
    // decoded size could go unnoticed.
    ASSERT_LT(stream.size(), pixels.size());
    std::vector<uint8_t> padded = stream;
    // With 600 extra bytes the stored size is larger than the 256 decoded bytes, so the two
    // streams put the stored size on either side of the decoded one.
    padded.resize(stream.size() + 600, 0xEE);
    for (const std::vector<uint8_t>* data : {&stream, &padded}) {
        kit.Folder().Write("gf\\test.dat", LagWriter().AddRaw("pic", 16, 8, LAG_FORMAT_16_LZSS, *data).Bytes());
        // The format starts at -1, which is no valid layout, so the check below shows that the
        // reader filled it in.
        int32_t width = 0, height = 0, format = -1;
        // The 16 spare bytes are offered to the reader as capacity too, so only the decoded size
        // can stop it from writing there.
        std::vector<uint8_t> buffer(pixels.size() + 16, 0xAA);
        int64_t size = ReadLagEntry("gf\\test.dat", "pic", width, height, buffer.data(),
                                    static_cast<int64_t>(buffer.size()), format, nullptr);
        // The result is the decoded size, not the number of bytes stored in the archive.
        EXPECT_EQ(size, 16 * 8 * 2);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 8);
        EXPECT_EQ(format, LAG_FORMAT_16_LZSS);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), buffer.begin()));
        EXPECT_EQ(buffer[pixels.size()], 0xAA);  // nothing past the decoded size
    }
}

TEST(LagReader, MagicIsLagAndAZeroByteFollowedByAnyFourBytes)
{
    HeadlessKit kit;
    // These four bytes follow the magic and may hold anything; non-zero values show that the
    // reader does not compare them.
    const uint8_t reserved[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    LoadResult accepted =
        Load(kit, LagWriter().Reserved(reserved).AddRaw("a", 1, 1, 1, LagPixel32(9, 9, 9, 9)).Bytes(), "a");
    EXPECT_EQ(accepted.error, nullptr);

    // The refused heads have a wrong fourth byte, a lower-case g, or fewer bytes than a whole
    // header. The entry behind them is the same kind that loads above, so only the head can cause
    // the refusal.
    for (std::vector<uint8_t> head : std::vector<std::vector<uint8_t>>{
             {'L', 'A', 'G', 'X', 0, 0, 0, 0}, {'L', 'A', 'g', 0, 0, 0, 0, 0}, {'L', 'A', 'G'}, {}}) {
        LoadResult refused =
            Load(kit, LagWriter().Head(head).AddRaw("a", 1, 1, 1, LagPixel32(9, 9, 9, 9)).Bytes(), "a");
        EXPECT_STREQ(refused.error, "Can't Load LAG File");
        EXPECT_TRUE(refused.image.pixels.empty());
    }

    LagImage image;
    // A file that does not exist gives the same message as a bad one; callers cannot tell the two
    // apart by the text.
    EXPECT_STREQ(LoadImageFromLag(image, "gf\\missing.dat", "a", nullptr), "Can't Load LAG File");
}

TEST(LagReader, ShortOrDamagedEntriesNeverOverrunAndLoadWithZeros)
{
    HeadlessKit kit;
    const std::vector<uint8_t> pixel = LagPixel32(0x11, 0x22, 0x33, 0x44);
    // A 2 x 2 raw entry holding only its first pixel: the rest are zeros.
    LoadResult shortRaw = Load(kit, LagWriter().AddRaw("pic", 2, 2, LAG_FORMAT_32, pixel).Bytes(), "pic");
    ASSERT_EQ(shortRaw.error, nullptr);
    EXPECT_EQ(shortRaw.image.pixels, (std::vector<uint32_t>{0x44332211, 0, 0, 0}));

    // An LZSS stream that ends after two literals: the rest are zeros.
    std::vector<uint8_t> stream = {0x03, 0x11, 0x22};
    LoadResult shortStream = Load(kit, LagWriter().AddRaw("pic", 2, 2, LAG_FORMAT_32_LZSS, stream).Bytes(), "pic");
    ASSERT_EQ(shortStream.error, nullptr);
    EXPECT_EQ(shortStream.image.pixels, (std::vector<uint32_t>{0x00002211, 0, 0, 0}));

    // A compressed entry whose storedSize claims 4 GiB reads what the file has.
    LoadResult hugeStored = Load(
        kit,
        LagWriter().AddEntry("pic", 2, 2, LAG_FORMAT_32_LZSS, 0xFFFFFFFF, LzssEncode(Join({pixel, pixel}))).Bytes(),
        "pic");
    ASSERT_EQ(hugeStored.error, nullptr);
    EXPECT_EQ(hugeStored.image.pixels, (std::vector<uint32_t>{0x44332211, 0x44332211, 0, 0}));

    // All of these must fail with the same message, so the label is what identifies a failing
    // case.
    struct Refused {
        const char* label;
        std::vector<uint8_t> archive;
    };
    // AddEntry writes the stored size as given, apart from the real length of the data, which is
    // how the headers here can lie. The side limit alone does not bound the memory: 4096 x 4096
    // passes it, but at 8 bytes a pixel needs 128 MiB, twice the 64 MiB allowed. In the skip cases
    // the wanted entry is sound and does follow, yet it must not be found, because the way to it
    // leads through a size that leaves the file.
    const Refused refused[] = {
        {"width 0", LagWriter().AddEntry("pic", 0, 1, 1, 4, pixel).Bytes()},
        {"negative width", LagWriter().AddEntry("pic", 0xFFFFFFFF, 1, 1, 4, pixel).Bytes()},
        {"negative height", LagWriter().AddEntry("pic", 1, 0x80000000, 1, 4, pixel).Bytes()},
        {"width over 4096", LagWriter().AddEntry("pic", 4097, 1, 1, 4, pixel).Bytes()},
        {"height over 4096", LagWriter().AddEntry("pic", 1, 4097, 1, 4, pixel).Bytes()},
        // A damaged header: refused at once instead of 2 GB allocated and
        // filled for a picture that is not there.
        {"16384 x 16384", LagWriter().AddEntry("pic", 16384, 16384, 1, 4, pixel).Bytes()},
        {"4096 x 4096 of 64-bit pixels (128 MiB)", LagWriter().AddEntry("pic", 4096, 4096, 2, 4, pixel).Bytes()},
        {"4096 x 4096 of float pixels, compressed",
         LagWriter().AddEntry("pic", 4096, 4096, LAG_FORMAT_128_LZSS, 4, pixel).Bytes()},
        {"format 8", LagWriter().AddEntry("pic", 1, 1, 8, 4, pixel).Bytes()},
        {"format -1", LagWriter().AddEntry("pic", 1, 1, 0xFFFFFFFF, 4, pixel).Bytes()},
        // An earlier entry whose storedSize points past the end ends the scan.
        {"skip past the end",
         LagWriter().AddEntry("other", 1, 1, 1, 0x7FFFFFF0, pixel).AddRaw("pic", 1, 1, 1, pixel).Bytes()},
        {"skip of 4 GiB",
         LagWriter().AddEntry("other", 1, 1, 1, 0xFFFFFFFF, pixel).AddRaw("pic", 1, 1, 1, pixel).Bytes()},
        // Taken as signed, this size would step back onto the same header
        // for ever.
        {"skip of -32 read as unsigned",
         LagWriter().AddEntry("other", 1, 1, 1, 0xFFFFFFE0, pixel).AddRaw("pic", 1, 1, 1, pixel).Bytes()},
        // A header cut short by the end of the file is never found.
        {"header cut short", LagWriter().Tail({'p', 'i', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}).Bytes()},
    };
    for (const Refused& c : refused) {
        LoadResult result = Load(kit, c.archive, "pic");
        EXPECT_STREQ(result.error, "Can't Load LAG File") << c.label;
    }

    // The largest entry taken: 4096 x 4096 of 32-bit pixels (64 MiB), here
    // cut short after its first pixel.
    LoadResult largest = Load(kit, LagWriter().AddEntry("pic", 4096, 4096, 1, 4, pixel).Bytes(), "pic");
    ASSERT_EQ(largest.error, nullptr);
    EXPECT_EQ(largest.image.width, 4096);
    // The pixel count comes from the header and not from the data present, so a 4-byte entry still
    // yields the full picture with the missing part zero.
    ASSERT_EQ(largest.image.pixels.size(), 4096u * 4096u);
    EXPECT_EQ(largest.image.pixels[0], 0x44332211u);
    EXPECT_EQ(largest.image.pixels[1], 0u);
}

// A size of 0 stands for a refused header, so callers need no separate check of sides and format.
TEST(LagReader, DecodedSizeIsComputedInSixtyFourBits)
{
    struct Case {
        int32_t width, height, format;
        int64_t size;
    };
    // The 15 pixels of 3 x 5 take 2, 4, 8 or 16 bytes each, giving 30, 60, 120 and 240. The 16384
    // x 16384 case at 16 bytes is exactly 2 to the 32nd power, which would wrap to 0 in 32 bits.
    // 64 MiB itself is still accepted, as the two cases of 67108864 show.
    const Case cases[] = {
        {3, 5, 0, 30},
        {3, 5, 5, 60},
        {3, 5, 6, 120},
        {3, 5, 7, 240},
        {4096, 4096, 1, 67108864},  // the largest: 64 MiB
        {4096, 2048, 6, 67108864},
        {4096, 4096, 2, 0},  // 128 MiB
        {4096, 4096, 3, 0},  // 256 MiB
        {4096, 1, 7, 65536},
        {4097, 1, 1, 0},
        {1, 4097, 1, 0},
        {16384, 16384, 3, 0},
        {1, -1, 1, 0},
        {0, 5, 1, 0},
        {3, 5, 8, 0},
        {3, 5, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetLagDecodedSize(c.width, c.height, c.format), c.size)
            << c.width << "x" << c.height << " " << c.format;
    }
    // The range goes one step past the valid formats at both ends, so the unknown numbers -1 and 8
    // must count as not compressed.
    for (int32_t format = -1; format <= 8; ++format) {
        EXPECT_EQ(IsLagFormatCompressed(format), format >= 4 && format <= 7) << format;
    }
}

TEST(LagLzss, StreamsDecodeByTheRingAndStopAtTheSize)
{
    struct Case {
        const char* label;
        std::vector<uint8_t> source;
        int64_t size;
        // 1 when the whole size was produced, 0 when the source ran out first. A requested size of
        // zero also gives 0.
        int result;
        std::vector<uint8_t> output;  // the first bytes of the destination
    };
    // Flag bits are taken from the lowest up: 1 is a literal byte, 0 a two-byte reference. In a
    // reference the first byte and the high half of the second give the ring position, and the low
    // half plus 3 gives the length: F0 F0 is position 0xFF0 with length 3, F0 F1 length 4, F0 FF
    // length 18. Writing starts at 0xFF0, so an overlapping reference there reads bytes it has
    // just written and turns one A into a run.
    const Case cases[] = {
        // A reference before any literal copies the cleared ring.
        {"reference first", {0x00, 0xF0, 0xF0}, 3, 1, {0, 0, 0}},
        // A literal at 0xFF0 repeated by an overlapping reference of 18,
        // cut off at the size.
        {"overlap cut at size", {0x01, 'A', 0xF0, 0xFF}, 5, 1, {'A', 'A', 'A', 'A', 'A'}},
        {"overlap whole", {0x01, 'A', 0xF0, 0xF1}, 5, 1, {'A', 'A', 'A', 'A', 'A'}},
        // Two literals, then a reference to the first of them (0xFF0).
        {"back reference", {0x03, 'x', 'y', 0xF0, 0xF0}, 5, 1, {'x', 'y', 'x', 'y', 'x'}},
        // The source runs out: what was written stays, the rest untouched.
        {"no flag byte", {}, 4, 0, {0xAA, 0xAA, 0xAA, 0xAA}},
        {"literal missing", {0x01}, 2, 0, {0xAA, 0xAA}},
        {"reference half", {0x01, 'q', 0xF0}, 3, 0, {'q', 0xAA, 0xAA}},
        {"size zero", {0x01, 'q'}, 0, 0, {0xAA}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> destination(32, 0xAA);
        // An exact-size copy, so that a read past the end shows under ASan.
        std::vector<uint8_t> source(c.source);
        int result = DecodeLzss(source.data(), source.size(), destination.data(), c.size, nullptr);
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_TRUE(std::equal(c.output.begin(), c.output.end(), destination.begin())) << c.label;
        // The byte after the expected output must be untouched, whether decoding ended at the size
        // or for lack of input.
        EXPECT_EQ(destination[c.output.size()], 0xAA) << c.label;
    }
}

TEST(LagLzss, EncoderFixturesRoundTrip)
{
    std::vector<std::vector<uint8_t>> inputs;
    inputs.push_back(std::vector<uint8_t>(5000, 0));  // all from the cleared ring
    std::vector<uint8_t> mixed;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int i = 0; i < 6000; ++i) {
        // Unsigned arithmetic wraps by definition. The top byte is used as noise because the low
        // bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        // Runs and repeats with noise, and long enough to wrap the ring.
        mixed.push_back(i % 700 < 300 ? static_cast<uint8_t>(i % 7) : static_cast<uint8_t>(state >> 24));
    }
    inputs.push_back(mixed);
    // Short and of odd length, so the repeated pair ends halfway and an overlapping reference has
    // to stop there.
    inputs.push_back({'a', 'b', 'a', 'b', 'a', 'b', 'a'});
    for (const std::vector<uint8_t>& input : inputs) {
        std::vector<uint8_t> stream = LzssEncode(input);
        std::vector<uint8_t> output(input.size());
        // The size passed is that of the input, so a result of 1 means the stream really carried
        // all of it.
        EXPECT_EQ(DecodeLzss(stream.data(), stream.size(), output.data(), static_cast<int64_t>(output.size()), nullptr),
                  1);
        EXPECT_EQ(output, input);
    }
}

TEST(LagPixels, ConversionsBetweenOtherLayouts)
{
    struct Case {
        int32_t from;
        std::vector<uint8_t> source;
        int32_t to;
        std::vector<uint8_t> target;
    };
    // Integer division rounds down: 16 * 15 / 255 is 0 while 17 gives 1, and 4368 * 15 / 65535 is
    // 0 while 4369 gives 1. From float, 2.0 * 15 = 30 keeps its low four bits, 14; -1.0 gives -15,
    // whose low four bits are 1; and 1.5 * 65535 is cut to 98302, which leaves 32766 in 16 bits.
    // The expected floats use the same product of value and reciprocal, since an exact comparison
    // of bytes would fail on a differently rounded last bit.
    const Case cases[] = {
        // 32 -> 16: v * 15 / 255 with integer division.
        {1, LagPixel32(255, 16, 17, 0), 0, LagPixel16(15, 0, 1, 0)},
        // 16 -> 64: v * 65535 / 15.
        {0, LagPixel16(15, 1, 0, 7), 2, LagPixel64(65535, 4369, 0, 30583)},
        // 64 -> 16 and 32 -> 64.
        {2, LagPixel64(65535, 4368, 4369, 0), 0, LagPixel16(15, 0, 1, 0)},
        {1, LagPixel32(255, 1, 0, 128), 2, LagPixel64(65535, 257, 0, 32896)},
        // integer -> float: v * (1 / max) in single precision.
        {1, LagPixel32(255, 0, 51, 1), 3, LagPixel128(255 * (1.0f / 255), 0.0f, 51 * (1.0f / 255), 1.0f / 255)},
        {0, LagPixel16(15, 5, 0, 3), 7, LagPixel128(15 * (1.0f / 15), 5 * (1.0f / 15), 0.0f, 3 * (1.0f / 15))},
        // float -> 16 and -> 64 keep the low bits of the truncation.
        {3, LagPixel128(1.0f, 0.5f, 2.0f, -1.0f), 0, LagPixel16(15, 7, 14, 1)},
        {3, LagPixel128(1.0f, 0.5f, 1.5f, 0.0f), 2, LagPixel64(65535, 32767, 32766, 0)},
        // same layout: copied; the compressed numbers count as 0..3.
        {6, LagPixel64(1, 2, 3, 4), 2, LagPixel64(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        // The four extra bytes catch a conversion that writes a wider pixel than the target layout
        // has.
        std::vector<uint8_t> target(c.target.size() + 4, 0xAA);
        ConvertPixelFormat(1, 1, c.from, c.source.data(), c.to, target.data(), nullptr);
        EXPECT_TRUE(std::equal(c.target.begin(), c.target.end(), target.begin())) << c.from << " -> " << c.to;
        EXPECT_EQ(target[c.target.size()], 0xAA);
    }
}

TEST(LagReader, KitTexturesAndSurfacesTakeTheirPixelsFromTheReader)
{
    HeadlessGame game;
    game.WriteFile("gf\\test.dat", LagWriter()
                                       .AddLzss("black", 3, 2, LAG_FORMAT_32_LZSS,
                                                Join({LagPixel32(1, 2, 3, 4), LagPixel32(5, 6, 7, 8),
                                                      LagPixel32(9, 10, 11, 12), LagPixel32(0, 0, 0, 255),
                                                      LagPixel32(0, 0, 0, 0), LagPixel32(255, 255, 255, 255)}))
                                       .Bytes());
    KitTexture texture, missing;
    KitSurface surface;
    std::vector<uint32_t> surfacePixels;
    // The objects are created inside frame 0, while the game is running, and the results are
    // looked at there too.
    game.OnFrame([&](int frame, HeadlessFrameInput&) {
        if (frame != 0) return;
        texture = CreateTexture("gf\\test.dat", "Black", 1, nullptr);
        missing = CreateTexture("gf\\test.dat", "white", 1, nullptr);
        // The folder name is matched without regard to case here, just as the entry name Black is
        // above.
        surface = CreateSurface("gf\\TEST.dat", "black", KIT_SURFACE_PICTURE, nullptr);
        // The pixels are copied out during the frame, so the comparison after Run does not need
        // the surface to exist any longer.
        if (const KitImage* image = GetSurfaceImage(surface)) surfacePixels = image->pixels;
        EXPECT_TRUE(IsTextureLoaded(texture));
        EXPECT_EQ(GetTextureWidth(texture), 3);
        EXPECT_EQ(GetTextureHeight(texture), 2);
        EXPECT_FALSE(IsTextureLoaded(missing));
    });
    game.Run(2);
    EXPECT_EQ(surfacePixels, (std::vector<uint32_t>{0x04030201, 0x08070605, 0x0C0B0A09, 0xFF000000, 0, 0xFFFFFFFF}));
}

}  // namespace
