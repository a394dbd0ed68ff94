// Render states, textures, surfaces, 2D draw records, fonts, screenshots.
#include "kit/graphics.h"

#include <cmath>
#include <cstring>

#include "kit/context.h"
#include "kit/files.h"
#include "kit/log.h"

namespace {

// Implements the kit's calls for render states, textures, surfaces, fonts and 2D drawing on the
// object tables and video back end held in the context from Kit(). Creating an object yields a
// handle even when loading fails; the object is then merely marked as not loaded. Drawing calls
// fill a KitDrawRecord and pass it to KitSubmit, which adds the frame number and the current
// render states, so a state change affects only what is submitted after it. Blank textures also
// keep their pixels in a backup image, which FillColor and text change and UploadBackup sends to
// the device. Text is accepted only between a font's Begin and End.
std::string ObjectName(const char* archive, const char* entry)
{
    return std::string(archive ? archive : "") + "|" + (entry ? entry : "");
}

// Loads a picture through the game's image reader; logs the failure text.
bool LoadImage(KitImage& image, const char* archive, const char* entry, KitProgressCallback callback)
{
    KitContext& kit = Kit();
    if (!kit.imageLoader) {
        KitLog("Error no image reader for %s", entry ? entry : "");
        return false;
    }
    // Loaded into a local first, so the caller's image is untouched on any failure.
    KitImage loaded;
    // The reader returns null on success and the error text otherwise. Null names reach it as
    // empty strings.
    const char* error = kit.imageLoader(loaded, archive ? archive : "", entry ? entry : "", callback);
    if (error) {
        KitLog("Error %s", error);
        return false;
    }
    // The later uploads rely on this match: a picture of 64 by 32 must bring exactly 2,048 pixels.
    // The factors are widened before multiplying so that large sizes do not overflow an int.
    if (loaded.width <= 0 || loaded.height <= 0 ||
        loaded.pixels.size() != static_cast<size_t>(loaded.width) * static_cast<size_t>(loaded.height)) {
        KitLog("Error bad image %s", entry ? entry : "");
        return false;
    }
    image = std::move(loaded);
    return true;
}

// Takes ownership and returns the handle, so callers look the object up again to upload pixels.
// The device texture is made only for a loaded texture with a video back end present; it can be
// null, and callers have to test it.
KitTexture AddTexture(std::unique_ptr<TextureObject> texture)
{
    KitContext& kit = Kit();
    if (texture->loaded && kit.video) {
        texture->device = kit.video->CreateTexture(texture->width, texture->height);
    }
    return KitTexture{kit.textures.Add(std::move(texture))};
}

void SetUv(KitVertex& vertex, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Turns a pixel position into a fraction of the texture: 32 in a width of 128 gives 0.25. A
    // size of zero, as for a picture that failed to load, gives 0 instead of a division by zero.
    // Positions outside the picture are not clamped.
    vertex.u = width > 0 ? static_cast<float>(static_cast<double>(x) / width) : 0.0f;
    vertex.v = height > 0 ? static_cast<float>(static_cast<double>(y) / height) : 0.0f;
}

// Fills the record's texture fields and the texture coordinates of its
// corners from the source rectangle. False when the texture is gone.
bool PrepareTextured(KitDrawRecord& record, KitTexture handle, const KitRect& src)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    if (!texture) return false;
    record.op = KitDrawOp::Draw;
    record.object = handle.id;
    record.name = texture->name;
    record.loaded = texture->loaded;
    record.imageWidth = texture->width;
    record.imageHeight = texture->height;
    record.src = src;
    // Borrowed from the texture object, and null when there is no device texture.
    record.texture = texture->device.get();
    // The corners run top left, top right, bottom right, bottom left. SetCorners uses the same
    // order, and the two must agree or the picture is twisted.
    SetUv(record.quad[0], src.left, src.top, texture->width, texture->height);
    SetUv(record.quad[1], src.right, src.top, texture->width, texture->height);
    SetUv(record.quad[2], src.right, src.bottom, texture->width, texture->height);
    SetUv(record.quad[3], src.left, src.bottom, texture->width, texture->height);
    return true;
}

void SetCorners(KitDrawRecord& record, const KitRect& dst)
{
    record.quad[0].x = static_cast<float>(dst.left);
    record.quad[0].y = static_cast<float>(dst.top);
    record.quad[1].x = static_cast<float>(dst.right);
    record.quad[1].y = static_cast<float>(dst.top);
    record.quad[2].x = static_cast<float>(dst.right);
    record.quad[2].y = static_cast<float>(dst.bottom);
    record.quad[3].x = static_cast<float>(dst.left);
    record.quad[3].y = static_cast<float>(dst.bottom);
}

// Keeps the low 16 bits, low byte first: 0x1234 is written as 34 12.
void WriteLe16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void WriteLe32(std::vector<uint8_t>& out, uint32_t v)
{
    // The low half goes first, so 0x12345678 is written as 78 56 34 12.
    WriteLe16(out, v & 0xFFFF);
    WriteLe16(out, v >> 16);
}

}  // namespace

// The states are copied into the record, so changing them later does not alter what was submitted.
// The caller's record is modified, and without a video back end it goes no further.
void KitSubmit(KitDrawRecord& record)
{
    KitContext& kit = Kit();
    record.frame = KitFrameNumber();
    record.states = kit.states;
    if (kit.video) kit.video->Submit(record);
}

void SetImageLoader(KitImageLoader loader)
{
    // With a null loader LoadImage logs an error and fails, so textures and surfaces are still
    // created but not loaded.
    Kit().imageLoader = loader;
}

// Changes only the kit's copy of the states; the back end sees them with the next record. For the
// switches any value but zero means on, the two modes are stored as given, and unknown states are
// ignored.
void SetRenderState(int state, uint32_t value)
{
    KitRenderStates& states = Kit().states;
    switch (state) {
        case KIT_RS_ALPHABLENDENABLE: states.alphaBlend = value != 0; break;
        case KIT_RS_ZENABLE: states.depthTest = value != 0; break;
        case KIT_RS_ZWRITEENABLE: states.depthWrite = value != 0; break;
        case KIT_RS_FOGENABLE: states.fog = value != 0; break;
        case KIT_RS_CULLMODE: states.cullMode = static_cast<int>(value); break;
        case KIT_RS_FILLMODE: states.fillMode = static_cast<int>(value); break;
        default: break;
    }
}

void SetFillMode(int mode)
{
    // The same field that KIT_RS_FILLMODE sets, so the later of the two calls wins.
    Kit().states.fillMode = mode;
}

void SetTextureStageState(int stage, int type, uint32_t value)
{
    if (stage < 0 || stage >= KIT_TEXTURE_STAGES || type < 0 || type >= KIT_TEXTURE_STAGE_TYPES) return;
    // Kept apart from the render states, so KitSubmit does not put these values into the record.
    Kit().textureStageStates[stage][type] = value;
}

uint32_t GetTextureStageState(int stage, int type)
{
    // Zero for indices out of range cannot be told from a stored zero.
    if (stage < 0 || stage >= KIT_TEXTURE_STAGES || type < 0 || type >= KIT_TEXTURE_STAGE_TYPES) return 0;
    return Kit().textureStageStates[stage][type];
}

void SetBlendingType(int blend)
{
    // This is part of the states copied into every record; the blend argument of the Draw calls
    // travels in a field of its own.
    Kit().states.blendType = blend;
}

KitRenderStates GetRenderStates()
{
    return Kit().states;
}

bool BeginScene()
{
    KitContext& kit = Kit();
    if (!kit.video || !kit.video->BeginScene()) return false;
    // Set only when the back end accepted the scene, so that EndScene has something to match.
    kit.inScene = true;
    return true;
}

void EndScene()
{
    KitContext& kit = Kit();
    // Makes a call without a successful BeginScene harmless, and a second EndScene in a row too.
    // It also stands in for a test of kit.video, which BeginScene has already made.
    if (!kit.inScene) return;
    kit.inScene = false;
    kit.video->EndScene();
}

void Present()
{
    if (Kit().video) Kit().video->Present();
}

void ClearTarget(uint32_t argb)
{
    // Clearing is a record like any draw, so it reaches the back end in order with the draws
    // around it.
    KitDrawRecord record;
    record.op = KitDrawOp::ClearTarget;
    record.call = "ClearTarget";
    record.color = argb;
    KitSubmit(record);
}

void ClearDepth(float depth)
{
    KitDrawRecord record;
    record.op = KitDrawOp::ClearDepth;
    record.call = "ClearDepth";
    record.clearDepth = depth;
    KitSubmit(record);
}

// The handle is returned even when the picture cannot be read; IsTextureLoaded tells the
// difference. The pixels are not kept after the upload, so FillColor and text have nothing to work
// on in such a texture.
KitTexture CreateTexture(const char* archive, const char* entry, int alphaFormat, KitProgressCallback callback)
{
    auto texture = std::make_unique<TextureObject>();
    texture->name = ObjectName(archive, entry);
    texture->alphaFormat = alphaFormat;
    KitImage image;
    if (LoadImage(image, archive, entry, callback)) {
        if (alphaFormat == 0) {
            // Format 0 means no transparency: 0x00336699 becomes 0xFF336699, whatever alpha the
            // file held.
            for (uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
        }
        texture->width = image.width;
        texture->height = image.height;
        texture->loaded = true;
    }
    KitTexture handle = AddTexture(std::move(texture));
    TextureObject* object = Kit().textures.Find(handle.id);
    // A device texture exists only if the load succeeded, so the image here is always a checked
    // one.
    if (object->device) object->device->Upload(image);
    return handle;
}

KitTexture KitCreateTextureFromImage(const std::string& name, const KitImage& image)
{
    auto texture = std::make_unique<TextureObject>();
    texture->name = name;
    texture->width = image.width;
    texture->height = image.height;
    // Only the size decides; the pixels are uploaded as given, alpha included, and must fit that
    // size.
    texture->loaded = image.width > 0 && image.height > 0;
    KitTexture handle = AddTexture(std::move(texture));
    TextureObject* object = Kit().textures.Find(handle.id);
    if (object->device) object->device->Upload(image);
    return handle;
}

KitTexture CreateTextureBlank(int width, int height, int alphaFormat)
{
    auto texture = std::make_unique<TextureObject>();
    texture->name = "blank";
    texture->alphaFormat = alphaFormat;
    // A size outside 1 to 16384 on either side yields a handle marked as not loaded, with neither
    // backup nor device texture.
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
        texture->width = width;
        texture->height = height;
        texture->loaded = true;
        // This flag is what FillColor, UploadBackup and text drawn into a texture test for.
        texture->hasBackup = true;
        texture->backup.width = width;
        texture->backup.height = height;
        // All pixels start as transparent black. Widening the width makes the product a size_t
        // before it is formed.
        texture->backup.pixels.assign(static_cast<size_t>(width) * height, 0);
    }
    KitTexture handle = AddTexture(std::move(texture));
    TextureObject* object = Kit().textures.Find(handle.id);
    if (object->device) object->device->Upload(object->backup);
    return handle;
}

// Makes a texture meant to be filled by CopyFromBackBuffer. It gets no backup image, so FillColor,
// UploadBackup and text output leave it alone.
KitTexture CreateTextureScreen(int width, int height)
{
    auto texture = std::make_unique<TextureObject>();
    texture->name = "screen";
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
        texture->width = width;
        texture->height = height;
        texture->loaded = true;
    }
    KitTexture handle = AddTexture(std::move(texture));
    TextureObject* object = Kit().textures.Find(handle.id);
    if (object->device) {
        KitImage clear;
        clear.width = object->width;
        clear.height = object->height;
        // Uploaded once so that drawing the texture before the first copy shows transparent black
        // rather than undefined contents.
        clear.pixels.assign(static_cast<size_t>(clear.width) * clear.height, 0);
        object->device->Upload(clear);
    }
    return handle;
}

void FillColor(KitTexture handle, uint32_t argb)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    if (!texture || !texture->hasBackup) return;
    // Only the backup changes; the drawn texture keeps its old look until UploadBackup.
    std::fill(texture->backup.pixels.begin(), texture->backup.pixels.end(), argb);
}

void UploadBackup(KitTexture handle)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    if (!texture || !texture->hasBackup || !texture->device) return;
    texture->device->Upload(texture->backup);
}

void CopyFromBackBuffer(KitTexture handle, int x, int y, const KitRect& src)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    if (!texture || !texture->loaded || !Kit().video) return;
    Kit().video->CopyFromBackBuffer(texture->device.get(), x, y, src);
}

int32_t GetTextureWidth(KitTexture handle)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    // Zero for a handle that is gone, so callers need not test the handle first.
    return texture ? texture->width : 0;
}

int32_t GetTextureHeight(KitTexture handle)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    return texture ? texture->height : 0;
}

bool IsTextureLoaded(KitTexture handle)
{
    TextureObject* texture = Kit().textures.Find(handle.id);
    return texture && texture->loaded;
}

void AddRef(KitTexture texture)
{
    Kit().textures.AddRef(texture.id);
}
void Release(KitTexture texture)
{
    Kit().textures.Release(texture.id);
}

void Draw(KitTexture texture, const KitRect& dst, float depth, const KitRect& src, uint32_t color, int blend)
{
    KitDrawRecord record;
    // A texture that is gone draws nothing. One that merely failed to load is still submitted,
    // with record.loaded false and no device texture.
    if (!PrepareTextured(record, texture, src)) return;
    record.call = "Draw";
    record.dst = dst;
    record.depth = depth;
    record.color = color;
    record.blend = blend;
    SetCorners(record, dst);
    KitSubmit(record);
}

// Draws like Draw, but with the quad turned. record.dst keeps the upright rectangle while the quad
// holds the turned corners, so the two differ on purpose.
void DrawRotate(KitTexture texture, const KitRect& dst, float depth, const KitRect& src, int32_t angle, uint32_t color,
                int blend)
{
    KitDrawRecord record;
    if (!PrepareTextured(record, texture, src)) return;
    record.call = "DrawRotate";
    record.dst = dst;
    record.depth = depth;
    record.angle = angle;
    record.color = color;
    record.blend = blend;
    SetCorners(record, dst);
    // Turn the corners about the destination's centre; with y downwards a
    // positive angle turns clockwise on screen.
    double cx = (static_cast<double>(dst.left) + dst.right) / 2.0;
    double cy = (static_cast<double>(dst.top) + dst.bottom) / 2.0;
    // The mask wraps the angle into 0..65535, so negative angles work as well: -1 becomes 65535.
    double theta = static_cast<double>(angle & 0xFFFF) * (2.0 * M_PI / KIT_ANGLE_TURN);
    double c = std::cos(theta);
    double s = std::sin(theta);
    for (KitVertex& vertex : record.quad) {
        // Both offsets are taken before either coordinate is overwritten, since each result needs
        // both. For a quarter turn c is 0 and s is 1: the top left corner of a 20 by 10 rectangle,
        // at offset -10, -5, moves to offset 5, -10, which is the top right of the upright shape.
        double dx = vertex.x - cx;
        double dy = vertex.y - cy;
        vertex.x = static_cast<float>(cx + dx * c - dy * s);
        vertex.y = static_cast<float>(cy + dx * s + dy * c);
    }
    KitSubmit(record);
}

// The corners must come in the order top left, top right, bottom right, bottom left, because the
// texture coordinates are assigned in that order. There is no rectangle here, so record.dst is not
// set.
void DrawQuad(KitTexture texture, const KitPoint corners[4], float depth, const KitRect& src, uint32_t color, int blend)
{
    KitDrawRecord record;
    if (!PrepareTextured(record, texture, src)) return;
    record.call = "DrawQuad";
    record.depth = depth;
    record.color = color;
    record.blend = blend;
    for (int i = 0; i < 4; ++i) {
        record.corners[i] = corners[i];
        record.quad[i].x = corners[i].x;
        record.quad[i].y = corners[i].y;
    }
    KitSubmit(record);
}

// Nothing to prepare, as FillRect2D submits a complete record by itself.
void Begin2DPrimitive(int) {}

void FillRect2D(const KitRect& rect, uint32_t argb)
{
    KitDrawRecord record;
    record.op = KitDrawOp::FillRect;
    record.call = "FillRect2D";
    record.dst = rect;
    record.color = argb;
    // Fixed to alpha blending, so that the alpha in argb decides how much shows through.
    record.blend = KIT_BLEND_ALPHA;
    SetCorners(record, rect);
    KitSubmit(record);
}

void End2DPrimitive() {}

KitSurface CreateSurface(const char* archive, const char* entry, int kind, KitProgressCallback callback)
{
    auto surface = std::make_unique<SurfaceObject>();
    surface->name = ObjectName(archive, entry);
    // Values other than the two known kinds become Other; such a surface is loaded but not sent to
    // the device.
    surface->kind = kind == KIT_SURFACE_PICTURE     ? SurfaceKind::Picture
                    : kind == KIT_SURFACE_HEIGHTMAP ? SurfaceKind::HeightMap
                                                    : SurfaceKind::Other;
    // The pixels stay in memory for every kind, because GetSurfaceImage and Blit hand out pointers
    // to them.
    surface->loaded = LoadImage(surface->image, archive, entry, callback);
    // A picture goes to the device once, so that Blit need not send it again
    // every frame.
    if (surface->loaded && surface->kind == SurfaceKind::Picture && Kit().video) {
        surface->device = Kit().video->CreateTexture(surface->image.width, surface->image.height);
        if (surface->device) surface->device->Upload(surface->image);
    }
    return KitSurface{Kit().surfaces.Add(std::move(surface))};
}

KitSurface CreateDepthBuffer(int width, int height, KitProgressCallback)
{
    auto surface = std::make_unique<SurfaceObject>();
    surface->name = "depth";
    surface->kind = SurfaceKind::Depth;
    // Neither the size nor any pixels are stored; the surface only remembers whether the size was
    // valid.
    surface->loaded = width > 0 && height > 0;
    return KitSurface{Kit().surfaces.Add(std::move(surface))};
}

// The device's depth buffer is the off-screen target's own; nothing to bind.
void SetAsDepthBuffer(KitSurface) {}

// Copies the part left, top, right, bottom of a picture to x, y; no target size is given.
void Blit(KitSurface handle, int x, int y, int left, int top, int right, int bottom)
{
    SurfaceObject* surface = Kit().surfaces.Find(handle.id);
    if (!surface) return;
    KitDrawRecord record;
    record.op = KitDrawOp::Blit;
    record.call = "Blit";
    record.object = handle.id;
    record.name = surface->name;
    // Only pictures can be copied to the screen. Other kinds still submit a record, but marked as
    // not loaded and with null pointers.
    record.loaded = surface->loaded && surface->kind == SurfaceKind::Picture;
    record.imageWidth = surface->image.width;
    record.imageHeight = surface->image.height;
    record.x = x;
    record.y = y;
    record.src = KitRect{left, top, right, bottom};
    // Points into the surface object, so it is valid only as long as the surface is.
    record.surface = record.loaded ? &surface->image : nullptr;
    record.texture = record.loaded ? surface->device.get() : nullptr;
    KitSubmit(record);
}

// The image stays owned by the surface and must not be used after its release. For a depth buffer
// of valid size this returns an image without pixels, not null.
const KitImage* GetSurfaceImage(KitSurface handle)
{
    SurfaceObject* surface = Kit().surfaces.Find(handle.id);
    return surface && surface->loaded ? &surface->image : nullptr;
}

void Release(KitSurface surface)
{
    Kit().surfaces.Release(surface.id);
}

KitFont CreateFont(const char* face, int height, bool italic, bool bold)
{
    auto font = std::make_unique<FontObject>();
    font->face = face ? face : "";
    font->height = height;
    font->italic = italic;
    font->bold = bold;
    // Without a video back end the font has no device side; the handle is returned all the same
    // and Begin then reports false.
    if (Kit().video) font->device = Kit().video->CreateFont(font->face, height, italic, bold);
    return KitFont{Kit().fonts.Add(std::move(font))};
}

bool Begin(KitFont handle)
{
    FontObject* font = Kit().fonts.Find(handle.id);
    if (!font || !font->device) return false;
    font->begun = true;
    // Each Begin turns the output back to the screen, so SetTarget has to be called after it and
    // again for every Begin.
    font->targetKind = KIT_FONT_TARGET_SCREEN;
    font->target = KitTexture{};
    return true;
}

void SetTarget(KitFont handle, int kind, KitTexture texture)
{
    FontObject* font = Kit().fonts.Find(handle.id);
    if (!font) return;
    // Stored unchecked; the texture is looked up at each text call, so a texture released in
    // between is noticed there.
    font->targetKind = kind;
    font->target = texture;
}

namespace {

void SubmitText(KitFont handle, int x, int y, uint32_t color, const char* text, bool smooth)
{
    FontObject* font = Kit().fonts.Find(handle.id);
    // Text outside Begin and End is dropped. Since Begin fails without a device font, a begun font
    // has one.
    if (!font || !font->begun || !text) return;
    KitDrawRecord record;
    record.op = KitDrawOp::Text;
    record.call = smooth ? "DrawTextSmooth" : "DrawText";
    record.object = handle.id;
    record.name = font->face;
    record.x = x;
    record.y = y;
    record.color = color;
    record.text = text;
    record.smooth = smooth;
    record.font = font->device.get();
    if (font->targetKind == KIT_FONT_TARGET_TEXTURE) {
        TextureObject* texture = Kit().textures.Find(font->target.id);
        // Only textures from CreateTextureBlank have a backup, so text aimed at others is dropped
        // rather than sent to the screen.
        if (!texture || !texture->hasBackup) return;
        record.toTexture = true;
        // The text goes into the backup image, so UploadBackup has to follow before the drawn
        // texture shows it.
        record.targetImage = &texture->backup;
        record.imageWidth = texture->width;
        record.imageHeight = texture->height;
    }
    KitSubmit(record);
}

}  // namespace

void DrawText(KitFont font, int x, int y, uint32_t color, const char* text)
{
    SubmitText(font, x, y, color, text, false);
}

void DrawTextSmooth(KitFont font, int x, int y, uint32_t color, const char* text)
{
    SubmitText(font, x, y, color, text, true);
}

void End(KitFont handle)
{
    FontObject* font = Kit().fonts.Find(handle.id);
    // The font and its target are kept; only further text is refused until the next Begin.
    if (font) font->begun = false;
}

void Release(KitFont font)
{
    Kit().fonts.Release(font.id);
}

bool SaveScreenshot(const char* path)
{
    KitContext& kit = Kit();
    if (!kit.video || !path) return false;
    KitImage frame;
    kit.video->ReadFrame(frame);
    // ReadFrame reports failure through an image without content, so the size is checked before
    // the pixels are read.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height) {
        return false;
    }
    // 24-bit BMP: rows bottom up, blue green red, each row padded to 4 bytes.
    uint32_t rowSize = (static_cast<uint32_t>(frame.width) * 3 + 3) & ~3u;
    // For a frame 5 pixels wide and 3 high a row holds 15 bytes, padded to 16, so the data takes
    // 48 bytes and the file 102.
    uint32_t dataSize = rowSize * static_cast<uint32_t>(frame.height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // The two headers take 14 and 40 bytes, hence 54, which is also the offset at which the pixels
    // start.
    WriteLe32(out, 54 + dataSize);
    WriteLe32(out, 0);
    WriteLe32(out, 54);
    WriteLe32(out, 40);
    WriteLe32(out, static_cast<uint32_t>(frame.width));
    // A positive height is what declares the rows to run bottom up, matching the loop below.
    WriteLe32(out, static_cast<uint32_t>(frame.height));
    WriteLe16(out, 1);
    WriteLe16(out, 24);
    WriteLe32(out, 0);
    WriteLe32(out, dataSize);
    WriteLe32(out, 2835);
    WriteLe32(out, 2835);
    WriteLe32(out, 0);
    WriteLe32(out, 0);
    for (int32_t row = frame.height - 1; row >= 0; --row) {
        const uint32_t* pixels = &frame.pixels[static_cast<size_t>(row) * frame.width];
        for (int32_t x = 0; x < frame.width; ++x) {
            // Pixels are 0xAARRGGBB, so the low byte goes first: 0xFF112233 is written as 33 22
            // 11. Alpha is dropped.
            out.push_back(static_cast<uint8_t>(pixels[x]));
            out.push_back(static_cast<uint8_t>(pixels[x] >> 8));
            out.push_back(static_cast<uint8_t>(pixels[x] >> 16));
        }
        // Counts from the bytes used to the padded size: a width of 5 adds one zero byte, a width
        // of 4 none.
        for (uint32_t pad = static_cast<uint32_t>(frame.width) * 3; pad < rowSize; ++pad) out.push_back(0);
    }
    return KitSaveFile(path, out.data(), out.size());
}
