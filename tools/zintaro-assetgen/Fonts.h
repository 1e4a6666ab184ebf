#pragma once
// The bitmap fonts: glyph pictures (game-atlas regions "<face>_<code>") and
// their BMFont XML descriptions.
#include "Image.h"

#include <cairo.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct GlyphMetrics {
  int code = 0;
  bool hasImage = false;
  int width = 0, height = 0;  // 1x pixels
  int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct FontFace {
  std::string face;
  int size = 0;        // 1x pixels
  int lineHeight = 0;  // 1x pixels
  int base = 0;
  std::vector<GlyphMetrics> glyphs;  // by code
};

struct RenderedGlyph {
  std::string region;
  Image image;
};

// Loads a font file as a Cairo face (cached for the run; the file path is
// fixed, so every machine draws the same outlines).
cairo_font_face_t* fontFace(const std::string& path);
// Font options with hinting off, so glyph shapes only scale between sets.
void applyFontOptions(cairo_t* cr);

extern const char* const TITLE_FONT_FILE;
extern const char* const LABEL_FONT_FILE;

// Lays out and renders the six faces at the given texture-set scale.
// `text` is the set of characters the string tables use.
void buildFonts(const std::set<char32_t>& text, int scale, std::vector<FontFace>& faces,
                std::vector<RenderedGlyph>& glyphs);

struct AtlasRect {
  int x, y, w, h;
};
// BMFont XML for one face at a texture set (metrics scaled by `scale`).
std::string fontXml(const FontFace& face, int scale, const std::map<std::string, AtlasRect>& placed,
                    int pageW, int pageH);

}  // namespace assetgen
