// Text of the gl back end: faces found through fontconfig, glyphs rendered
// by FreeType, drawn into the frame from a glyph atlas or composed into a
// texture's backup image.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/gl/gl_renderer.h"

// The FreeType library, shared by every font of the back end.
class GlFontLibrary {
public:
    GlFontLibrary();
    ~GlFontLibrary();
    GlFontLibrary(const GlFontLibrary&) = delete;
    GlFontLibrary& operator=(const GlFontLibrary&) = delete;
    bool IsOpen() const { return library_ != nullptr; }
    void* Library() const { return library_; }

private:
    void* library_ = nullptr;  // FT_Library
};

// Where a face name is served from.
struct GlFontFile {
    std::string path;
    int index = 0;
    bool boldFace = false;    // the file's face is bold already
    bool italicFace = false;  // the file's face is slanted already
};

// Finds the file for a face name through fontconfig. A Japanese face name
// (any name outside ASCII, such as "ＭＳ ゴシック") is matched with lang=ja
// and must cover Japanese text. False when nothing fits.
bool GlFindFontFile(const std::string& face, bool bold, bool italic, GlFontFile& file);

// Frees fontconfig's state (the back end's close); the next search starts
// it again.
void GlEndFontSearch();

// Decodes UTF-8; malformed bytes are skipped.
std::vector<uint32_t> GlDecodeUtf8(const std::string& text);

std::unique_ptr<BackendFont> GlCreateFont(std::shared_ptr<GlRenderer> renderer, std::shared_ptr<GlFontLibrary> library,
                                          const std::string& face, int height, bool italic, bool bold);
