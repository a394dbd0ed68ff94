// DirectX .x models through Assimp, kept in the file's own left-handed
// frame, with the frames' transforms baked into the vertices.
//
// Assimp trusts the counts a file declares and sizes its arrays by them
// before reading the elements, so a damaged file could ask for gigabytes.
// Before Assimp sees a file it is checked: a size limit, compressed files
// unpacked here within a limit, in text files no integer larger than the
// number of numbers in the file (no count can be larger) and no face
// naming a missing vertex, and a memory limit on the import itself, which
// is all that guards the binary variant.
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/resource.h>
#include <zlib.h>

#include <assimp/Importer.hpp>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kit/context.h"
#include "kit/files.h"
#include "kit/graphics.h"
#include "kit/image_decode.h"
#include "kit/log.h"
#include "kit/scene3d_internal.h"

namespace {

constexpr size_t kMaxFileBytes = 8u << 20;
// What one import may allocate beyond what the process holds already.
constexpr size_t kImportMemoryBytes = 1u << 30;
// Compressed files: the largest unpacked block.
constexpr size_t kMszipBlockBytes = 32786;
constexpr size_t kMaxUnpackedBytes = 64u << 20;
constexpr size_t kHeaderBytes = 16;

enum class XFormat { Text, Binary, Compressed, Unknown };

XFormat ReadFormat(const std::vector<uint8_t>& data)
{
    if (data.size() < kHeaderBytes || memcmp(data.data(), "xof ", 4) != 0) return XFormat::Unknown;
    const char* format = reinterpret_cast<const char*>(data.data()) + 8;
    if (strncmp(format, "txt ", 4) == 0) return XFormat::Text;
    if (strncmp(format, "bin ", 4) == 0) return XFormat::Binary;
    if (strncmp(format, "tzip", 4) == 0 || strncmp(format, "bzip", 4) == 0) return XFormat::Compressed;
    return XFormat::Unknown;
}

bool IsSeparator(char c)
{
    return isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',' || c == '{' || c == '}' || c == '"' ||
           c == '<' || c == '>';
}

struct TextToken {
    enum Kind : uint8_t { Number, Name, Open, Close } kind = Number;
    bool integer = false;  // Number: no point, no exponent
    bool negative = false;
    bool faceList = false;  // Name: "Mesh" or "MeshNormals", whose faces name vertices
    uint64_t value = 0;     // Number: magnitude of an integer, saturated
};

// The faces of a Mesh or MeshNormals body from token `i` on (just past its
// opening brace): a count n, 3n numbers, a face count, then per face an
// index count and that many indices, each below n.
bool CheckFaces(const std::vector<TextToken>& tokens, size_t i)
{
    auto number = [&](bool integer, uint64_t& value) {
        if (i >= tokens.size() || tokens[i].kind != TextToken::Number) return false;
        if (integer && (!tokens[i].integer || tokens[i].negative)) return false;
        value = tokens[i++].value;
        return true;
    };
    uint64_t count = 0;
    uint64_t unused = 0;
    if (!number(true, count)) return false;
    for (uint64_t k = 0; k < count * 3; ++k) {
        if (!number(false, unused)) return false;
    }
    uint64_t faces = 0;
    if (!number(true, faces)) return false;
    for (uint64_t f = 0; f < faces; ++f) {
        uint64_t corners = 0;
        if (!number(true, corners)) return false;
        for (uint64_t k = 0; k < corners; ++k) {
            uint64_t index = 0;
            if (!number(true, index) || index >= count) return false;
        }
    }
    return true;
}

// Checks a text file and returns the text to import. Counts are read as
// unsigned integers, so no integer may exceed the number of numbers in the
// file; a negative integer (a float written without a point where a float
// is read) is given a ".0" so that it can never be taken for a count; and
// every face of a mesh and of its normals must name an existing vertex.
// Braces must balance: Assimp leaks what it has built when a file ends
// inside an object.
bool PrepareText(const std::vector<uint8_t>& data, std::string& out)
{
    const char* p = reinterpret_cast<const char*>(data.data());
    const char* end = p + data.size();
    out.assign(p, p + kHeaderBytes);
    out.reserve(data.size() + data.size() / 8);
    p += kHeaderBytes;
    std::vector<TextToken> tokens;
    uint64_t largest = 0;
    while (p < end) {
        char c = *p;
        if (c == '"' || c == '<') {
            const char* close = static_cast<const char*>(memchr(p + 1, c == '"' ? '"' : '>', end - p - 1));
            const char* stop = close ? close + 1 : end;
            out.append(p, stop);
            p = stop;
        } else if (c == '#' || (c == '/' && p + 1 < end && p[1] == '/')) {
            const char* line = static_cast<const char*>(memchr(p, '\n', end - p));
            const char* stop = line ? line : end;
            out.append(p, stop);
            p = stop;
        } else if (isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && p + 1 < end && isdigit(static_cast<unsigned char>(p[1])))) {
            const char* start = p;
            TextToken token;
            token.negative = c == '-';
            if (token.negative) ++p;
            while (p < end && isdigit(static_cast<unsigned char>(*p))) {
                if (token.value < (uint64_t{1} << 40)) token.value = token.value * 10 + static_cast<uint64_t>(*p - '0');
                ++p;
            }
            token.integer = !(p < end && (*p == '.' || *p == 'e' || *p == 'E'));
            while (p < end && !IsSeparator(*p)) ++p;
            out.append(start, p);
            if (token.integer && token.negative) out.append(".0");
            if (token.integer && !token.negative && token.value > largest) largest = token.value;
            tokens.push_back(token);
        } else if (IsSeparator(c)) {
            if (c == '{' || c == '}') tokens.push_back(TextToken{c == '{' ? TextToken::Open : TextToken::Close});
            out.push_back(c);
            ++p;
        } else {
            // A name: up to the next separator.
            const char* start = p;
            while (p < end && !IsSeparator(*p)) ++p;
            std::string_view name(start, static_cast<size_t>(p - start));
            TextToken token{TextToken::Name};
            token.faceList = name == "Mesh" || name == "MeshNormals";
            tokens.push_back(token);
            out.append(start, p);
        }
    }
    if (largest > tokens.size()) return false;
    // A cut-off file: its braces do not close.
    long depth = 0;
    for (const TextToken& token : tokens) {
        depth += token.kind == TextToken::Open ? 1 : token.kind == TextToken::Close ? -1 : 0;
        if (depth < 0) return false;
    }
    if (depth != 0) return false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TextToken::Name || !tokens[i].faceList) continue;
        size_t body = i + 1;
        if (body < tokens.size() && tokens[body].kind == TextToken::Name) body += 1;  // the object's own name
        // A template declaration or a reference has no body of numbers.
        if (body >= tokens.size() || tokens[body].kind != TextToken::Open) continue;
        if (body + 1 < tokens.size() && tokens[body + 1].kind != TextToken::Number) continue;
        if (!CheckFaces(tokens, body + 1)) return false;
    }
    return true;
}

// Unpacks a compressed file into the plain variant of the same content
// ("tzip" to "txt ", "bzip" to "bin "), at most kMaxUnpackedBytes. After
// the header: the unpacked size, then blocks of {unpacked size, packed
// size counting the "CK", "CK", raw deflate data}; each block's dictionary
// is the block before.
bool Unpack(const std::vector<uint8_t>& data, std::vector<uint8_t>& out)
{
    out.assign(data.begin(), data.begin() + kHeaderBytes);
    memcpy(out.data() + 8, data[8] == 't' ? "txt " : "bin ", 4);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    std::vector<uint8_t> block(kMszipBlockBytes + 2);
    size_t previous = 0;  // bytes of the last block, at the end of `out`
    size_t pos = kHeaderBytes + 4;
    bool good = pos < data.size();
    while (good && pos + 6 <= data.size()) {
        size_t packed = data[pos + 2] | static_cast<size_t>(data[pos + 3]) << 8;
        good = packed >= 2 && data[pos + 4] == 'C' && data[pos + 5] == 'K' && pos + 4 + packed <= data.size();
        if (!good) break;
        inflateReset(&z);
        if (previous > 0) inflateSetDictionary(&z, out.data() + out.size() - previous, static_cast<uInt>(previous));
        z.next_in = const_cast<Bytef*>(data.data() + pos + 6);
        z.avail_in = static_cast<uInt>(packed - 2);
        z.next_out = block.data();
        z.avail_out = static_cast<uInt>(block.size());
        int result = inflate(&z, Z_SYNC_FLUSH);
        size_t produced = block.size() - z.avail_out;
        good = (result == Z_OK || result == Z_STREAM_END) && out.size() + produced <= kMaxUnpackedBytes;
        out.insert(out.end(), block.begin(), block.begin() + static_cast<long>(produced));
        previous = produced;
        pos += 4 + packed;
    }
    inflateEnd(&z);
    return good && out.size() > kHeaderBytes;
}

// Bytes of private writable memory the process holds (VmData), or 0.
size_t DataBytes()
{
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kilobytes = 0;
    while (fgets(line, sizeof line, status)) {
        if (sscanf(line, "VmData: %zu kB", &kilobytes) == 1) break;
    }
    fclose(status);
    return kilobytes * 1024;
}

// Lowers the data limit for the duration of an import, so that an
// allocation sized by a damaged count fails (and Assimp gives up) instead
// of taking the machine's memory.
class ImportMemoryLimit {
public:
    ImportMemoryLimit()
    {
        size_t used = DataBytes();
        if (used == 0 || getrlimit(RLIMIT_DATA, &saved_) != 0) return;
        rlimit lowered = saved_;
        rlim_t cap = static_cast<rlim_t>(used + kImportMemoryBytes);
        if (lowered.rlim_cur != RLIM_INFINITY && lowered.rlim_cur <= cap) return;
        lowered.rlim_cur = cap;
        active_ = setrlimit(RLIMIT_DATA, &lowered) == 0;
    }
    ~ImportMemoryLimit()
    {
        if (active_) setrlimit(RLIMIT_DATA, &saved_);
    }
    ImportMemoryLimit(const ImportMemoryLimit&) = delete;
    ImportMemoryLimit& operator=(const ImportMemoryLimit&) = delete;

private:
    rlimit saved_{};
    bool active_ = false;
};

// The folder part of a game path, with its separator ("gf\" of "gf\ufo.x").
std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A material's image: a PNG or JPEG file of that name beside the model,
// else the entry of that name in the model texture archive, else the entry
// named without folder and extension.
KitTexture LoadMaterialTexture(const std::string& modelPath, const std::string& name)
{
    std::string file = FolderOf(modelPath) + name;
    if (KitFileExists(file)) {
        std::vector<uint8_t> data;
        KitImage image;
        if (KitReadFile(file, data) && data.size() <= kMaxFileBytes && KitDecodeImageFile(data, image)) {
            return KitCreateTextureFromImage(file, image);
        }
        KitLog("Error cannot decode %s", file.c_str());
    }
    const std::string& archive = Kit().scene3d.modelTextureArchive;
    KitTexture texture = CreateTexture(archive.c_str(), name.c_str(), 1, nullptr);
    if (IsTextureLoaded(texture)) return texture;
    std::string base = name;
    size_t slash = base.find_last_of("\\/");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    if (base.empty() || base == name) return texture;
    Release(texture);
    return CreateTexture(archive.c_str(), base.c_str(), 1, nullptr);
}

uint32_t PackColor(const aiColor4D& c)
{
    auto channel = [](float v) {
        float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
    };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Adds the meshes of a node and its children; false when a face names a
// vertex the mesh does not have.
bool AddNodeMeshes(ModelObject& model, const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent)
{
    aiMatrix4x4 transform = parent * node.mTransformation;
    aiMatrix3x3 normalMatrix(transform);
    normalMatrix.Inverse().Transpose();
    for (unsigned n = 0; n < node.mNumMeshes; ++n) {
        if (node.mMeshes[n] >= scene.mNumMeshes) continue;
        const aiMesh& source = *scene.mMeshes[node.mMeshes[n]];
        if (!(source.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
        ModelMesh mesh;
        mesh.material = static_cast<int>(source.mMaterialIndex);
        mesh.data.vertices.resize(source.mNumVertices);
        for (unsigned v = 0; v < source.mNumVertices; ++v) {
            KitMeshVertex& out = mesh.data.vertices[v];
            aiVector3D p = transform * source.mVertices[v];
            out.x = p.x;
            out.y = p.y;
            out.z = p.z;
            if (source.mNormals) {
                aiVector3D normal = (normalMatrix * source.mNormals[v]).NormalizeSafe();
                out.nx = normal.x;
                out.ny = normal.y;
                out.nz = normal.z;
            }
            if (source.mTextureCoords[0]) {
                out.u = source.mTextureCoords[0][v].x;
                out.v = source.mTextureCoords[0][v].y;
            }
            if (source.mColors[0]) out.color = PackColor(source.mColors[0][v]);
        }
        for (unsigned f = 0; f < source.mNumFaces; ++f) {
            const aiFace& face = source.mFaces[f];
            if (face.mNumIndices != 3) continue;
            for (unsigned k = 0; k < 3; ++k) {
                if (face.mIndices[k] >= source.mNumVertices) return false;
                mesh.data.indices.push_back(face.mIndices[k]);
            }
        }
        if (!source.mNormals) KitComputeNormals(mesh.data);
        if (!mesh.data.indices.empty()) model.meshes.push_back(std::move(mesh));
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        if (!AddNodeMeshes(model, scene, *node.mChildren[c], transform)) return false;
    }
    return true;
}

}  // namespace

bool KitLoadXFile(ModelObject& model, const std::string& path)
{
    std::vector<uint8_t> data;
    if (!KitReadFile(path, data)) {
        KitLog("Error cannot open %s", path.c_str());
        return false;
    }
    XFormat format = ReadFormat(data);
    bool acceptable = data.size() <= kMaxFileBytes && format != XFormat::Unknown;
    if (acceptable && format == XFormat::Compressed) {
        std::vector<uint8_t> unpacked;
        acceptable = Unpack(data, unpacked);
        data = std::move(unpacked);
        format = ReadFormat(data);
    }
    std::string text;
    if (acceptable && format == XFormat::Text) acceptable = PrepareText(data, text);
    if (!acceptable) {
        KitLog("Error unusable model file %s", path.c_str());
        return false;
    }
    const void* bytes = format == XFormat::Text ? static_cast<const void*>(text.data()) : data.data();
    size_t length = format == XFormat::Text ? text.size() : data.size();

    // The .x reader turns the file into a right-handed frame (mirrored z,
    // reversed windings, flipped v); these steps turn it back.
    unsigned flags =
        aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_JoinIdenticalVertices | aiProcess_ConvertToLeftHanded;
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    try {
        ImportMemoryLimit limit;
        scene = importer.ReadFileFromMemory(bytes, length, flags, "x");
    } catch (const std::exception& error) {
        KitLog("Error %s: %s", path.c_str(), error.what());
        scene = nullptr;
    }
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        KitLog("Error cannot read %s: %s", path.c_str(), importer.GetErrorString());
        return false;
    }

    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        const aiMaterial& source = *scene->mMaterials[m];
        ModelMaterial& material = model.materials.emplace_back();
        aiColor4D diffuse(1, 1, 1, 1);
        if (source.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
            material.r = diffuse.r;
            material.g = diffuse.g;
            material.b = diffuse.b;
            material.a = diffuse.a;
        }
        aiString texture;
        if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS && texture.length > 0) {
            material.textureFile = texture.C_Str();
        }
    }
    if (model.materials.empty()) model.materials.emplace_back();
    if (!AddNodeMeshes(model, *scene, *scene->mRootNode, aiMatrix4x4()) || model.meshes.empty()) {
        KitLog("Error bad faces in %s", path.c_str());
        return false;
    }
    for (ModelMesh& mesh : model.meshes) {
        if (mesh.material < 0 || static_cast<size_t>(mesh.material) >= model.materials.size()) mesh.material = 0;
    }
    for (ModelMaterial& material : model.materials) {
        if (!material.textureFile.empty()) material.texture = LoadMaterialTexture(path, material.textureFile);
    }
    return true;
}

KitModel CreateModelFromX(const char* path, KitProgressCallback)
{
    auto model = std::make_unique<ModelObject>();
    model->kind = KitModelKind::XFile;
    model->name = path ? path : "";
    if (!KitLoadXFile(*model, model->name)) {
        // Renders nothing; no texture was taken yet.
        model->meshes.clear();
        model->materials.clear();
    }
    return KitAddModel(std::move(model));
}
