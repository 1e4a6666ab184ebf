/*
 * Draws titled groups of pictures as labelled cells on a sheet 1600 px wide and saves it as a PNG.
 * A first pass only computes positions, because the Cairo surface needs its final height before
 * anything is drawn; a second pass paints titles, cells, pictures and labels from those positions.
 * The layout holds pointers to the caller's pictures, which must stay alive until the call
 * returns.
 */
#include "ContactSheet.h"

#include "Fonts.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assetgen {

void writeContactSheet(const std::string& path, const std::vector<SheetSection>& sections, int cell) {
  const int width = 1600;
  const int labelH = 14, gap = 6;
  struct Placed {
    const NamedImage* img;
    int x, y, box, width;
    std::string label;
  };
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, int>> titles;
  int y = 10;
  for (const SheetSection& s : sections) {
    titles.push_back({s.title, y});
    y += 26;
    // Glyph cells take a third of the cell size but at least 24 px: 96 gives 32, while 60 gives 24
    // instead of 20.
    const int box = s.glyphs ? std::max(24, cell / 3) : cell;
    const int cw = box + gap * 2 + (s.glyphs ? 0 : 20);
    const int ch = box + labelH + gap;
    int x = 10;
    for (const NamedImage* img : s.items) {
      if (x + cw > width - 10) {
        x = 10;
        y += ch;
      }
      std::string label = img->name;
      // Keeps what follows the last underscore. Without one, rfind returns npos, npos + 1 wraps to
      // 0 and the whole name stays.
      if (s.glyphs) label = label.substr(label.rfind('_') + 1);
      placed.push_back({img, x, y, box, cw, label});
      x += cw;
    }
    y += ch + 14;
  }
  const int height = y;
  // Cairo image surfaces cannot be taller than 32767 px.
  if (height > 32767) throw std::runtime_error("contact sheet too tall (" + std::to_string(height) + " px); use smaller cells");
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surf);
  cairo_set_source_rgb(cr, 0.16, 0.2, 0.24);
  cairo_paint(cr);
  cairo_set_font_face(cr, fontFace(LABEL_FONT_FILE));
  applyFontOptions(cr);
  for (const auto& [title, ty] : titles) {
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 1, 0.85, 0.4);
    cairo_move_to(cr, 10, ty + 18);
    cairo_show_text(cr, title.c_str());
  }
  cairo_set_font_size(cr, 9);
  for (const Placed& p : placed) {
    const int cw = p.width;
    cairo_rectangle(cr, p.x, p.y, cw - gap, p.box + 4);
    cairo_set_source_rgb(cr, 0.3, 0.36, 0.42);
    cairo_fill(cr);
    const Image& im = p.img->image;
    // Shrinks but never enlarges: in a 100 px box a 200x100 picture gets 0.5, a 40x40 one stays at
    // 1.
    const double k = std::min(1.0, double(p.box) / std::max(im.width, im.height));
    cairo_surface_t* s = surfaceFromImage(im);
    cairo_save(cr);
    cairo_translate(cr, p.x + (cw - gap - im.width * k) / 2, p.y + 2 + (p.box - im.height * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, p.label.c_str(), &ext);
    double fs = 9;
    // The advance was measured at size 9, which the end of the loop sets again for the next label.
    // Scaling by the ratio makes the text just fit: an advance of 200 in 100 px of room gives size
    // 4.5.
    if (ext.x_advance > cw - gap) fs = 9 * (cw - gap) / ext.x_advance;
    cairo_set_font_size(cr, fs);
    cairo_set_source_rgb(cr, 0.92, 0.95, 1);
    cairo_move_to(cr, p.x, p.y + p.box + labelH);
    cairo_show_text(cr, p.label.c_str());
    cairo_set_font_size(cr, 9);
  }
  cairo_destroy(cr);
  writePng(path, imageFromSurface(surf));
  cairo_surface_destroy(surf);
}

}  // namespace assetgen
