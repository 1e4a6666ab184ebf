#include "SingleImages.h"

#include "Image.h"
#include "Paint.h"
#include "Regions.h"

#include <cmath>
#include <filesystem>

namespace assetgen {
namespace {

// Geometry of the meter: the bar plane is BAR x BAR, centred on (40, 46) of
// the meter at scale 0.95; the liquid is a disc of radius DISC in it.
constexpr double BAR = 68, DISC = 30;

Image drawn(int w, int h, int scale, const std::function<void(cairo_t*)>& paint) {
  RegionDef def{"", w, h, paint};
  return renderRegion(def, scale);
}

// Fill order of a bar row (0 at the top .. 254 at the bottom): the bottom
// shows first. 255 never occurs, so an empty meter (threshold 1) shows nothing.
int fillOrder(double barY) {
  const double t = std::fmin(1.0, std::fmax(0.0, (barY - (BAR / 2 - DISC)) / (2 * DISC)));
  return static_cast<int>(std::lround(t * 254));
}

}  // namespace

void writePowerupImages(const std::string& dir, int scale) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  const int size = static_cast<int>(BAR);
  static const unsigned kBar[] = {0x2F8CF0, 0x4FBF2A, 0xFFD21A, 0xA24BDB, 0xE63A2E, 0xFF8A12, 0xF1EEE6};
  for (int c = 0; c < 7; ++c) {
    const Rgb col = hex(kBar[c]);
    Image img = drawn(size, size, scale, [&](cairo_t* cr) {
      cairo_arc(cr, 34, 34, DISC, 0, 2 * M_PI);
      fillLinear(cr, 0, 4, 0, 64, {{0, lighten(col, 0.55)}, {0.5, col}, {1, darken(col, 0.35)}}, true);
      cairo_clip(cr);
      Noise n(nameSeed(tileColours()[c].name));
      for (int i = 0; i < 14; ++i) {  // bubbles
        cairo_arc(cr, 10 + n.next() * 48, 10 + n.next() * 50, 1 + n.next() * 2.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
      }
      cairo_save(cr);
      cairo_translate(cr, 26, 18);
      cairo_rotate(cr, -0.5);
      cairo_scale(cr, 12, 6);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
      cairo_fill(cr);
    });
    writePng((fs::path(dir) / (std::string("powerup-bar-") + tileColours()[c].name + ".png")).string(), img);
  }
  // the mask: opaque grey whose red channel is the fill order of the row
  Image mask(size * scale, size * scale);
  for (int y = 0; y < mask.height; ++y) {
    const int v = fillOrder((y + 0.5) / scale);
    for (int x = 0; x < mask.width; ++x) {
      std::uint8_t* p = mask.at(x, y);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v);
      p[3] = 255;
    }
  }
  writePng((fs::path(dir) / "powerup-bar-mask.png").string(), mask);
  // the sparkle guide: its pixel (x, y) sits at ((x + 9) * 0.94, (y + 22) * 0.94)
  // of the meter; where that point is inside the liquid disc the pixel is
  // opaque and its blue channel holds the fill order there.
  Image guide(size * scale, size * scale);
  for (int y = 0; y < guide.height; ++y) {
    for (int x = 0; x < guide.width; ++x) {
      const double mx = (x + 9) * 0.94 / scale, my = (y + 22) * 0.94 / scale;  // meter units
      const double bx = (mx - 40) / 0.95 + BAR / 2, by = (my - 46) / 0.95 + BAR / 2;
      std::uint8_t* p = guide.at(x, y);
      if (std::hypot(bx - BAR / 2, by - BAR / 2) > DISC) continue;
      p[0] = p[1] = 255;
      p[2] = static_cast<std::uint8_t>(fillOrder(by));
      p[3] = 255;
    }
  }
  writePng((fs::path(dir) / "powerup-sparkle-guide.png").string(), guide);
}

void writeBootImages(const std::string& dir, int scale) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  writePng((fs::path(dir) / "boot-background.png").string(), drawn(480, 740, scale, [](cairo_t* cr) {
             paintTempleBackdrop(cr, 480, 740);
             cairo_rectangle(cr, 0, 0, 480, 740);
             cairo_set_source_rgba(cr, 0, 0.05, 0, 0.12);
             cairo_fill(cr);
           }));
  writePng((fs::path(dir) / "progress-back.png").string(), drawn(320, 28, scale, [](cairo_t* cr) {
             roundRect(cr, 1, 1, 318, 26, 13);
             fillLinear(cr, 0, 1, 0, 27, {{0, hex(0x2A2014)}, {1, hex(0x5A4A30)}}, true);
             setRgb(cr, hex(0xE8D6A8));
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
           }));
  writePng((fs::path(dir) / "progress-fill.png").string(), drawn(312, 20, scale, [](cairo_t* cr) {
             roundRect(cr, 0, 0, 312, 20, 10);
             fillLinear(cr, 0, 0, 0, 20, {{0, hex(0xD8FFA0)}, {0.5, hex(0x6AD02A)}, {1, hex(0x2E8A1E)}});
             roundRect(cr, 6, 2, 300, 6, 3);
             cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
             cairo_fill(cr);
           }));
}

}  // namespace assetgen
