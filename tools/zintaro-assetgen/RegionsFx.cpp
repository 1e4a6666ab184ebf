// Frame sequences (prefix + "_" + two-digit frame number, so name order is
// frame order and no prefix matches another sequence) and the backdrop.
#include "Paint.h"
#include "Regions.h"

#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

// Supplies the animated effects, the particle pictures and the temple scene as further named
// recipes. An effect painter receives its frame index and the frame count and works out the whole
// state from them, so no frame depends on another having been drawn. addEffectRegions unrolls the
// table of sequences into one region per frame, and addParticleRegions does the same for numbered
// variants. Randomness comes from noise objects that start from fixed seeds inside the painters,
// so the order of their calls shapes the result.
std::string frameName(const char* prefix, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%02d", prefix, i);
  return buf;
}

// Adds one tongue of flame standing on the line y = base. Only the tip moves with sway; the feet
// stay at cx - w / 2 and cx + w / 2. In the gradient, inner is the colour at the tip and outer the
// colour at the foot.
void flame(cairo_t* cr, double cx, double base, double w, double h, double sway, Rgb outer, Rgb inner) {
  cairo_move_to(cr, cx - w / 2, base);
  cairo_curve_to(cr, cx - w / 2, base - h * 0.5, cx + sway - w * 0.1, base - h * 0.7, cx + sway, base - h);
  cairo_curve_to(cr, cx + sway + w * 0.2, base - h * 0.6, cx + w / 2, base - h * 0.4, cx + w / 2, base);
  cairo_close_path(cr);
  fillLinear(cr, 0, base - h, 0, base, {{0, inner}, {1, outer}});
}

// Draws a curved stem with up to three leaves, of which grown is the visible share. Growth is a
// matter of cutting the same curve shorter, so the part already visible does not move from frame
// to frame.
void vine(cairo_t* cr, double x0, double y0, double x1, double y1, double bend, double grown, double width) {
  // Without this a vine that has not started would still add its first point, and the round cap
  // could show it as a dot.
  if (grown <= 0) return;
  // The control point is the midpoint pushed sideways, at right angles to the line between the
  // ends; the sign of bend picks the side. From (2, 62) to (40, 8) with bend 0.6 the midpoint (21,
  // 35) moves to about (11.3, 28.2).
  const double mx = (x0 + x1) / 2 + bend * (y1 - y0) * 0.3, my = (y0 + y1) / 2 - bend * (x1 - x0) * 0.3;
  cairo_new_path(cr);
  const int n = 24;
  // Adds whole steps only: grown 0.5 gives i = 0 to 12, half of the curve. A value above 1 carries
  // the curve on beyond its end point.
  for (int i = 0; i <= n * grown; ++i) {
    const double t = i / double(n);
    const double x = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * mx + t * t * x1;
    const double y = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * my + t * t * y1;
    cairo_line_to(cr, x, y);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width + 2);
  setRgb(cr, hex(0x1A4A10));
  // The path is kept so that the same curve can be stroked again, narrower and lighter, leaving a
  // dark rim of 1 px on each side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  setRgb(cr, hex(0x4FA82A));
  cairo_stroke(cr);
  for (int i = 1; i <= 3; ++i) {
    const double t = i / 4.0;
    // Leaves sit at a quarter, half and three quarters of the curve in rising order, so the first
    // one not yet reached ends the loop.
    if (t > grown) break;
    const double x = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * mx + t * t * x1;
    const double y = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * my + t * t * y1;
    // A leaf opens during the quarter of growth after the tip has passed it. For t = 0.5 and grown
    // = 0.6 it has 0.4 of its full size.
    const double s = std::fmin(1.0, (grown - t) * 4) * width * 1.6;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, i * 2.1 + bend);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, s * 0.6, -s * 0.7, s * 1.6, -s * 0.6, s * 2, 0);
    cairo_curve_to(cr, s * 1.6, s * 0.6, s * 0.6, s * 0.7, 0, 0);
    fillLinear(cr, 0, -s, 0, s, {{0, hex(0xA6F06A)}, {1, hex(0x2E8A1E)}});
    cairo_restore(cr);
  }
}

void partyBomb(cairo_t* cr, int i, int n) {
  // t stays below 1, as frame n would equal frame 0. The glow, the dots and the fuse spark all
  // return to their start after a full cycle, so the sequence can repeat without a jump.
  const double t = i / double(n);
  glow(cr, 24, 26, 20 + 3 * std::sin(t * 2 * M_PI), hex(0xFF6AD0), 0.6);
  cairo_arc(cr, 24, 28, 14, 0, 2 * M_PI);
  fillRadial(cr, 19, 23, 1, 18, {{0, hex(0xC080FF)}, {0.6, hex(0x6A2AB0)}, {1, hex(0x2A0A50)}}, true);
  setRgb(cr, hex(0x14052A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int k = 0; k < 5; ++k) {  // polka dots spinning
    const double a = k * 2 * M_PI / 5 + t * 2 * M_PI;
    // The height of the orbit is cut to 0.6, so the dots circle on a flat ellipse 8 px by 4.8 px,
    // which reads as a turning ball.
    cairo_arc(cr, 24 + 8 * std::cos(a), 28 + 8 * std::sin(a) * 0.6, 2, 0, 2 * M_PI);
    setRgb(cr, hex(k % 2 ? 0xFFE02A : 0x3BD0FF));
    cairo_fill(cr);
  }
  cairo_move_to(cr, 30, 16);
  cairo_curve_to(cr, 34, 10, 38, 12, 40, 7);
  cairo_set_line_width(cr, 2);
  setRgb(cr, hex(0x8A6A3A));
  cairo_stroke(cr);
  // The spark pulses twice per cycle, with s between 2 and 6. Its half turn over the cycle brings
  // a six-pointed star back onto itself.
  const double s = 4 + 2 * std::sin(t * 4 * M_PI);
  starPath(cr, 40, 7, s + 2, 1.5, 6, t * M_PI);
  setRgb(cr, hex(0xFFF0A0));
  cairo_fill(cr);
}

void boom(cairo_t* cr, int i, int n) {
  // Starts at 1 / n, so the first frame already shows something, and reaches 1 on the last, where
  // fade is 0 and the picture is fully transparent. With 12 frames the first has ease of about
  // 0.16 and a ring radius of about 14.
  const double t = (i + 1) / double(n);
  const double ease = 1 - (1 - t) * (1 - t);
  const double fade = 1 - t;
  cairo_arc(cr, 48, 48, 8 + 38 * ease, 0, 2 * M_PI);
  cairo_set_line_width(cr, 6 * fade + 1);
  cairo_set_source_rgba(cr, 1, 1, 0.85, fade);
  cairo_stroke(cr);
  glow(cr, 48, 48, 20 + 20 * ease, {1, 1, 0.9}, 0.9 * fade);
  // Created afresh with the same seed for each frame, so piece k draws the same angle and speed
  // every time. A seed that changed with i would make the pieces jump about instead of flying
  // outwards.
  Noise rnd(5);
  for (int k = 0; k < 10; ++k) {
    const double a = k * 2 * M_PI / 10 + rnd.next() * 0.5;
    const double r = 6 + 36 * ease * (0.7 + rnd.next() * 0.3);
    cairo_save(cr);
    cairo_translate(cr, 48 + r * std::cos(a), 48 + r * std::sin(a));
    cairo_rotate(cr, a + t * 3);
    // The pieces shrink along with the fade, yet keep a size of at least 1.
    polygonPath(cr, 0, 0, 4.5 * fade + 1, 3, 0);
    cairo_set_source_rgba(cr, 1, 0.9, 0.6, fade);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void fireball(cairo_t* cr, int i, int n) {
  const double t = (i + 1) / double(n);
  // A cubic ease: the ball swells quickly at first and then slows down.
  const double ease = 1 - std::pow(1 - t, 3);
  // Stays at full strength for the first half and then falls in a straight line to 0, so t = 0.75
  // gives 0.5.
  const double fade = t < 0.5 ? 1 : 1 - (t - 0.5) * 2;
  // smoke ring
  Noise rnd(9);
  for (int k = 0; k < 12; ++k) {
    // Two noise values per puff, always in this order, give each puff the same angle and growth in
    // all frames, as the noise restarts with each call.
    const double a = k * 2 * M_PI / 12 + rnd.next() * 0.4;
    const double r = 12 + 30 * ease;
    const double pr = 9 + 8 * ease * rnd.next();
    cairo_arc(cr, 48 + r * std::cos(a), 48 + r * std::sin(a), pr, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.35, 0.28, 0.25, 0.5 * fade);
    cairo_fill(cr);
  }
  const double core = 10 + 30 * ease;
  cairo_pattern_t* p = cairo_pattern_create_radial(48, 48, 0, 48, 48, core);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, fade);
  cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.85, 0.2, fade);
  cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 0.4, 0.05, 0.85 * fade);
  // The gradient reaches zero alpha exactly at the core radius, which is also the radius of the
  // disc filled below, so the ball has no hard edge.
  cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.1, 0, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 48, 48, core, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void lianaGrow(cairo_t* cr, int i, int n) {
  const double g = (i + 1) / double(n);
  // The factors stagger the four vines. The first is complete once g reaches about 0.77 and the
  // second at about 0.87, while the third waits until g passes about 0.21 and the fourth until a
  // third of the time has gone.
  vine(cr, 2, 62, 40, 8, 0.6, std::fmin(1.0, g * 1.3), 4.5);
  vine(cr, 62, 60, 14, 14, -0.5, std::fmin(1.0, g * 1.15), 4);
  vine(cr, 4, 20, 60, 40, 0.4, std::fmax(0.0, g * 1.4 - 0.3), 3.5);
  vine(cr, 30, 62, 56, 4, -0.3, std::fmax(0.0, g * 1.5 - 0.5), 3);
}

void lianaMachine(cairo_t* cr, int i, int n) {
  const double t = i / double(n) * 2 * M_PI;
  // a gnarled root knot in the middle
  glow(cr, 64, 64, 40 + 3 * std::sin(t), hex(0x9AF05A), 0.35);
  for (int k = 0; k < 7; ++k) {
    // Seven fully grown vines spread evenly from the centre. Adding k inside the sines gives each
    // its own phase, so they writhe separately and not as one.
    const double a = k * 2 * M_PI / 7 + 0.15 * std::sin(t + k);
    const double r = 44 + 6 * std::sin(t + k * 1.3);
    vine(cr, 64, 64, 64 + r * std::cos(a), 64 + r * std::sin(a), 0.5 * std::sin(k * 2.0 + t * 0.5), 1, 6);
  }
  // The knot is painted after the vines to hide the point where they all start.
  cairo_arc(cr, 64, 64, 18, 0, 2 * M_PI);
  fillRadial(cr, 58, 58, 2, 22, {{0, hex(0xA07A4A)}, {0.7, hex(0x5A3A1A)}, {1, hex(0x2A1808)}}, true);
  setRgb(cr, hex(0x1A0E04));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, 64, 64, 6 + std::sin(t) * 1.5, 0, 2 * M_PI);
  setRgb(cr, hex(0xC8FF6A), 0.9);
  cairo_fill(cr);
}

void movesOnFire(cairo_t* cr, int i, int n) {
  const double t = i / double(n) * 2 * M_PI;
  glow(cr, 40, 52, 34, hex(0xFF7A1A), 0.5);
  for (int k = 0; k < 5; ++k) {
    const double cx = 16 + k * 12;
    // The phase step of 1.7 per flame keeps neighbours at different heights, between 22 and 46 px
    // above the shared foot line at y 72.
    const double h = 34 + 12 * std::sin(t + k * 1.7);
    flame(cr, cx, 72, 16, h, 4 * std::sin(t * 2 + k), hex(0xE02A00), hex(0xFFD21A));
  }
  // Three shorter, paler flames are drawn over the five behind them and look like the hot core of
  // the fire.
  for (int k = 0; k < 3; ++k) {
    const double cx = 26 + k * 14;
    flame(cr, cx, 72, 10, 20 + 6 * std::sin(t + k * 2.3), 2 * std::sin(t * 2 + k), hex(0xFFB21A), hex(0xFFFBD0));
  }
}

void sparks(cairo_t* cr, int i, int n) {
  const double t = i / double(n) * 2 * M_PI;
  // Pulses between 0.3 and 1, scaling both the glow and the star.
  const double s = 0.65 + 0.35 * std::sin(t);
  glow(cr, 16, 16, 14 * s, {1, 1, 0.85}, 0.8);
  // t / 4 turns the star by a quarter over the cycle. A four-pointed star looks the same after
  // that, so the last frame leads back to the first.
  starPath(cr, 16, 16, 14 * s, 2.2, 4, t / 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  for (int k = 0; k < 3; ++k) {
    const double a = t + k * 2 * M_PI / 3;
    const double r = 9 + 3 * std::sin(t * 2 + k);
    cairo_arc(cr, 16 + r * std::cos(a), 16 + r * std::sin(a), 1.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.9);
    cairo_fill(cr);
  }
}

// One animation: the name prefix, the side of its square picture in 1x pixels, the number of
// frames and the painter, which is called with the frame index and that number.
struct Sequence {
  const char* prefix;
  int size;
  int frames;
  void (*paint)(cairo_t*, int, int);
};

// The painters use fixed coordinates that match the size given here; boom, for instance, draws
// around (48, 48) in a 96 px square. A new size therefore needs a change in the painter too,
// whereas the frame count can change alone. The table yields 82 regions.
const Sequence SEQUENCES[] = {
    {"party-bomb", 48, 8, partyBomb},       {"boom-1", 96, 12, boom},
    {"fireball", 96, 16, fireball},         {"liana-grow", 64, 12, lianaGrow},
    {"liana-machine-idle", 128, 12, lianaMachine}, {"moves-on-fire", 80, 12, movesOnFire},
    {"sparks-1", 32, 10, sparks},
};

}  // namespace

void addEffectRegions(std::vector<RegionDef>& out) {
  for (const Sequence& s : SEQUENCES) {
    for (int i = 0; i < s.frames; ++i) {
      // The painter, index and count are copied into the closure, because it runs after both loops
      // are over.
      auto paint = s.paint;
      const int n = s.frames;
      out.push_back({frameName(s.prefix, i), s.size, s.size, [paint, i, n](cairo_t* cr) { paint(cr, i, n); }});
    }
  }
}

namespace {

// Particle pictures. Emitters tint them with their start/finish colours, so
// most are light; each kind has a few variants numbered from 1 (no leading
// zeros), which an emitter picks as animation frames.
void shard(cairo_t* cr, int v, Rgb c, double size) {
  // v changes the seed and, below, the number of corners. The callers add 10, 20, 30 or 40 to it
  // so that each material gets shapes of its own.
  Noise n(nameSeed("shard") + v);
  // The shape is laid out in a 24 unit square and scaled to the wanted size; at 24 the factor is
  // 1.
  const double k = size / 24.0;
  cairo_scale(cr, k, k);
  cairo_new_path(cr);
  // Gives 4 to 6 corners: v = 1 has 5, v = 2 has 6 and v = 3 has 4.
  const int corners = 4 + v % 3;
  for (int i = 0; i < corners; ++i) {
    // For noise between 0 and 1 the shift stays below 0.6, less than the smallest step of about
    // 1.05 between corners. The corners keep their order around the centre and the outline does
    // not cross itself.
    const double a = i * 2 * M_PI / corners + n.next() * 0.6;
    const double r = 6 + n.next() * 5;
    cairo_line_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a));
  }
  cairo_close_path(cr);
  fillLinear(cr, 4, 4, 20, 20, {{0, lighten(c, 0.6)}, {0.5, c}, {1, darken(c, 0.3)}}, true);
  setRgb(cr, darken(c, 0.5), 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void leaf(cairo_t* cr, int v) {
  // Moves the origin to the middle of the 24 px picture, so the leaf can be drawn around (0, 0)
  // and turned by its variant number.
  cairo_translate(cr, 12, 12);
  cairo_rotate(cr, v * 1.3);
  cairo_move_to(cr, -10, 0);
  cairo_curve_to(cr, -5, -7, 5, -7, 10, 0);
  cairo_curve_to(cr, 5, 7, -5, 7, -10, 0);
  fillLinear(cr, 0, -7, 0, 7, {{0, v % 2 ? hex(0xB6F07A) : hex(0x8BE04A)}, {1, hex(0x2E7A1E)}}, true);
  setRgb(cr, hex(0x1A4A10));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_move_to(cr, -9, 0);
  cairo_line_to(cr, 9, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
  cairo_stroke(cr);
}

void chainLink(cairo_t* cr, int v) {
  cairo_translate(cr, 12, 12);
  cairo_rotate(cr, v * 0.9);
  cairo_save(cr);
  cairo_scale(cr, 1, 0.6);
  cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
  // Undoes the flattening but not the rotation before the stroke. Stroked under the uneven scale,
  // the link would have a line of varying thickness.
  cairo_restore(cr);
  doubleStroke(cr, 3.5, hex(0x3B4048), 2, hex(0xC8CED8));
}

void twinkle(cairo_t* cr, int v, int n) {
  // Dividing by n + 1 makes the sizes rise and fall evenly over the variants. With n = 6, variants
  // 1 and 6 have s of about 0.66, and 3 and 4 about 0.98.
  const double s = 0.4 + 0.6 * std::sin(M_PI * v / (n + 1));
  glow(cr, 12, 12, 11 * s, {1, 1, 1}, 0.9);
  starPath(cr, 12, 12, 11 * s, 1.6, 4);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace

void addParticleRegions(std::vector<RegionDef>& out) {
  auto add = [&](const std::string& prefix, int count, int size, std::function<void(cairo_t*, int)> paint) {
    // The closure copies both paint and v, since the parameter and the loop variable are gone by
    // the time a picture is drawn.
    for (int v = 1; v <= count; ++v)
      out.push_back({prefix + std::to_string(v), size, size, [paint, v](cairo_t* cr) { paint(cr, v); }});
  };
  add("particleShard", 4, 24, [](cairo_t* cr, int v) { shard(cr, v, hex(0xF4F0E8), 24); });
  add("particleStone", 4, 24, [](cairo_t* cr, int v) { shard(cr, v + 10, hex(0xA89C86), 24); });
  add("particleGlyph", 3, 24, [](cairo_t* cr, int v) { shard(cr, v + 20, hex(0x6FB7A8), 24); });
  add("particleGem", 3, 24, [](cairo_t* cr, int v) { shard(cr, v + 30, hex(0xD8F6FF), 24); });
  add("particleWood", 3, 24, [](cairo_t* cr, int v) { shard(cr, v + 40, hex(0xB8733A), 24); });
  add("particleLeaf", 4, 24, [](cairo_t* cr, int v) { leaf(cr, v); });
  add("particleChain", 3, 24, [](cairo_t* cr, int v) { chainLink(cr, v); });
  // The 6 given to twinkle has to match the variant count, or the rise and fall of the sizes is no
  // longer even.
  add("particleSparkle", 6, 24, [](cairo_t* cr, int v) { twinkle(cr, v, 6); });
  add("particleStar", 1, 32, [](cairo_t* cr, int) {
    starPath(cr, 16, 16.5, 14, 6.5, 5);
    fillLinear(cr, 0, 2, 0, 30, {{0, hex(0xFFFFFF)}, {1, hex(0xE8E8E8)}}, true);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  add("particleGlow", 1, 32, [](cairo_t* cr, int) { glow(cr, 16, 16, 16, {1, 1, 1}, 1); });
  add("particleDot", 1, 12, [](cairo_t* cr, int) {
    cairo_arc(cr, 6, 6, 5, 0, 2 * M_PI);
    fillRadial(cr, 5, 5, 0, 6, {{0, {1, 1, 1}}, {1, hex(0xD8D8D8)}});
  });
}

// Paints the scene from far to near, each layer covering parts of the last. Positions are shares
// of w and h, and fixed pixel amounts are mostly scaled from a 480 by 740 picture. One noise run
// feeds everything from the hills to the lianas, so an extra next() call anywhere changes all the
// random details after it.
void paintTempleBackdrop(cairo_t* cr, double w, double h) {
  // bright sky through the canopy, warm towards the horizon
  cairo_rectangle(cr, 0, 0, w, h);
  fillLinear(cr, 0, 0, 0, h * 0.7, {{0, hex(0x4FD2F0)}, {0.6, hex(0xBFF3E0)}, {1, hex(0xFFF2B0)}});
  glow(cr, w * 0.5, h * 0.36, w * 0.9, hex(0xFFF8D0), 0.8);
  // sun rays
  for (int i = 0; i < 9; ++i) {
    // Nine thin triangles fan upwards from one point, from 27 to about 149 degrees. Subtracting
    // the sine turns them up, because y grows downwards.
    const double a = M_PI * (0.15 + i * 0.085);
    cairo_move_to(cr, w * 0.5, h * 0.3);
    cairo_line_to(cr, w * 0.5 + std::cos(a) * h, h * 0.3 - std::sin(a) * h);
    cairo_line_to(cr, w * 0.5 + std::cos(a + 0.035) * h, h * 0.3 - std::sin(a + 0.035) * h);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.12);
    cairo_fill(cr);
  }
  // two layers of distant jungle
  Noise n(1234);
  const unsigned hills[2] = {0x6FBFA0, 0x3E9A6A};
  for (int layer = 0; layer < 2; ++layer) {
    const double base = h * (0.56 + layer * 0.08);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 24; ++i) {
      const double x = w * i / 24.0;
      // The ridge height varies by 10 to 38 px at a height of 740. The outline starts and ends at
      // the bottom edge, so the fill reaches all the way down.
      cairo_line_to(cr, x, base - (10 + n.next() * 28) * h / 740);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setRgb(cr, hex(hills[layer]));
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {  // tree crowns on the ridge
      // Each crown gets a random place inside its own fourteenth of the width, which avoids both a
      // regular row and large gaps.
      const double x = w * (i + n.next()) / 14.0, r = w * (0.04 + n.next() * 0.03);
      cairo_arc(cr, x, base - r * 0.4, r, 0, 2 * M_PI);
      setRgb(cr, lighten(hex(hills[layer]), 0.08 * (1 - layer)));
      cairo_fill(cr);
    }
  }
  // the temple: tiers with a central stair, carved glyph blocks and moss
  const double base = h * 0.8, tierH = h * 0.055;
  for (int i = 0; i < 6; ++i) {
    // Tiers are stacked from the bottom, shrinking from 0.92 to 0.32 of the width and staying
    // centred.
    const double sw = w * (0.92 - i * 0.12);
    const double x = (w - sw) / 2, y = base - (i + 1) * tierH;
    cairo_rectangle(cr, x, y, sw, tierH);
    fillLinear(cr, 0, y, 0, y + tierH, {{0, hex(0xE2CC92)}, {0.15, hex(0xCDB57E)}, {1, hex(0x94805A)}}, true);
    cairo_set_source_rgba(cr, 0.25, 0.18, 0.05, 0.7);
    cairo_set_line_width(cr, 1.2 * w / 480);
    cairo_stroke(cr);
    for (int g = 0; g < 2; ++g) {  // glyph blocks either side of the stair
      // The right-hand block has its own width subtracted, so that its outer edge mirrors the left
      // one, at 12 percent from the end of the tier.
      const double gx = g == 0 ? x + sw * 0.12 : x + sw * 0.88 - tierH * 0.7;
      cairo_rectangle(cr, gx, y + tierH * 0.15, tierH * 0.7, tierH * 0.7);
      setRgb(cr, hex(0x7A6844), 0.6);
      cairo_fill(cr);
      cairo_arc(cr, gx + tierH * 0.35, y + tierH * 0.5, tierH * 0.2, 0, 2 * M_PI);
      setRgb(cr, hex(0xF6E2A8), 0.8);
      cairo_set_line_width(cr, 1.5 * w / 480);
      cairo_stroke(cr);
    }
    for (int m = 0; m < 3; ++m) {  // moss
      const double mx = x + sw * n.next(), r = tierH * (0.2 + n.next() * 0.25);
      // 0 to pi is the lower half of the circle, so the moss hangs down from the top edge of the
      // tier.
      cairo_arc(cr, mx, y + 1, r, 0, M_PI);
      setRgb(cr, hex(0x5AA83A), 0.85);
      cairo_fill(cr);
    }
  }
  const double stairW = w * 0.16, top = base - 6 * tierH;
  cairo_rectangle(cr, (w - stairW) / 2, top, stairW, 6 * tierH);
  fillLinear(cr, 0, top, 0, base, {{0, hex(0xEEDCA8)}, {1, hex(0xB09A6A)}});
  for (int i = 0; i < 24; ++i) {
    // Four steps to a tier over six tiers make the 24 lines, so each fourth one falls on a tier
    // edge.
    const double y = top + i * tierH / 4;
    cairo_move_to(cr, (w - stairW) / 2, y);
    cairo_line_to(cr, (w + stairW) / 2, y);
  }
  cairo_set_source_rgba(cr, 0.35, 0.25, 0.1, 0.45);
  cairo_set_line_width(cr, 1 * w / 480);
  cairo_stroke(cr);
  // shrine with a sun mask over the door
  cairo_rectangle(cr, w * 0.37, top - h * 0.085, w * 0.26, h * 0.085);
  fillLinear(cr, 0, top - h * 0.085, 0, top, {{0, hex(0xE8D49C)}, {1, hex(0xA08A5E)}});
  cairo_move_to(cr, w * 0.34, top - h * 0.085);
  cairo_line_to(cr, w * 0.5, top - h * 0.13);
  cairo_line_to(cr, w * 0.66, top - h * 0.085);
  cairo_close_path(cr);
  fillLinear(cr, 0, top - h * 0.13, 0, top - h * 0.085, {{0, hex(0xD8B870)}, {1, hex(0x8A7048)}});
  roundRect(cr, w * 0.465, top - h * 0.05, w * 0.07, h * 0.05, w * 0.02);
  setRgb(cr, hex(0x2A1E10));
  cairo_fill(cr);
  starPath(cr, w * 0.5, top - h * 0.095, w * 0.03, w * 0.02, 10);
  fillRadial(cr, w * 0.5, top - h * 0.1, 0, w * 0.03, {{0, hex(0xFFF6B0)}, {1, hex(0xE09A10)}});
  // ground and foreground foliage
  cairo_rectangle(cr, 0, base, w, h - base);
  fillLinear(cr, 0, base, 0, h, {{0, hex(0x6AB83A)}, {1, hex(0x2A6A20)}});
  for (int k = 0; k < 16; ++k) {
    // Dividing by 15 puts the first and last of the 16 bushes right on the side edges, so the
    // foliage leaves no gap there.
    const double x = w * k / 15.0, y = h * (0.9 + n.next() * 0.05), r = w * (0.07 + n.next() * 0.05);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillRadial(cr, x - r * 0.3, y - r * 0.4, 0, r * 1.2, {{0, hex(0x9AE04A)}, {0.6, hex(0x4A9A2A)}, {1, hex(0x1E5A18)}});
  }
  for (int k = 0; k < 12; ++k) {  // flowers
    const double x = w * n.next(), y = h * (0.86 + n.next() * 0.1), r = w * 0.008;
    for (int p = 0; p < 5; ++p) {
      // 1.2566 is close to a fifth of a full turn, which spaces the five petals evenly.
      cairo_arc(cr, x + r * 1.3 * std::cos(p * 1.2566), y + r * 1.3 * std::sin(p * 1.2566), r, 0, 2 * M_PI);
      setRgb(cr, hex(k % 2 ? 0xFF5A7A : 0xFFD21A));
      cairo_fill(cr);
    }
    cairo_arc(cr, x, y, r * 0.8, 0, 2 * M_PI);
    setRgb(cr, hex(0xFFF6D0));
    cairo_fill(cr);
  }
  // hanging lianas framing the top
  for (int k = 0; k < 9; ++k) {
    const double x = w * (0.03 + k * 0.118) + n.next() * 10 * w / 480;
    // The first and last lianas are 2.2 times as long, so they frame the sides. At a height of 740
    // the others are 74 to 237 px long.
    const double len = h * (0.1 + n.next() * 0.22) * (k == 0 || k == 8 ? 2.2 : 1);
    // Starts above the picture so that the upper end of the stem is out of sight.
    cairo_move_to(cr, x, -5);
    cairo_curve_to(cr, x + 15 * w / 480, len * 0.4, x - 15 * w / 480, len * 0.7, x + 5 * n.next(), len);
    cairo_set_line_width(cr, w * 0.009);
    setRgb(cr, hex(0x2A6A1A));
    cairo_stroke(cr);
    for (int l = 0; l < 5; ++l) {
      const double ly = len * (0.2 + l * 0.18);
      cairo_save(cr);
      cairo_translate(cr, x, ly);
      // A quarter turn points the leaf downwards, and the 0.8 tilts it left or right in turn.
      cairo_rotate(cr, (l % 2 ? 0.8 : -0.8) + M_PI / 2);
      const double s = w * 0.025;
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, s, -s, s * 2.5, -s * 0.8, s * 3, 0);
      cairo_curve_to(cr, s * 2.5, s * 0.8, s, s, 0, 0);
      fillLinear(cr, 0, -s, 0, s, {{0, hex(0xA6F06A)}, {1, hex(0x2E7A1E)}});
      cairo_restore(cr);
    }
  }
  // soft vignette
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, w * 0.35, w / 2, h / 2, h * 0.8);
  // Fully clear up to 0.35 of the width from the centre, then slowly darker. At 480 by 740 a
  // corner lies 441 px out, which gives an alpha of about 0.19. It has to be painted last to tone
  // the whole scene.
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0.08, 0.02, 0.3);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

// The size of the region and the size passed to the painter must agree, or the scene would be cut
// off or leave an empty strip.
void addBackgroundRegions(std::vector<RegionDef>& out) {
  out.push_back({"background", 480, 740, [](cairo_t* cr) { paintTempleBackdrop(cr, 480, 740); }});
}

}  // namespace assetgen
