// Fonts: fontconfig finds the face, FreeType renders the glyphs.
#include "kit/gl/gl_text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>

#include "kit/log.h"

namespace {

// Characters a Japanese face must have: hiragana, katakana and kanji.
constexpr FcChar32 JAPANESE_PROBES[] = {0x3042, 0x30A2, 0x65E5};

// Side of the square atlas in texels. A glyph wider or taller than this is not drawn in the frame,
// though it can still be painted into a KitImage.
constexpr int ATLAS_SIZE = 512;

bool FontSearchStarted = false;

bool IsAscii(const std::string& text)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass as
    // ASCII; the cast prevents that.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool CoversJapanese(FcPattern* font)
{
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset) return false;
    for (FcChar32 probe : JAPANESE_PROBES) {
        if (!FcCharSetHasChar(charset, probe)) return false;
    }
    return true;
}

// One opened face at one pixel height, with its glyph cache and atlas. DrawText decodes the text,
// and Layout walks the codes and fetches each glyph through GetGlyph, which renders it on first
// use. The glyph then goes either to Compose, which blends it into an image on the CPU, or to
// Queue, which places it in the atlas and hands the renderer a quad. The face must have its pixel
// size set beforehand and belongs to this object from construction on.
class GlFont : public BackendFont {
public:
    GlFont(std::shared_ptr<GlRenderer> renderer, std::shared_ptr<GlFontLibrary> library, FT_Face face, int height,
           bool emboldenGlyphs, bool slantGlyphs)
        : renderer_(std::move(renderer)),
          library_(std::move(library)),
          face_(face),
          height_(height),
          embolden_(emboldenGlyphs),
          slant_(slantGlyphs)
    {
        // FreeType gives 26.6 fixed point, 64 units to the pixel; adding 32 rounds to the nearest.
        // 810 is 12.66 pixels, and 842 >> 6 gives 13.
        ascender_ = static_cast<int>((face_->size->metrics.ascender + 32) >> 6);
    }

    // This body runs before the members are released, so the face is closed while library_ still
    // keeps FreeType alive.
    ~GlFont() override { FT_Done_Face(face_); }

    void DrawText(int x, int y, uint32_t color, const std::string& text, bool smooth, KitImage* target) override
    {
        std::vector<uint32_t> codes = GlDecodeUtf8(text);
        if (target) {
            Layout(x, y, codes, smooth,
                   [&](const Glyph& glyph, int gx, int gy) { Compose(*target, glyph, gx, gy, color); });
        } else {
            Layout(x, y, codes, smooth, [&](Glyph& glyph, int gx, int gy) { Queue(glyph, gx, gy, color); });
        }
    }

private:
    // One rendered character in one smoothing mode. A width of 0 means there is nothing to draw,
    // while advance still moves the pen. Generation 0 differs from the 1 that generation_ starts
    // at, so a new glyph counts as not yet in the atlas.
    struct Glyph {
        int width = 0;
        int height = 0;
        int left = 0;  // from the pen to the bitmap's left edge
        int top = 0;   // from the baseline up to the bitmap's top edge
        int advance = 0;
        std::vector<uint8_t> coverage;  // width x height, 0..255
        int atlasX = -1;
        int atlasY = -1;
        uint32_t atlasGeneration = 0;
    };

    // Calls `place` with every visible glyph and its bitmap's top-left
    // corner. Lines are LF separated and one font height apart; (x, y) is
    // the top-left of the first line's cell.
    template <class Place>
    void Layout(int x, int y, const std::vector<uint32_t>& codes, bool smooth, Place place)
    {
        int64_t penX = x;
        int64_t baseline = static_cast<int64_t>(y) + ascender_;
        for (uint32_t code : codes) {
            if (code == '\n') {
                penX = x;
                baseline += height_;
                continue;
            }
            if (code < 0x20) continue;
            Glyph& glyph = GetGlyph(code, smooth);
            int64_t gx = penX + glyph.left;
            int64_t gy = baseline - glyph.top;
            // Far-off text cannot show; keep the maths inside int.
            if (glyph.width > 0 && gx > -65536 && gx < 65536 && gy > -65536 && gy < 65536) {
                place(glyph, static_cast<int>(gx), static_cast<int>(gy));
            }
            penX += glyph.advance;
        }
    }

    Glyph& GetGlyph(uint32_t code, bool smooth)
    {
        // The low bit holds the smoothing mode, so the two renderings of a character stay apart:
        // 'A' (65) is 130 plain and 131 smooth.
        uint64_t key = static_cast<uint64_t>(code) * 2 + (smooth ? 1 : 0);
        auto found = glyphs_.find(key);
        if (found != glyphs_.end()) return found->second;
        // The empty entry goes in before loading, so a glyph that fails is remembered with zero
        // width and advance and is not tried again. References into a std::map stay valid as it
        // grows.
        Glyph& glyph = glyphs_[key];
        FT_UInt index = FT_Get_Char_Index(face_, code);
        // Smooth text comes from the outlines; plain text may use a face's
        // own bitmaps.
        FT_Int32 flags = smooth ? FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP : FT_LOAD_TARGET_MONO;
        if (FT_Load_Glyph(face_, index, flags) != 0) return glyph;
        FT_GlyphSlot slot = face_->glyph;
        // Both effects must come before FT_Render_Glyph, while the slot can still hold an outline,
        // and before the advance is read, since emboldening widens it.
        if (slant_) FT_GlyphSlot_Oblique(slot);
        if (embolden_) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
        // Rows may be padded, so the step between them is the pitch and not the width. A negative
        // pitch means the bottom row is stored first; such a bitmap is read from its last row
        // back, so that coverage runs from the top down.
        int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
        for (int row = 0; row < glyph.height; ++row) {
            const uint8_t* line =
                bitmap.buffer + static_cast<ptrdiff_t>(bitmap.pitch < 0 ? glyph.height - 1 - row : row) * stride;
            uint8_t* out = &glyph.coverage[static_cast<size_t>(row) * glyph.width];
            for (int col = 0; col < glyph.width; ++col) {
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // One bit per pixel, the leftmost in the highest bit: column 10 is in byte 1
                    // under mask 0x20.
                    out[col] = (line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                    out[col] = static_cast<uint8_t>(line[col] * 255 / levels);
                }
            }
        }
        // Other pixel formats are not converted; zero width hides the glyph but leaves its
        // advance.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) glyph.width = 0;
        return glyph;
    }

    // Paints the glyph over a backup image: the colour in RGB, coverage
    // times the colour's alpha in A, composed over what is there. Pixels
    // outside the image are clipped.
    static void Compose(KitImage& image, const Glyph& glyph, int gx, int gy, uint32_t color)
    {
        if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) return;
        uint32_t alpha = color >> 24;
        for (int row = 0; row < glyph.height; ++row) {
            int py = gy + row;
            if (py < 0 || py >= image.height) continue;
            for (int col = 0; col < glyph.width; ++col) {
                int px = gx + col;
                if (px < 0 || px >= image.width) continue;
                // Adding 127 rounds the division by 255 to the nearest. Skipping a = 0 also keeps
                // out above 0 for the division further down.
                uint32_t a = (glyph.coverage[static_cast<size_t>(row) * glyph.width + col] * alpha + 127) / 255;
                if (a == 0) continue;
                uint32_t& pixel = image.pixels[static_cast<size_t>(py) * image.width + px];
                // The share of the old pixel that still shows. Over an opaque pixel, a = 128 gives
                // below = 127 and out = 255; white text on black then yields (255 * 128 + 127) /
                // 255 = 128 per channel. The colours are not premultiplied, so their weighted sum
                // is divided by out.
                uint32_t below = (pixel >> 24) * (255 - a) / 255;
                uint32_t out = a + below;
                uint32_t result = out << 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    uint32_t s = (color >> shift) & 0xFF;
                    uint32_t d = (pixel >> shift) & 0xFF;
                    result |= ((s * a + d * below + out / 2) / out) << shift;
                }
                pixel = result;
            }
        }
    }

    // Queues the glyph's quad in the frame: alpha blended, no depth.
    void Queue(Glyph& glyph, int gx, int gy, uint32_t color)
    {
        if (!PlaceInAtlas(glyph)) return;
        GlBatchKey key;
        key.texture = atlas_;
        key.filter = GlFilter::Nearest;
        key.blend = KIT_BLEND_ALPHA;
        key.depthTest = false;
        key.depthWrite = false;
        const float x0 = static_cast<float>(gx);
        const float y0 = static_cast<float>(gy);
        const float x1 = static_cast<float>(gx + glyph.width);
        const float y1 = static_cast<float>(gy + glyph.height);
        const float u0 = static_cast<float>(glyph.atlasX) / ATLAS_SIZE;
        const float v0 = static_cast<float>(glyph.atlasY) / ATLAS_SIZE;
        const float u1 = static_cast<float>(glyph.atlasX + glyph.width) / ATLAS_SIZE;
        const float v1 = static_cast<float>(glyph.atlasY + glyph.height) / ATLAS_SIZE;
        uint32_t rgba = GlVertexColor(color);
        GlQuadVertex corners[4] = {
            {x0, y0, 0.0f, u0, v0, rgba},
            {x1, y0, 0.0f, u1, v0, rgba},
            {x1, y1, 0.0f, u1, v1, rgba},
            {x0, y1, 0.0f, u0, v1, rgba},
        };
        renderer_->AddQuad(key, corners);
    }

    // Puts the glyph's picture (white, coverage in alpha) into the atlas
    // unless it is there already. A full atlas starts over, after the
    // draws that use it have gone out.
    bool PlaceInAtlas(Glyph& glyph)
    {
        if (glyph.width > ATLAS_SIZE || glyph.height > ATLAS_SIZE || !renderer_->IsOpen()) return false;
        // Made when the first glyph is queued, so a font used only on images takes no texture.
        // Clearing it makes the gaps between glyphs transparent.
        if (!atlas_) {
            std::unique_ptr<BackendTexture> texture = renderer_->CreateTexture(ATLAS_SIZE, ATLAS_SIZE);
            if (!texture) return false;
            atlas_ = static_cast<GlTexture*>(texture.get())->Name();
            atlasTexture_ = std::move(texture);
            KitImage clear;
            clear.width = clear.height = ATLAS_SIZE;
            clear.pixels.assign(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
            atlasTexture_->Upload(clear);
        }
        if (glyph.atlasGeneration == generation_) return true;
        // Glyphs fill shelves from left to right, one texel apart. At shelfX_ 500 a glyph 20 wide
        // would end at 520, past 512, so a new shelf starts one texel below the tallest glyph of
        // the old one.
        if (shelfX_ + glyph.width > ATLAS_SIZE) {
            shelfY_ += shelfHeight_ + 1;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + glyph.height > ATLAS_SIZE) {
            // Quads already queued still refer to texels about to be overwritten, so they must be
            // drawn first. Raising generation_ then makes the earlier placements stale at once,
            // and each glyph is uploaded again when next queued. The size check at the top ensures
            // that this glyph fits the emptied atlas.
            renderer_->FlushIfUsing(atlas_);
            generation_ += 1;
            shelfX_ = shelfY_ = shelfHeight_ = 0;
        }
        glyph.atlasX = shelfX_;
        glyph.atlasY = shelfY_;
        glyph.atlasGeneration = generation_;
        shelfX_ += glyph.width + 1;
        shelfHeight_ = std::max(shelfHeight_, glyph.height);
        std::vector<uint32_t> texels(glyph.coverage.size());
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0x00FFFFFFu | (uint32_t{glyph.coverage[i]} << 24);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.atlasX, glyph.atlasY, glyph.width, glyph.height, GL_BGRA,
                        GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return true;
    }

    std::shared_ptr<GlRenderer> renderer_;
    std::shared_ptr<GlFontLibrary> library_;
    FT_Face face_ = nullptr;
    int height_ = 0;
    int ascender_ = 0;
    bool embolden_ = false;
    bool slant_ = false;
    std::map<uint64_t, Glyph> glyphs_;
    std::unique_ptr<BackendTexture> atlasTexture_;
    GLuint atlas_ = 0;
    uint32_t generation_ = 1;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace

GlFontLibrary::GlFontLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        library_ = library;
    } else {
        KitLog("gl: FreeType does not start");
    }
}

GlFontLibrary::~GlFontLibrary()
{
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Malformed input yields no replacement character: one byte is dropped and decoding resumes at the
// next, so valid text after an error survives. For C3 A9 extra is 1; 0xC3 & 0x1F is 3, and (3 <<
// 6) | 0x29 gives 0xE9.
std::vector<uint32_t> GlDecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    size_t i = 0;
    while (i < text.size()) {
        uint8_t lead = static_cast<uint8_t>(text[i]);
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        // Drops a byte that cannot start a sequence, and one whose sequence is cut off by the end
        // of the text, which the loop below would otherwise read past.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            i += 1;
            continue;
        }
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < minimum[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            i += 1;
            continue;
        }
        codes.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return codes;
}

// Walks the fonts from the closest match on and takes the first with a file path, so an unknown
// face name gets a near substitute where there is one. A name with non-ASCII bytes is taken as
// Japanese and accepts only fonts that have all the probe characters. When it returns false, file
// is unchanged.
bool GlFindFontFile(const std::string& face, bool bold, bool italic, GlFontFile& file)
{
    if (!FcInit()) return false;
    FontSearchStarted = true;
    bool japanese = !IsAscii(face);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    bool found = false;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* path = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || !path) continue;
        if (japanese && !CoversJapanese(font)) continue;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // path points into the font set, so it is copied out here, before FcFontSetDestroy frees
        // it.
        file.path = reinterpret_cast<const char*>(path);
        file.index = index;
        // These two tell GlCreateFont what the file already provides; a font that states no weight
        // or slant counts as regular and upright.
        file.boldFace = weight >= FC_WEIGHT_DEMIBOLD;
        file.italicFace = slant != FC_SLANT_ROMAN;
        found = true;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    return found;
}

void GlEndFontSearch()
{
    if (FontSearchStarted) FcFini();
    FontSearchStarted = false;
}

// Returns null for a missing or closed library, a height outside 1..1024, or a font that cannot be
// found, opened or sized. Bold and slant are synthesised only where the file found lacks them, so
// a bold face is not thickened twice.
std::unique_ptr<BackendFont> GlCreateFont(std::shared_ptr<GlRenderer> renderer, std::shared_ptr<GlFontLibrary> library,
                                          const std::string& face, int height, bool italic, bool bold)
{
    if (!library || !library->IsOpen() || height <= 0 || height > 1024) return nullptr;
    GlFontFile file;
    if (!GlFindFontFile(face, bold, italic, file)) {
        KitLog("gl: no font serves \"%s\"", face.c_str());
        return nullptr;
    }
    FT_Face ftFace = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library->Library()), file.path.c_str(), file.index, &ftFace) != 0) {
        KitLog("gl: cannot open the font %s", file.path.c_str());
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(height)) != 0) {
        KitLog("gl: the font %s has no size %d", file.path.c_str(), height);
        // No GlFont owns the face yet, so it has to be closed here.
        FT_Done_Face(ftFace);
        return nullptr;
    }
    return std::make_unique<GlFont>(std::move(renderer), std::move(library), ftFace, height, bold && !file.boldFace,
                                    italic && !file.italicFace);
}
