#pragma once
// Drawing helpers shared by every painter: colours, gradients, shapes, soft
// shadows and glows. All coordinates are in 1x pixels; the caller scales.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace assetgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);

void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
using Stops = std::initializer_list<std::pair<double, Rgb>>;
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1).
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops, bool preserve = false);
// Fills the current path with a radial gradient around (cx, cy).
void fillRadial(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops, bool preserve = false);
// A radial glow of colour c fading out to transparent.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);

using PathFn = std::function<void(cairo_t*)>;
// A soft shadow of the path: several spreading translucent copies.
void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double spread, double alpha);
// Strokes the path with a white highlight offset up-left and a dark line
// offset down-right inside its clip, which reads as a bevel.
void bevel(cairo_t* cr, const PathFn& path, double width, double lightAlpha, double darkAlpha);

// Strokes the current path twice: a wide dark line under a narrower light one
// (iron bars, links, rims). Clears the path.
void doubleStroke(cairo_t* cr, double outerWidth, Rgb outer, double innerWidth, Rgb inner);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
// A ring of radius r and width w around (cx, cy) (even-odd).
void ringPath(cairo_t* cr, double cx, double cy, double r, double w);
// A fat arrow from (x0, y0) to (x1, y1).
void arrowPath(cairo_t* cr, double x0, double y0, double x1, double y1, double shaft, double head);

// A small deterministic random source for texture speckles.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _s(seed ? seed : 1) {}
  double next() {
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    return (_s & 0xFFFFFF) / double(0x1000000);
  }

 private:
  std::uint32_t _s;
};

std::uint32_t nameSeed(const char* name);

}  // namespace assetgen
