// DirectX .x models: the loader keeps the file's left-handed frame, frames,
// materials and texture names, and turns any bad file into an empty model.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/context.h"
#include "kit/kit.h"
#include "support/headless_game.h"

// Assimp 5.2's .x reader leaks the objects it was building when it stops on
// an error in a file (a few hundred bytes per damaged file); that is its
// fault, not the kit's.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer matches this as a substring against the frames of a leak's stack, so a leak
    // whose stack does not pass through the library is still reported.
    return "leak:libassimp.so\n";
}

namespace {

// Two quads, one per material, under a frame moved 10 along x. The first
// quad faces -z (clockwise from there), the second +z. The first material
// is declared at the top and referenced by name; the second names a texture.
const char* const kTwoQuads = R"(xof 0303txt 0032
// two quads
Material Red {
  1.000000;0.000000;0.000000;1.000000;;
  10.000000;
  0.000000;0.000000;0.000000;;
  0.000000;0.000000;0.000000;;
}
Frame Root {
  FrameTransformMatrix {
    1.0,0.0,0.0,0.0,
    0.0,1.0,0.0,0.0,
    0.0,0.0,1.0,0.0,
    10.0,0.0,0.0,1.0;;
  }
  Mesh Quads {
    8;
    0.0;0.0;0.0;,
    1.0;0.0;0.0;,
    1.0;1.0;0.0;,
    0.0;1.0;0.0;,
    0.0;0.0;5.0;,
    1.0;0.0;5.0;,
    1.0;1.0;5.0;,
    0.0;1.0;5.0;;
    2;
    4;0,3,2,1;,
    4;4,5,6,7;;
    MeshMaterialList {
      2;
      2;
      0,
      1;;
      {Red}
      Material Green {
        0.000000;1.000000;0.000000;0.500000;;
        5.000000;
        0.000000;0.000000;0.000000;;
        0.000000;0.000000;0.000000;;
        TextureFilename {
          "skin.png";
        }
      }
    }
    MeshNormals {
      2;
      0.0;0.0;-1.0;,
      0.0;0.0;1.0;;
      2;
      4;0,0,0,0;,
      4;1,1,1,1;;
    }
    MeshTextureCoords {
      8;
      0.0;0.25;,
      1.0;0.25;,
      1.0;0.0;,
      0.0;0.0;,
      0.0;1.0;,
      1.0;1.0;,
      1.0;0.0;,
      0.0;0.0;;
    }
  }
}
)";

// Copies by length, not up to a terminator, so zero bytes inside the binary cases reach the file
// too.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Encodes an image of one colour in memory. The bytes B, G, R, A match a 0xAARRGGBB word on a
// little-endian machine: 0xFF102030 lies in memory as 30 20 10 FF.
std::vector<uint8_t> Png(int width, int height, uint32_t argb)
{
    png_image image;
    // libpng's simplified API wants the struct zeroed and its version set before the first call.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
    png_alloc_size_t size = 0;
    // With a null buffer libpng stores nothing and only puts the needed byte count in size; the
    // second call then writes into a buffer of that length.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    // The second call sets size to the bytes it really wrote, so the vector is cut to that.
    out.resize(size);
    return out;
}

// Binary .x tokens: names, brace pairs, integer and float lists.
class BinaryX {
public:
    // The closing 0032 of the header is the float width in bits, which is why Floats writes four
    // bytes for a value.
    BinaryX() { Append("xof 0303bin 0032"); }
    // A name is its token, a 32-bit length and the characters with no terminator. Like the other
    // token writers it returns the object, so a file is built as one chain in file order.
    BinaryX& Name(const std::string& name)
    {
        Word(1);
        Dword(static_cast<uint32_t>(name.size()));
        Append(name);
        return *this;
    }
    // Nothing here counts braces: the caller must match each Open with a Close.
    BinaryX& Open()
    {
        Word(0x0A);
        return *this;
    }
    BinaryX& Close()
    {
        Word(0x0B);
        return *this;
    }
    // One token covers the whole list: Ints({1, 4}) gives the token 6, the count 2, then the
    // values 1 and 4. Neighbouring numbers of a template can therefore share a list.
    BinaryX& Ints(const std::vector<uint32_t>& values)
    {
        Word(6);
        Dword(static_cast<uint32_t>(values.size()));
        for (uint32_t v : values) Dword(v);
        return *this;
    }
    BinaryX& Floats(const std::vector<float>& values)
    {
        Word(7);
        Dword(static_cast<uint32_t>(values.size()));
        for (float v : values) {
            uint32_t bits;
            // Copies the bit pattern; a cast would convert the value, so that 1.0f became 1
            // instead of 0x3F800000.
            memcpy(&bits, &v, 4);
            Dword(bits);
        }
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void Append(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    // Shifts put the low byte first whatever the host's byte order: 0x0A becomes 0A 00.
    void Word(uint16_t v)
    {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Dword(uint32_t v)
    {
        Word(static_cast<uint16_t>(v));
        Word(static_cast<uint16_t>(v >> 16));
    }
    std::vector<uint8_t> bytes_;
};

// The compressed variant of a text file: after the header, the unpacked
// size, then one MSZIP block (unpacked size, packed size, "CK", raw
// deflate data).
std::vector<uint8_t> Compressed(const std::string& text)
{
    // Drops the 16 characters of the text header, "xof 0303txt 0032", since the packed variant has
    // its own. A shorter text than that makes substr throw.
    std::string body = text.substr(16);
    z_stream z{};
    // Negative window bits ask zlib for raw deflate, without its own header and checksum, which is
    // what an MSZIP block holds after "CK".
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this input, so one deflate call with Z_FINISH has room
    // to complete the stream.
    std::vector<uint8_t> packed(deflateBound(&z, body.size()));
    z.next_in = reinterpret_cast<Bytef*>(body.data());
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    std::string out = "xof 0303tzip0032";
    // Appends the low bytes of v, lowest first. Higher bytes are dropped silently, so a two-byte
    // field holds at most 65535.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The file's unpacked size counts the 16 header characters as well, so it is text.size(); the
    // block's own size below covers the body alone.
    put(static_cast<uint32_t>(text.size()), 4);
    put(static_cast<uint32_t>(body.size()), 2);
    // The packed size includes the two bytes of "CK", hence the 2 added.
    put(static_cast<uint32_t>(packed.size() + 2), 2);
    out += "CK";
    out.append(packed.begin(), packed.end());
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Encodes an image of one colour in memory, for the case where a material's image is not a PNG.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and enlarges it as needed; the caller has
    // to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and the quality is set after
    // them or it would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row is enough: the loop hands the same pixels to the encoder for each scanline, and the
    // library advances next_scanline.
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and stores the final buffer and size, so the copy has to
    // come after it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the memory destination's buffer.
    free(buffer);
    return out;
}

// Filled by ArchiveLoader. It is a global that outlives a test, so a test that compares it clears
// it first.
std::vector<std::string> LoaderRequests;

const char* ArchiveLoader(KitImage& image, const char* archive, const char* entry, KitProgressCallback)
{
    LoaderRequests.push_back(std::string(archive) + "|" + entry);
    if (strcmp(entry, "hull") != 0) return "Can't Load LAG File";
    image.width = 2;
    image.height = 2;
    image.pixels.assign(4, 0xFFFFFFFF);
    return nullptr;
}

// Renders the model once and returns what the headless back end kept.
KitModelRender RenderOnce(HeadlessKit& kit, KitModel model)
{
    // Counted before the call, so the check shows that one Render adds exactly one record, even
    // for a model with no meshes.
    size_t before = kit.Record().renders.size();
    Render(model);
    EXPECT_EQ(kit.Record().renders.size(), before + 1);
    return kit.Record().renders.back();
}

TEST(XFile, TextFileLoadsMeshesMaterialsAndTextures)
{
    HeadlessKit kit;
    // Written as Ufo.x with a slash and opened as ufo.x with a backslash, so the lookup has to
    // accept both differences.
    kit.Folder().Write("gf/Ufo.x", Bytes(kTwoQuads));
    kit.Folder().Write("gf/skin.png", Png(4, 2, 0xFF102030));
    SetModelTextureArchive("gf\\3dbg.dat");
    KitModel model = CreateModelFromX("gf\\ufo.x", nullptr);
    KitModelRender render = RenderOnce(kit, model);
    EXPECT_EQ(render.kind, KitModelKind::XFile);
    EXPECT_EQ(render.name, "gf\\ufo.x");
    // ASSERT: the checks below index the two meshes.
    ASSERT_EQ(render.meshes.size(), 2u);
    int vertices = 0;
    int faces = 0;
    for (const KitMeshDraw& mesh : render.meshes) {
        vertices += mesh.vertices;
        faces += mesh.faces;
    }
    // Four corners for each quad, and each quad split into two triangles: 8 vertices and 4 faces
    // over both meshes.
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(faces, 4);

    const KitMeshDraw& red = render.meshes[0];
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    EXPECT_FLOAT_EQ(red.a, 1.0f);
    EXPECT_TRUE(red.textureName.empty());
    const KitMeshDraw& green = render.meshes[1];
    EXPECT_FLOAT_EQ(green.g, 1.0f);
    EXPECT_FLOAT_EQ(green.a, 0.5f);
    // The file says only "skin.png"; the model's folder is put in front. The file exists there, so
    // the archive set above does not appear in the name.
    EXPECT_EQ(green.textureName, "gf\\skin.png");
    EXPECT_TRUE(green.textureLoaded);

    // The file's frame: z kept as written (no mirroring), the frame's move
    // applied, v as written, and the first quad still wound clockwise as
    // seen from -z.
    ModelObject* object = Kit().models.Find(model.id);
    ASSERT_NE(object, nullptr);
    const KitMeshData& first = object->meshes[0].data;
    for (const KitMeshVertex& v : first.vertices) {
        // The corners have x from 0 to 1, and the frame adds 10.
        EXPECT_GE(v.x, 10.0f);
        EXPECT_LE(v.x, 11.0f);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.nz, -1.0f);
        // The lower corners are written with v 0.25; a loader that flipped v would give 0.75.
        if (v.y == 0.0f) {
            EXPECT_FLOAT_EQ(v.v, 0.25f);
        }
    }
    for (const KitMeshVertex& v : object->meshes[1].data.vertices) EXPECT_FLOAT_EQ(v.z, 5.0f);
    const KitMeshVertex& a = first.vertices[first.indices[0]];
    const KitMeshVertex& b = first.vertices[first.indices[1]];
    const KitMeshVertex& c = first.vertices[first.indices[2]];
    // The z part of the cross product of the first triangle's edges. For corners 0, 3, 2, at
    // (10,0), (10,1), (11,1), it is 0 * 1 - 1 * 1 = -1: negative is clockwise with x to the right
    // and y up.
    double crossZ = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
    EXPECT_LT(crossZ, 0.0);
}

// The image is stored as skin.png in each case, even when it holds JPEG data, so the format has to
// be told from the contents and not from the extension.
TEST(XFile, MaterialImagesArePngOrJpegFiles)
{
    // The two images differ in width, 8 against 4, so the width checked below also shows which one
    // was decoded.
    std::vector<uint8_t> jpeg = Jpeg(8, 4, 200, 100, 50);
    std::vector<uint8_t> png = Png(4, 2, 0xFF102030);
    struct Case {
        const char* label;
        std::vector<uint8_t> image;
        bool loaded;
        int32_t width;
    };
    // The cuts fall early in the data: a PNG's signature and header chunk take 33 bytes, so 30
    // bytes end inside that chunk.
    const Case cases[] = {
        {"jpeg", jpeg, true, 8},
        {"png", png, true, 4},
        {"cut-off jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 40), false, 0},
        {"cut-off png", std::vector<uint8_t>(png.begin(), png.begin() + 30), false, 0},
        {"neither", std::vector<uint8_t>(100, 7), false, 0},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        kit.Folder().Write("gf/ufo.x", Bytes(kTwoQuads));
        kit.Folder().Write("gf/skin.png", c.image);
        KitModelRender render = RenderOnce(kit, CreateModelFromX("gf\\ufo.x", nullptr));
        // An unreadable image costs the model its texture, not its meshes.
        ASSERT_EQ(render.meshes.size(), 2u) << c.label;
        EXPECT_EQ(render.meshes[1].textureLoaded, c.loaded) << c.label;
        ModelObject* model = Kit().models.Find(render.model);
        // Material 1 is Green, the one that names a texture. The width reads 0 when its image did
        // not load.
        EXPECT_EQ(GetTextureWidth(model->materials[1].texture), c.width) << c.label;
    }
}

TEST(XFile, TextureNamesFallBackToTheArchive)
{
    HeadlessKit kit;
    LoaderRequests.clear();
    SetImageLoader(ArchiveLoader);
    std::string text = kTwoQuads;
    // The doubled backslash is C++ escaping; the model file gets a single one, tex\hull.bmp.
    text.replace(text.find("skin.png"), 8, "tex\\hull.bmp");
    kit.Folder().Write("gf/ufo2.x", Bytes(text));
    SetModelTextureArchive("gf\\3dbg.dat");
    KitModelRender render = RenderOnce(kit, CreateModelFromX("gf\\ufo2.x", nullptr));
    ASSERT_EQ(render.meshes.size(), 2u);
    // No such file: the name as given, then without folder and extension.
    EXPECT_EQ(LoaderRequests, (std::vector<std::string>{"gf\\3dbg.dat|tex\\hull.bmp", "gf\\3dbg.dat|hull"}));
    // A texture from the archive is named by archive and entry, joined with a bar, using the entry
    // that succeeded.
    EXPECT_EQ(render.meshes[1].textureName, "gf\\3dbg.dat|hull");
    EXPECT_TRUE(render.meshes[1].textureLoaded);
    EXPECT_EQ(Kit().textures.Count(), 1u);  // the failed first try is not kept
}

TEST(XFile, BinaryAndCompressedFilesLoadToo)
{
    HeadlessKit kit;
    // One quad facing -z with a blue material, under no frame.
    BinaryX file;
    // A template is its type name, the object's own name if it has one, and then the brace; the
    // material templates below go without a name.
    file.Name("Mesh").Name("Quad").Open();
    // The vertex count 4, then three floats for each corner.
    file.Ints({4}).Floats({0, 0, 2, 0, 1, 2, 1, 1, 2, 1, 0, 2});
    // One face of four corners, with their indices.
    file.Ints({1, 4, 0, 1, 2, 3});
    // One material, one face entry, and that face uses material 0.
    file.Name("MeshMaterialList").Open().Ints({1, 1, 0});
    // Eleven floats in the order of the text form: four of face colour, the power, three of
    // specular and three of emissive colour.
    file.Name("Material").Open().Floats({0, 0, 1, 1, 4, 0, 0, 0, 0, 0, 0}).Close();
    // Material closed itself above; these close the material list and then the mesh.
    file.Close().Close();
    kit.Folder().Write("blue.x", file.Bytes());
    KitModel model = CreateModelFromX("blue.x", nullptr);
    KitModelRender render = RenderOnce(kit, model);
    ASSERT_EQ(render.meshes.size(), 1u);
    EXPECT_EQ(render.meshes[0].vertices, 4);
    EXPECT_EQ(render.meshes[0].faces, 2);
    EXPECT_FLOAT_EQ(render.meshes[0].b, 1.0f);
    EXPECT_FLOAT_EQ(render.meshes[0].r, 0.0f);
    const KitMeshData& mesh = Kit().models.Find(model.id)->meshes[0].data;
    for (const KitMeshVertex& v : mesh.vertices) EXPECT_FLOAT_EQ(v.z, 2.0f);

    // The compressed text variant reads as the plain one.
    kit.Folder().Write("packed.x", Compressed(kTwoQuads));
    KitModelRender packed = RenderOnce(kit, CreateModelFromX("packed.x", nullptr));
    ASSERT_EQ(packed.meshes.size(), 2u);
    EXPECT_EQ(packed.meshes[0].vertices + packed.meshes[1].vertices, 8);
    EXPECT_FLOAT_EQ(packed.meshes[1].a, 0.5f);
}

TEST(XFile, BadFilesGiveAnEmptyModel)
{
    std::string text = kTwoQuads;
    // Swaps the first match only, so a pattern must carry enough context to hit the right number:
    // "2;" alone occurs several times in the model. A pattern that is not found makes replace
    // throw, so a case cannot silently test the undamaged text.
    auto replaced = [&](const char* from, const char* to) {
        std::string out = text;
        out.replace(out.find(from), strlen(from), to);
        return out;
    };
    std::vector<uint8_t> packed = Compressed(text);
    // Damaged before packing, so the stream itself unpacks and the bad index, 8 where the vertices
    // end at 7, is met only in the unpacked text.
    std::vector<uint8_t> badPacked = Compressed(replaced("4;4,5,6,7;;", "4;4,5,6,8;;"));
    std::string garbage = "xof 0303bin 0032";
    // A fixed formula gives the same bytes on each run; they start 11, 48, 85.
    for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    struct Case {
        const char* label;
        std::string contents;
    };
    // The limits being crossed: 8 vertices make 0 to 7 the valid face indices, and 2 normals make
    // 0 and 1 the valid normal indices. 4000000000 does not fit a signed 32-bit count, while
    // 900000 does but has far too few numbers behind it.
    const Case cases[] = {
        {"truncated", text.substr(0, text.size() / 2)},
        {"header only", text.substr(0, 16)},
        {"empty", ""},
        {"not a model", "hello world, this is not a model file"},
        {"huge vertex count", replaced("    8;\n", "    4000000000;\n")},
        {"count beyond the numbers", replaced("    8;\n", "    900000;\n")},
        {"negative face count", replaced("    2;\n    4;0,3", "    -2;\n    4;0,3")},
        {"negative coordinate count", replaced("MeshTextureCoords {\n      8;", "MeshTextureCoords {\n      -8;")},
        {"face index out of range", replaced("4;4,5,6,7;;", "4;4,5,6,70;;")},
        {"face index one past the end", replaced("4;4,5,6,7;;", "4;4,5,6,8;;")},
        {"normal index out of range", replaced("4;1,1,1,1;;", "4;1,1,1,2;;")},
        {"binary garbage", garbage},
        {"compressed garbage", "xof 0303tzip0032" + std::string(100, 'C') + "KCKCK"},
        {"compressed, cut off", std::string(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2))},
        {"compressed, bad face inside", std::string(badPacked.begin(), badPacked.end())},
    };
    for (const Case& c : cases) {
        HeadlessKit kit;
        kit.Folder().Write("gf/bad.x", Bytes(c.contents));
        KitModel model = CreateModelFromX("gf\\bad.x", nullptr);
        // A bad file still gives a valid handle; the failure shows only as a model without meshes.
        ASSERT_TRUE(model) << c.label;
        KitModelRender render = RenderOnce(kit, model);
        EXPECT_TRUE(render.meshes.empty()) << c.label;
        EXPECT_EQ(Kit().textures.Count(), 0u) << c.label;
    }
    HeadlessKit kit;
    // No file is written for this one, so it covers a failed open where the table covers failed
    // parsing.
    KitModel missing = CreateModelFromX("gf\\nothing.x", nullptr);
    EXPECT_TRUE(RenderOnce(kit, missing).meshes.empty());
    // Set-up calls on it are no-ops.
    SetTexture(missing, 0, KitTexture{}, -1, -1);
    SetMaterialColor(missing, 1, 1, 1, 1, -1);
    // Rendered again to show that the set-up calls added no mesh.
    EXPECT_TRUE(RenderOnce(kit, missing).meshes.empty());
}

}  // namespace
