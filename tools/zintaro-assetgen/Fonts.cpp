/*
 * Turns one outline font into several bitmap faces, each described by a row of a style table.
 * buildFonts measures every glyph in 1x pixels, draws it with shadow, outline and graded fill at
 * the requested scale, and hands back metrics and pictures separately. Once the pictures have been
 * given places on a page, fontXml joins the two again through the shared region name and writes
 * the description. Opened font files stay cached for the life of the process.
 */
#include "Fonts.h"

#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace assetgen {

const char* const TITLE_FONT_FILE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* const LABEL_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

// One row per face to build. Lengths are in 1x pixels; an outline of 0 skips the outline stroke,
// and digitsOnly swaps the full character set for a short list of digits and signs.
struct Style {
  const char* face;
  int size;
  double outline;
  double shadow;
  bool yellow;
  bool digitsOnly;
  // Glyph width against the font's own: the text faces are drawn condensed, about as
  // narrow as the game's layouts expect ("Clear" / "everything!" on two lines of the
  // goal banner's box).
  double width;
  // Glyph size against the face's size, and how far the glyphs are raised in the line
  // (face pixels): the level numbers stand in a tile's upper part, clear of its stars.
  double glyphScale;
  double lift;
};

const Style STYLES[] = {
    {"berlin-sans-demi", 40, 0, 2.5, false, false, 0.84, 1, 0},
    {"berlin-sans-demi-small", 24, 1.5, 1.5, false, false, 0.84, 1, 0},
    {"berlin-sans-demi-white", 40, 3, 2.5, false, false, 0.84, 1, 0},
    {"berlin-sans-demi-yellow", 56, 4, 3, true, false, 0.84, 1, 0},
    {"level-numbers-white", 44, 3, 2.5, false, true, 1, 0.85, 18},
    {"level-numbers-yellow", 44, 3, 2.5, true, true, 1, 0.85, 18},
};

// The face's glyphs at the style's size, width and glyph scale.
void setGlyphMatrix(cairo_t* cr, const Style& st) {
  // Only the horizontal factor includes the width, so size 40 with width 0.84 and glyph scale 1
  // gives glyphs 33.6 by 40.
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, st.size * st.glyphScale * st.width, st.size * st.glyphScale);
  cairo_set_font_matrix(cr, &m);
}

// The static is initialised once, even with several threads calling. If the start fails, the
// exception leaves it uninitialised and the next call tries again.
FT_Library ftLibrary() {
  static FT_Library lib = [] {
    FT_Library l;
    if (FT_Init_FreeType(&l)) throw std::runtime_error("FreeType could not start");
    return l;
  }();
  return lib;
}

}  // namespace

// The lock covers both lookup and loading, so two threads cannot open the same path twice. The
// cache keeps the reference it creates and callers only borrow the pointer, so they must not
// destroy it. The FreeType face is never released either, because the Cairo face goes on using it.
cairo_font_face_t* fontFace(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, cairo_font_face_t*> cache;
  const std::lock_guard<std::mutex> hold(lock);
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  FT_Face ft;
  if (FT_New_Face(ftLibrary(), path.c_str(), 0, &ft)) throw std::runtime_error("cannot open font " + path);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
  cache[path] = face;
  return face;
}

void applyFontOptions(cairo_t* cr) {
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  // Leaves advances and extents unrounded, so the rounding happens in buildFonts at 1x and does
  // not vary with the scale.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Appends to both output vectors without clearing them. Metrics stay in 1x pixels whatever the
// scale is; only the pictures are drawn larger.
void buildFonts(const std::set<char32_t>& text, int scale, std::vector<FontFace>& faces,
                std::vector<RenderedGlyph>& glyphs) {
  cairo_font_face_t* face = fontFace(TITLE_FONT_FILE);
  std::set<char32_t> full;
  // Printable ASCII is included even if the texts do not use it. Control characters in the texts,
  // such as line breaks, are dropped below.
  for (char32_t c = 32; c < 127; ++c) full.insert(c);
  for (char32_t c : text)
    if (c >= 32) full.insert(c);
  const std::set<char32_t> digits = {U' ', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                     U'8', U'9', U'+', U'-', U'/', U':', U'x', U'%', U'.'};

  // Measuring needs a context, and a context needs a surface; nothing is drawn on this one.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  for (const Style& st : STYLES) {
    cairo_t* cr = cairo_create(probe);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, st.size);
    applyFontOptions(cr);
    // The line's metrics come from the face at its size, the glyphs' from the glyph matrix.
    cairo_font_extents_t fe;
    // Must be read before setGlyphMatrix replaces the font matrix, or the line height and baseline
    // would shrink with the glyph scale.
    cairo_scaled_font_extents(cairo_get_scaled_font(cr), &fe);
    setGlyphMatrix(cr, st);
    // Borrowed from cr, so it is valid only while cr lives and its font settings stay unchanged.
    cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
    FontFace out;
    out.face = st.face;
    out.size = st.size;
    // The outline reaches st.outline px beyond the glyph's edge, and the extra pixel leaves room
    // for antialiasing. An outline of 1.5 gives a pad of 3.
    const int pad = static_cast<int>(std::ceil(st.outline)) + 1;
    const int sh = static_cast<int>(std::ceil(st.shadow));
    out.base = static_cast<int>(std::lround(fe.ascent));
    out.lineHeight = static_cast<int>(std::lround(fe.ascent + fe.descent));
    const std::set<char32_t>& chars = st.digitsOnly ? digits : full;
    for (char32_t c : chars) {
      cairo_glyph_t* gl = nullptr;
      int count = 0;
      std::string utf8;
      // encode c as UTF-8 for Cairo's text-to-glyph mapping
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        // For example U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
      // A character that does not map to exactly one glyph is left out of both the metrics and the
      // pictures.
      if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &gl, &count,
                                           nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS ||
          count != 1) {
        if (gl) cairo_glyph_free(gl);
        continue;
      }
      cairo_text_extents_t ext;
      cairo_scaled_font_glyph_extents(sf, gl, 1, &ext);
      GlyphMetrics m;
      m.code = static_cast<int>(c);
      // The outline widens the glyph, so part of it is added to the advance: an outline of 3 adds
      // 2.4 px before rounding.
      m.xadvance = static_cast<int>(std::lround(ext.x_advance + st.outline * 0.8));
      // A blank glyph still needs its advance in the description, but has no picture and keeps a
      // size of 0.
      if (c == U' ' || ext.width <= 0 || ext.height <= 0) {
        out.glyphs.push_back(m);
        cairo_glyph_free(gl);
        continue;
      }
      // Rounds outwards so no ink is cut off, with extra room right and below for the shadow. With
      // pad 4, sh 3, bearing 1.3 and width 20.5, x0 is 1 - 4 = -3, x1 is 22 + 4 + 3 = 29 and the
      // picture is 32 wide.
      const int x0 = static_cast<int>(std::floor(ext.x_bearing)) - pad;
      const int y0 = static_cast<int>(std::floor(ext.y_bearing)) - pad;
      const int x1 = static_cast<int>(std::ceil(ext.x_bearing + ext.width)) + pad + sh;
      const int y1 = static_cast<int>(std::ceil(ext.y_bearing + ext.height)) + pad + sh;
      m.hasImage = true;
      m.width = x1 - x0;
      m.height = y1 - y0;
      m.xoffset = x0;
      // Cairo measures y from the baseline, the font description from the line's top, hence the
      // added base. With base 40, y0 -34 and lift 18 the result is -12, so negative offsets can
      // occur.
      m.yoffset = out.base + y0 - static_cast<int>(std::lround(st.lift));
      out.glyphs.push_back(m);

      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.width * scale, m.height * scale);
      cairo_t* g = cairo_create(s);
      // Scaling comes before the translation, so all drawing below stays in 1x pixels and the
      // glyph's origin lands at (-x0, -y0) inside the picture.
      cairo_scale(g, scale, scale);
      cairo_translate(g, -x0, -y0);
      cairo_set_font_face(g, face);
      setGlyphMatrix(g, st);
      applyFontOptions(g);
      cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
      cairo_glyph_t one = {gl[0].index, 0, 0};
      // shadow
      cairo_save(g);
      // The shift applies to the shadow alone; the restore puts the outline and fill back at the
      // origin.
      cairo_translate(g, st.shadow * 0.6, st.shadow);
      cairo_glyph_path(g, &one, 1);
      cairo_set_source_rgba(g, 0.1, 0.05, 0.0, 0.55);
      if (st.outline > 0) {
        cairo_set_line_width(g, st.outline * 2);
        cairo_stroke_preserve(g);
      }
      cairo_fill(g);
      cairo_restore(g);
      // outline
      if (st.outline > 0) {
        cairo_glyph_path(g, &one, 1);
        // A stroke is centred on its path, so the doubled width leaves st.outline px outside. The
        // inner half is covered by the fill, which must therefore come last.
        cairo_set_line_width(g, st.outline * 2);
        setRgb(g, st.yellow ? hex(0x5A2A00) : hex(0x3A2410));
        cairo_stroke(g);
      }
      // fill, graded from the line's top to its baseline
      cairo_glyph_path(g, &one, 1);
      if (st.yellow) {
        // The gradient spans the line's metrics, not the glyph's own box, so tall and short
        // letters have the same colour at the same height.
        fillLinear(g, 0, -fe.ascent * 0.8, 0, fe.descent * 0.3,
                   {{0, hex(0xFFFBD0)}, {0.45, hex(0xFFD81A)}, {1, hex(0xF08200)}});
      } else {
        fillLinear(g, 0, -fe.ascent * 0.8, 0, fe.descent * 0.3, {{0, hex(0xFFFFFF)}, {1, hex(0xE6E0D4)}});
      }
      cairo_destroy(g);
      // fontXml rebuilds this exact name to find the glyph's place, so both must change together.
      glyphs.push_back({out.face + "_" + std::to_string(m.code), imageFromSurface(s)});
      cairo_surface_destroy(s);
      cairo_glyph_free(gl);
    }
    cairo_destroy(cr);
    faces.push_back(std::move(out));
  }
  cairo_surface_destroy(probe);
}

// Multiplies the 1x metrics by scale, while the placed positions and page size are written as
// given and must already be in page pixels. A glyph with no entry in placed is still written, at
// position 0, 0.
std::string fontXml(const FontFace& face, int scale, const std::map<std::string, AtlasRect>& placed, int pageW,
                    int pageH) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n";
  o << "  <info face=\"" << face.face << "\" size=\"" << face.size * scale
    << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
       "padding=\"0,0,0,0\" spacing=\"2,2\"/>\n";
  o << "  <common lineHeight=\"" << face.lineHeight * scale << "\" base=\"" << face.base * scale
    << "\" scaleW=\"" << pageW << "\" scaleH=\"" << pageH << "\" pages=\"1\" packed=\"0\"/>\n";
  o << "  <pages>\n    <page id=\"0\" file=\"game-atlas.atf\"/>\n  </pages>\n";
  o << "  <chars count=\"" << face.glyphs.size() << "\">\n";
  for (const GlyphMetrics& g : face.glyphs) {
    int x = 0, y = 0;
    auto it = placed.find(face.face + "_" + std::to_string(g.code));
    if (g.hasImage && it != placed.end()) {
      x = it->second.x;
      y = it->second.y;
    }
    o << "    <char id=\"" << g.code << "\" x=\"" << x << "\" y=\"" << y << "\" width=\"" << g.width * scale
      << "\" height=\"" << g.height * scale << "\" xoffset=\"" << g.xoffset * scale << "\" yoffset=\""
      << g.yoffset * scale << "\" xadvance=\"" << g.xadvance * scale << "\" page=\"0\" chnl=\"15\"/>\n";
  }
  o << "  </chars>\n  <kernings count=\"0\"/>\n</font>\n";
  return o.str();
}

}  // namespace assetgen
