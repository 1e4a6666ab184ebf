// HUD, screen and popup pictures: stone plates, buttons with their states,
// stars, hearts, coins, panels and the title art.
#include "Fonts.h"
#include "Paint.h"
#include "Regions.h"

#include <cmath>

namespace assetgen {
namespace {

// Builds a list of interface pictures, each entry holding a name, a size and a callback that
// paints it with cairo. Small helpers draw the shared shapes; addHudRegions and addScreenRegions
// wrap them in callbacks and append these to the caller's vector, so nothing is painted until a
// callback runs. State chooses the colour, offset and lip of the buttons. Pictures are built in
// layers, with shadow or lip first, then face, outline and highlights, so the order of calls is
// the stacking order. Some callbacks change the transform, line cap or font without restoring
// them, so each needs a fresh or reset context.
enum class State { Up, Over, Down };

// A glossy pill/rounded button filling w x h; Over is brighter, Down darker
// and pressed in.
void button(cairo_t* cr, double w, double h, Rgb c, State st, double radius = -1) {
  // A negative radius asks for the default of 42% of the height, which comes close to a pill: h =
  // 64 gives 26.88 on a face 55 high.
  if (radius < 0) radius = h * 0.42;
  // The press is shown by moving the face down over its dark lip. With h = 64 the raised face
  // spans y 3 to 58 and the lip ends at 62, so 4 units show; pressed, the face ends at 60 and the
  // lip at 61, so 1 shows.
  const double off = st == State::Down ? 2 : 0;
  // The colour must be changed before the first fill, because lip, face and outline are all
  // derived from c.
  if (st == State::Over) c = lighten(c, 0.18);
  if (st == State::Down) c = darken(c, 0.15);
  auto body = [&](cairo_t* k) { roundRect(k, 3, 3 + off, w - 6, h - 9, radius); };
  if (st != State::Down) {
    roundRect(cr, 3, 7, w - 6, h - 9, radius);
    setRgb(cr, darken(c, 0.55));
    cairo_fill(cr);
    softShadow(cr, [&](cairo_t* k) { roundRect(k, 3, 7, w - 6, h - 9, radius); }, 0, 1, 2, 0.3);
  } else {
    roundRect(cr, 3, 6, w - 6, h - 9, radius);
    setRgb(cr, darken(c, 0.55));
    cairo_fill(cr);
  }
  body(cr);
  // The final true keeps the path alive after the fill; the stroke below has no path of its own
  // and would draw nothing without it.
  fillLinear(cr, 0, 3 + off, 0, h - 6 + off, {{0, lighten(c, 0.4)}, {0.55, c}, {1, darken(c, 0.2)}}, true);
  setRgb(cr, darken(c, 0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The gloss covers the top 42% of the face and is inset by radius * 0.35 on each side. The
  // gradient below repeats the same top and height, so change the numbers in both places together.
  roundRect(cr, 3 + radius * 0.35, 5 + off, w - 6 - radius * 0.7, (h - 9) * 0.42, radius * 0.7);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 5 + off, 0, 5 + off + (h - 9) * 0.42);
  // The gloss fades to almost nothing at its lower edge, and a pressed button starts at half the
  // strength so that it looks less lit.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, st == State::Down ? 0.25 : 0.5);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // cairo_set_source took its own reference, so this gives up only the one made here; without it
  // each drawn button would leak a pattern.
  cairo_pattern_destroy(p);
}

// A round stone button with an icon drawn by the callback (in a 100 x 100 box).
void roundButton(cairo_t* cr, double size, Rgb c, State st, const std::function<void(cairo_t*)>& icon) {
  // Everything below is written in a 100 x 100 box and scaled to the wanted size, line widths
  // included: at size 80 the 3-unit outline comes out 2.4 wide.
  const double k = size / 100.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  // The dark disc stays at centre y 53 while the face sits at 49, or at 52 when pressed. The
  // visible lip therefore shrinks from 4 units to 1.
  const double off = st == State::Down ? 3 : 0;
  if (st == State::Over) c = lighten(c, 0.2);
  if (st == State::Down) c = darken(c, 0.15);
  cairo_arc(cr, 50, 53, 45, 0, 2 * M_PI);
  setRgb(cr, darken(c, 0.6));
  cairo_fill(cr);
  cairo_arc(cr, 50, 49 + off, 45, 0, 2 * M_PI);
  fillRadial(cr, 40, 35 + off, 4, 60, {{0, lighten(c, 0.5)}, {0.6, c}, {1, darken(c, 0.3)}}, true);
  setRgb(cr, darken(c, 0.65));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, 50, 49 + off, 37, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The icon has to travel with the pressed face. Icons are laid out around the raised centre (50,
  // 49), so they need not know the state.
  cairo_translate(cr, 0, off);
  icon(cr);
  // Also undoes the caps, joins and line widths that the icon callback set, so they do not leak
  // into later drawing.
  cairo_restore(cr);
}

// Paints the path the caller has just built and uses it up. The 5-unit dark stroke goes first and
// the fill then hides its inner half, leaving a 2.5-unit rim. The gradient runs from y 25 to 75
// whatever the icon, so icons share the same shading.
void iconFill(cairo_t* cr) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgb(cr, 0.2, 0.12, 0.04);
  cairo_stroke_preserve(cr);
  fillLinear(cr, 0, 25, 0, 75, {{0, {1, 1, 1}}, {1, hex(0xFFE9A8)}});
}

void iconMenu(cairo_t* cr) {
  // The bars pile up in one path that iconFill paints in one go. They start at y 31, 45 and 59 and
  // the last ends at 67, which centres the group on 49.
  for (int i = 0; i < 3; ++i) roundRect(cr, 28, 31 + i * 14, 44, 8, 4);
  iconFill(cr);
}
// The body is finished by iconFill before the extras are added, so sound waves or cross are
// stroked as separate paths on top of it. The off flag swaps the waves for a red cross.
void iconSpeaker(cairo_t* cr, bool off) {
  cairo_move_to(cr, 26, 40);
  cairo_line_to(cr, 38, 40);
  cairo_line_to(cr, 54, 27);
  cairo_line_to(cr, 54, 71);
  cairo_line_to(cr, 38, 58);
  cairo_line_to(cr, 26, 58);
  cairo_close_path(cr);
  iconFill(cr);
  if (!off) {
    for (int i = 0; i < 2; ++i) {
      // Two arcs of radius 10 and 19 around the cone's mouth, each opening 0.8 radians above and
      // below the horizontal. Each is stroked before the next begins; otherwise cairo would join
      // them with a line.
      cairo_arc(cr, 54, 49, 10 + i * 9, -0.8, 0.8);
      cairo_set_line_width(cr, 4.5);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_stroke(cr);
    }
  } else {
    // Both strokes of the cross share one path; the second cairo_move_to lifts the pen between
    // them.
    cairo_move_to(cr, 62, 38);
    cairo_line_to(cr, 78, 60);
    cairo_move_to(cr, 78, 38);
    cairo_line_to(cr, 62, 60);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.9, 0.15, 0.1);
    cairo_stroke(cr);
  }
}
void iconPlay(cairo_t* cr) {
  cairo_move_to(cr, 38, 28);
  cairo_line_to(cr, 72, 49);
  cairo_line_to(cr, 38, 70);
  cairo_close_path(cr);
  iconFill(cr);
}
// Draws a handset with a zigzag on either side. Unlike the speaker, the zigzags stay when off is
// set, and a red slash is laid over the whole icon.
void iconVibration(cairo_t* cr, bool off) {
  roundRect(cr, 37, 26, 26, 46, 5);
  iconFill(cr);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // side takes the values -1 and 1, mirroring the zigzag about x = 50: its points alternate
  // between 30 and 25 on the left and between 70 and 75 on the right.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 50 + side * 20, 36);
    cairo_line_to(cr, 50 + side * 25, 42);
    cairo_line_to(cr, 50 + side * 20, 48);
    cairo_line_to(cr, 50 + side * 25, 54);
    cairo_line_to(cr, 50 + side * 20, 60);
  }
  cairo_stroke(cr);
  if (off) {
    cairo_move_to(cr, 25, 25);
    cairo_line_to(cr, 75, 73);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgb(cr, 0.9, 0.15, 0.1);
    cairo_stroke(cr);
  }
}
void iconGear(cairo_t* cr) {
  starPath(cr, 50, 49, 30, 22, 8);
  // Starts a separate outline for the hub; without it cairo would draw a line from the star's last
  // point to the circle.
  cairo_new_sub_path(cr);
  // The circle runs backwards so that, under cairo's default winding rule, it cancels a star
  // outline running forwards and leaves a hole. Drawn with cairo_arc it would add to the winding
  // instead.
  cairo_arc_negative(cr, 50, 49, 9, 2 * M_PI, 0);
  cairo_close_path(cr);
  iconFill(cr);
}

// All measures are fractions of r, so one routine serves the 22-unit icon and the 90-unit popup
// star alike. The outline is stroked before the fill, which covers its inner half: r = 41 gives a
// 4.92 stroke with 2.46 showing.
void star(cairo_t* cr, double cx, double cy, double r, bool filled) {
  auto path = [&](cairo_t* k) { starPath(k, cx, cy, r, r * 0.48, 5); };
  softShadow(cr, path, 0, r * 0.06, r * 0.08, 0.35);
  path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, r * 0.12);
  if (filled) {
    setRgb(cr, hex(0x8A4A00));
    cairo_stroke_preserve(cr);
    fillLinear(cr, 0, cy - r, 0, cy + r, {{0, hex(0xFFFBC0)}, {0.45, hex(0xFFD21A)}, {1, hex(0xF08A00)}});
    // A smaller, paler star, raised by 5% of r, acts as the shine. Only the filled version gets
    // it, which keeps the grey one flat.
    starPath(cr, cx, cy - r * 0.05, r * 0.55, r * 0.26, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  } else {
    setRgb(cr, hex(0x3A3A44));
    cairo_stroke_preserve(cr);
    fillLinear(cr, 0, cy - r, 0, cy + r, {{0, hex(0x9A9AA8)}, {1, hex(0x5A5A68)}});
  }
}

// s sets the scale of outline, shadow and shine together. The gradient's centre lies up and to the
// left by 0.35 of s, the same side as the shine, so the light appears to come from one direction.
void heart(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  auto path = [&](cairo_t* k) { heartPath(k, cx, cy, s); };
  softShadow(cr, path, 0, s * 0.06, s * 0.08, 0.35);
  path(cr);
  setRgb(cr, darken(c, 0.55));
  cairo_set_line_width(cr, s * 0.1);
  cairo_stroke_preserve(cr);
  fillRadial(cr, cx - s * 0.35, cy - s * 0.35, 0, s * 1.3, {{0, lighten(c, 0.6)}, {0.5, c}, {1, darken(c, 0.3)}});
  // The shine is a unit circle stretched into a tilted ellipse. Cairo keeps the points already
  // transformed, so the shape survives the restore, and the caller's transform is back before the
  // fill.
  cairo_save(cr);
  cairo_translate(cr, cx - s * 0.45, cy - s * 0.45);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, s * 0.25, s * 0.14);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_fill(cr);
}

// Draws the face, a dark rim and a thinner inner ring at 72% of r, each stroked on its own path.
// The rim is centred on r and is r * 0.1 wide, so the coin reaches 5% beyond r: 22.05 for r = 21.
void coin(cairo_t* cr, double cx, double cy, double r) {
  auto path = [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); };
  softShadow(cr, path, 0, r * 0.06, r * 0.08, 0.35);
  path(cr);
  fillRadial(cr, cx - r * 0.3, cy - r * 0.3, 0, r * 1.3, {{0, hex(0xFFF6B0)}, {0.5, hex(0xFFC21A)}, {1, hex(0xC07000)}}, true);
  setRgb(cr, hex(0x7A4400));
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  setRgb(cr, hex(0xB06A00), 0.8);
  cairo_set_line_width(cr, r * 0.07);
  cairo_stroke(cr);
  // a small temple glyph on the face
  polygonPath(cr, cx, cy + r * 0.05, r * 0.42, 3, 0);
  setRgb(cr, hex(0xFFE37A));
  cairo_fill_preserve(cr);
  setRgb(cr, hex(0x9A5800));
  cairo_set_line_width(cr, r * 0.06);
  cairo_stroke(cr);
}

// A carved stone panel with a liana trim (popup backs).
void stonePanel(cairo_t* cr, double w, double h) {
  // The same outline serves the shadow, the face and the bevel at the end, which keeps the three
  // aligned. The 6-unit margin leaves room for the outline and shadow inside the region.
  auto body = [&](cairo_t* k) { roundRect(k, 6, 6, w - 12, h - 12, 22); };
  softShadow(cr, body, 0, 4, 5, 0.45);
  body(cr);
  fillLinear(cr, 0, 6, 0, h - 6, {{0, hex(0xE8D6A8)}, {0.5, hex(0xCDB57E)}, {1, hex(0xA8905C)}}, true);
  setRgb(cr, hex(0x5A4220));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The seed depends only on a fixed name and the size, so a panel gets the same flecks on every
  // run while panels of different sizes differ: 400 x 260 adds 3060 and 420 x 400 adds 3340.
  Noise n(nameSeed("panel") + static_cast<unsigned>(w * 7 + h));
  // The number of flecks follows the area, so large and small panels look equally grainy: 400 x
  // 260 gets 346. Each fleck is filled separately because its colour is drawn at random as well.
  for (int i = 0; i < static_cast<int>(w * h / 300); ++i) {
    cairo_arc(cr, 14 + n.next() * (w - 28), 14 + n.next() * (h - 28), 0.6 + n.next() * 1.8, 0, 2 * M_PI);
    setRgb(cr, n.next() < 0.5 ? hex(0x9A8050) : hex(0xF6EACC), 0.35);
    cairo_fill(cr);
  }
  // a carved band of glyphs inside the rim
  roundRect(cr, 16, 16, w - 32, h - 32, 16);
  setRgb(cr, hex(0x8A6E3C), 0.6);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  roundRect(cr, 27, 27, w - 54, h - 54, 10);
  setRgb(cr, hex(0x8A6E3C), 0.45);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // k picks circle, square or triangle in turn. Each glyph is stroked at once, so its path cannot
  // run into the next one.
  auto glyphAt = [&](double gx, double gy, int k) {
    setRgb(cr, hex(0x7A5E30), 0.55);
    cairo_set_line_width(cr, 1.4);
    switch (k % 3) {
      case 0: cairo_arc(cr, gx, gy, 3, 0, 2 * M_PI); break;
      case 1: polygonPath(cr, gx, gy, 3.6, 4, 0); break;
      default: polygonPath(cr, gx, gy, 3.6, 3, 0); break;
    }
    cairo_stroke(cr);
  };
  // Counts how many steps of at least 22 units fit between the corners, then the loops spread the
  // glyphs evenly. For w = 400 this is 320 / 22, cut to 14, so 15 glyphs stand about 22.9 apart
  // from x 40 to 360.
  const int across = static_cast<int>((w - 80) / 22), down = static_cast<int>((h - 80) / 22);
  for (int i = 0; i <= across; ++i) {
    // The lower bound of 1 prevents a division by zero on a narrow panel, where across is 0 and
    // the single pass puts one glyph at x = 40.
    const double gx = 40 + (w - 80) * i / std::max(1, across);
    // 21.5 is midway between the two rim lines at 16 and 27. The bottom row starts one shape
    // further on, so facing glyphs differ.
    glyphAt(gx, 21.5, i);
    glyphAt(gx, h - 21.5, i + 1);
  }
  // The sides leave out both end positions, since the top and bottom rows already fill the area by
  // the corners. For h = 260 down is 8, giving seven glyphs from y 62.5 to 197.5.
  for (int i = 1; i < down; ++i) {
    const double gy = 40 + (h - 80) * i / std::max(1, down);
    glyphAt(21.5, gy, i + 2);
    glyphAt(w - 21.5, gy, i);
  }
  for (int i = 0; i < 4; ++i) {  // gold studs in the corners
    // i % 2 selects the right column and i / 2 the lower row, so 0 to 3 visit top left, top right,
    // bottom left and bottom right.
    const double sx = i % 2 ? w - 21.5 : 21.5, sy = i / 2 ? h - 21.5 : 21.5;
    cairo_arc(cr, sx, sy, 4.5, 0, 2 * M_PI);
    fillRadial(cr, sx - 1.2, sy - 1.2, 0, 5, {{0, hex(0xFFF6B0)}, {1, hex(0xB07A10)}});
  }
  bevel(cr, body, 3, 0.5, 0.3);
  // liana along the top edge
  cairo_new_path(cr);
  // With the path just cleared, the first cairo_line_to acts as a move, so the loop needs no
  // special case for its start. The 61 points trace a sine between y 8 and 14, short enough steps
  // to look smooth.
  for (int i = 0; i <= 60; ++i) {
    const double x = 20 + (w - 40) * i / 60.0;
    cairo_line_to(cr, x, 11 + 3 * std::sin(i * 0.6));
  }
  setRgb(cr, hex(0x2E7A1E));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Nine leaves are spaced evenly from x 28 to w - 28; dividing by 8 puts the last one exactly at
  // the far end.
  for (int i = 0; i < 9; ++i) {
    const double x = 28 + (w - 56) * i / 8.0;
    cairo_save(cr);
    cairo_translate(cr, x, 13);
    // The leaf is drawn along the x axis, and the quarter turn makes it hang down. The extra 0.6
    // radians lean even leaves to the right and odd ones to the left.
    cairo_rotate(cr, (i % 2 ? 0.6 : -0.6) + M_PI / 2);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 4, -5, 11, -4, 14, 0);
    cairo_curve_to(cr, 11, 4, 4, 5, 0, 0);
    fillLinear(cr, 0, -5, 0, 5, {{0, hex(0x8BE04A)}, {1, hex(0x2E8A1E)}});
    cairo_restore(cr);
  }
}

// A darker recessed plate (HUD backs, counters).
void plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c) {
  // Body, shadow and bevel share this outline. The stroke reaches 1 unit outside it and the shadow
  // further, so callers keep the plate a few units away from the region's edge.
  auto body = [&](cairo_t* k) { roundRect(k, x, y, w, h, r); };
  softShadow(cr, body, 0, 2, 2.5, 0.4);
  body(cr);
  fillLinear(cr, 0, y, 0, y + h, {{0, lighten(c, 0.25)}, {1, darken(c, 0.35)}}, true);
  setRgb(cr, darken(c, 0.65));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  bevel(cr, body, 2, 0.45, 0.35);
}

// s scales the whole lock around (cx, cy), but the shape is not symmetric about that point: the
// shackle reaches about 0.85 s above it and the body ends 0.62 s below.
void lock(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  // An arc from pi to 2 pi is the upper half in cairo's downward y axis. Its ends lie just below
  // the top of the body, which is painted later and hides them.
  cairo_arc(cr, cx, cy - s * 0.35, s * 0.42, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, s * 0.16);
  setRgb(cr, hex(0x5A5A66));
  cairo_stroke(cr);
  auto body = [&](cairo_t* k) { roundRect(k, cx - s * 0.62, cy - s * 0.38, s * 1.24, s * 1.0, s * 0.18); };
  softShadow(cr, body, 0, 1, 1.5, 0.4);
  body(cr);
  fillLinear(cr, 0, cy - s * 0.4, 0, cy + s * 0.6, {{0, lighten(c, 0.5)}, {0.5, c}, {1, darken(c, 0.35)}}, true);
  setRgb(cr, darken(c, 0.6));
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke(cr);
  // The round hole and the slot go into one path and are filled together, so their overlap shows
  // no seam.
  cairo_arc(cr, cx, cy + s * 0.03, s * 0.13, 0, 2 * M_PI);
  cairo_rectangle(cr, cx - s * 0.05, cy + s * 0.03, s * 0.1, s * 0.3);
  setRgb(cr, darken(c, 0.7));
  cairo_fill(cr);
}

// Zone colours of the level-select tiles.
const unsigned ZONES[5] = {0x4FBF2A, 0x2F8CF0, 0xA24BDB, 0xFF8A12, 0xE63A2E};

// The hover look both brightens the tile and lowers it by 2 units. The dark base stays put, so its
// visible lip goes from 4 units to 2.
void levelButton(cairo_t* cr, int zone, bool over) {
  Rgb c = hex(ZONES[zone]);
  if (over) c = lighten(c, 0.2);
  const double off = over ? 2 : 0;
  auto body = [&](cairo_t* k) { roundRect(k, 5, 5 + off, 70, 68, 14); };
  roundRect(cr, 5, 9, 70, 68, 14);
  setRgb(cr, darken(c, 0.6));
  cairo_fill(cr);
  body(cr);
  fillLinear(cr, 0, 5, 0, 75, {{0, lighten(c, 0.45)}, {0.6, c}, {1, darken(c, 0.25)}}, true);
  setRgb(cr, darken(c, 0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  bevel(cr, body, 2.5, 0.5, 0.3);
  // corner glyph marks
  for (int i = 0; i < 4; ++i) {
    // The column comes from i % 2 and the row from i / 2. The marks add off, so they move with the
    // face.
    const double x = i % 2 ? 66 : 14, y = (i / 2 ? 64 : 14) + off;
    polygonPath(cr, x, y, 3, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
  }
}

void gameLogo(cairo_t* cr) {
  // a stone tablet with the name carved in glowing letters. The title places the
  // logo 20 units left of the canvas edge with the 1x set and 10 with the 2x
  // set, so the region is 520 wide with the tablet's middle at 255: it then
  // stands within 5 units of the 480-wide canvas's middle with either set.
  cairo_translate(cr, 55, 0);
  // Coordinates are those of a 400-wide drawing with its middle at x = 200, which the translation
  // above moves to 255. Crest and letters below are centred on the same 200.
  auto slab = [](cairo_t* k) {
    cairo_move_to(k, 30, 40);
    cairo_line_to(k, 370, 40);
    cairo_line_to(k, 390, 110);
    cairo_line_to(k, 360, 180);
    cairo_line_to(k, 40, 180);
    cairo_line_to(k, 10, 110);
    cairo_close_path(k);
  };
  softShadow(cr, slab, 0, 5, 6, 0.5);
  slab(cr);
  fillLinear(cr, 0, 40, 0, 180, {{0, hex(0x9ADFA0)}, {0.5, hex(0x4FA46A)}, {1, hex(0x2A6A44)}}, true);
  setRgb(cr, hex(0x163A26));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  bevel(cr, slab, 4, 0.45, 0.35);
  // sun mask crest on top
  starPath(cr, 200, 40, 38, 26, 12);
  fillRadial(cr, 200, 36, 2, 40, {{0, hex(0xFFF6B0)}, {0.6, hex(0xFFC21A)}, {1, hex(0xD07000)}}, true);
  setRgb(cr, hex(0x6A3A00));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, 190, 36, 4, 0, 2 * M_PI);
  // Cairo joins this eye to the first with a line along y = 36. It encloses no area, so the fill
  // shows two clean dots; stroking the same path would reveal the line.
  cairo_arc(cr, 210, 36, 4, 0, 2 * M_PI);
  setRgb(cr, hex(0x6A3A00));
  cairo_fill(cr);
  // letters from the bundled rounded font file (no font lookup that could vary)
  cairo_set_font_face(cr, fontFace(TITLE_FONT_FILE));
  applyFontOptions(cr);
  cairo_set_font_size(cr, 76);
  cairo_text_extents_t ext;
  // Measured only after face, options and size are set, since the extents depend on all three.
  cairo_text_extents(cr, "ZINTARO", &ext);
  // Centres the visible ink and not the pen advance. With a width of 300 and a bearing of 4 the
  // pen would start at 46, so the ink would run from 50 to 350.
  cairo_move_to(cr, 200 - ext.width / 2 - ext.x_bearing, 150);
  cairo_text_path(cr, "ZINTARO");
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 9);
  setRgb(cr, hex(0x3A1A00));
  // The wide stroke goes under the fill, which hides its inner half and leaves a dark rim of 4.5
  // units around the letters.
  cairo_stroke_preserve(cr);
  fillLinear(cr, 0, 95, 0, 152, {{0, hex(0xFFFBD0)}, {0.5, hex(0xFFD21A)}, {1, hex(0xF07A00)}});
}

}  // namespace

using P = std::function<void(cairo_t*)>;

// Appends to out and keeps whatever it already holds. Each lambda here captures nothing and uses
// coordinates fixed for the width and height beside it, so a change of size means editing the
// numbers inside as well.
void addHudRegions(std::vector<RegionDef>& out) {
  out.push_back({"moves_back", 90, 64, [](cairo_t* cr) {
                   plate(cr, 4, 4, 82, 56, 16, hex(0x6A5438));
                   roundRect(cr, 12, 12, 66, 40, 10);
                   cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
                   cairo_fill(cr);
                 }});
  out.push_back({"powerupMeter_glow", 130, 130, [](cairo_t* cr) { glow(cr, 65, 66, 64, {1, 1, 1}, 0.9); }});
  out.push_back({"powerup-back", 80, 92, [](cairo_t* cr) {
                   plate(cr, 3, 8, 74, 80, 20, hex(0x7A6444));
                   ringPath(cr, 40, 46, 33, 5);
                   fillLinear(cr, 0, 10, 0, 82, {{0, hex(0xFFE9A0)}, {1, hex(0xA86A10)}});
                   // Returns to cairo's default rule after the ring. A lone disc fills the same
                   // under either rule, so this matters mainly for overlapping shapes added later.
                   cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                   // The radius is the ring's 33 less half its width of 5, so the dark disc stops
                   // where the gold begins.
                   cairo_arc(cr, 40, 46, 30.5, 0, 2 * M_PI);
                   setRgb(cr, hex(0x1E1810), 0.85);
                   cairo_fill(cr);
                 }});
  out.push_back({"powerup-top-notch", 24, 14, [](cairo_t* cr) {
                   cairo_move_to(cr, 2, 2);
                   cairo_line_to(cr, 22, 2);
                   cairo_line_to(cr, 12, 12);
                   cairo_close_path(cr);
                   setRgb(cr, hex(0x5A3A00));
                   cairo_set_line_width(cr, 1.5);
                   cairo_stroke_preserve(cr);
                   fillLinear(cr, 0, 2, 0, 12, {{0, hex(0xFFF0A0)}, {1, hex(0xE09A10)}});
                 }});
  out.push_back({"goal_back", 70, 70, [](cairo_t* cr) { plate(cr, 3, 3, 64, 64, 14, hex(0x8A7048)); }});
  out.push_back({"check_state", 32, 32, [](cairo_t* cr) {
                   // The tick is stroked twice, 8 wide in dark and 4.5 in green, which leaves a
                   // rim of 1.75 on each side. With its round caps the wide stroke reaches from x
                   // 1 to 32, the full width of the region.
                   auto path = [](cairo_t* k) {
                     cairo_move_to(k, 5, 17);
                     cairo_line_to(k, 13, 26);
                     cairo_line_to(k, 28, 6);
                   };
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                   path(cr);
                   cairo_set_line_width(cr, 8);
                   setRgb(cr, hex(0x145A10));
                   cairo_stroke(cr);
                   path(cr);
                   cairo_set_line_width(cr, 4.5);
                   setRgb(cr, hex(0x7CEB3A));
                   cairo_stroke(cr);
                 }});
  out.push_back({"goal_faild_back", 200, 56, [](cairo_t* cr) { plate(cr, 3, 3, 194, 50, 14, hex(0x7A4A3A)); }});
  out.push_back({"bar_back", 428, 12, [](cairo_t* cr) {
                   roundRect(cr, 1, 1, 426, 10, 5);
                   fillLinear(cr, 0, 1, 0, 11, {{0, hex(0x2A2014)}, {1, hex(0x5A4A30)}}, true);
                   setRgb(cr, hex(0xC8A868));
                   cairo_set_line_width(cr, 1.2);
                   cairo_stroke(cr);
                 }});
  out.push_back({"xp_barfull", 428, 12, [](cairo_t* cr) {
                   // The same rectangle as in bar_back, so the filled bar covers the empty one
                   // exactly when both are placed at one point. It has no outline of its own.
                   roundRect(cr, 1, 1, 426, 10, 5);
                   fillLinear(cr, 0, 1, 0, 11, {{0, hex(0xFFF6A0)}, {0.5, hex(0xFFC21A)}, {1, hex(0xE07000)}});
                 }});
  out.push_back({"grey_star", 32, 32, [](cairo_t* cr) { star(cr, 16, 16.5, 14.5, false); }});
  out.push_back({"star", 32, 32, [](cairo_t* cr) { star(cr, 16, 16.5, 14.5, true); }});
  out.push_back({"settings_up", 80, 80, [](cairo_t* cr) { roundButton(cr, 80, hex(0x8A6A44), State::Up, iconGear); }});
  // The hover picture uses the pressed look: darker, and lowered onto its lip.
  out.push_back({"settings_hover", 80, 80, [](cairo_t* cr) { roundButton(cr, 80, hex(0x8A6A44), State::Down, iconGear); }});
  // tutorial
  out.push_back({"calloutArrow", 60, 90, [](cairo_t* cr) {
                   auto path = [](cairo_t* k) { arrowPath(k, 30, 4, 30, 86, 16, 24); };
                   softShadow(cr, path, 2, 2, 2, 0.4);
                   path(cr);
                   cairo_set_line_width(cr, 3);
                   setRgb(cr, hex(0x5A2A00));
                   cairo_stroke_preserve(cr);
                   fillLinear(cr, 0, 4, 0, 86, {{0, hex(0xFFF6B0)}, {0.6, hex(0xFFC21A)}, {1, hex(0xF06A00)}});
                 }});
  out.push_back({"narrator_arrowFromTilesToPowerupMeter", 200, 140, [](cairo_t* cr) {
                   // The curved shaft is drawn twice, 17 wide in brown and then 11 in gold, which
                   // leaves a 3-unit rim on both sides.
                   auto path = [](cairo_t* k) {
                     cairo_new_path(k);
                     cairo_move_to(k, 30, 130);
                     cairo_curve_to(k, 20, 70, 80, 30, 150, 32);
                   };
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   path(cr);
                   cairo_set_line_width(cr, 17);
                   setRgb(cr, hex(0x5A2A00));
                   cairo_stroke(cr);
                   path(cr);
                   cairo_set_line_width(cr, 11);
                   setRgb(cr, hex(0xFFC21A));
                   cairo_stroke(cr);
                   // The head starts at x 140, 10 units before the curve ends at 150, and is
                   // painted last, so it covers the round end of the shaft and leaves no gap.
                   arrowPath(cr, 140, 32, 194, 30, 2, 22);
                   cairo_set_line_width(cr, 3);
                   setRgb(cr, hex(0x5A2A00));
                   cairo_stroke_preserve(cr);
                   setRgb(cr, hex(0xFFC21A));
                   cairo_fill(cr);
                 }});
}

// The local lambdas each append one region, holding out by reference because they run only within
// this function. The drawing callbacks they store outlive it, so those must copy what they use.
void addScreenRegions(std::vector<RegionDef>& out) {
  const Rgb green = hex(0x4FBF2A), orange = hex(0xFF8A12), purple = hex(0xA24BDB), blue = hex(0x2F8CF0),
            red = hex(0xE63A2E), stone = hex(0x9A7A50), gold = hex(0xF5B81A);
  // The inner lambda captures by value on purpose: size, colour and state belong to this call and
  // are gone by the time the callback runs.
  auto btn = [&](const std::string& name, int w, int h, Rgb c, State st) {
    out.push_back({name, w, h, [=](cairo_t* cr) { button(cr, w, h, c, st); }});
  };
  // Copies the icon callback into the stored one as well, so temporary lambdas may be passed as
  // icon.
  auto round = [&](const std::string& name, int size, Rgb c, State st, P icon) {
    out.push_back({name, size, size, [=](cairo_t* cr) { roundButton(cr, size, c, st, icon); }});
  };
  // title
  out.push_back({"gameLogo", 520, 200, gameLogo});
  btn("play_button_up", 220, 90, green, State::Up);
  // Here and in the other btn pairs below, the second picture is drawn with State::Down, whether
  // its name speaks of over, hover or up.
  btn("play_button_over", 220, 90, green, State::Down);
  btn("button_sign_in", 180, 60, blue, State::Up);
  btn("button_sign_in_up", 180, 60, blue, State::Down);
  out.push_back({"pin_wheel", 80, 80, [](cairo_t* cr) {
                   static const unsigned c[] = {0xFF3B3B, 0xFFD21A, 0x2F8CF0, 0x4FBF2A};
                   for (int i = 0; i < 4; ++i) {
                     // Saving and restoring around each blade keeps the quarter turns from adding
                     // up, so blade i stands at exactly i * 90 degrees around (40, 40).
                     cairo_save(cr);
                     cairo_translate(cr, 40, 40);
                     cairo_rotate(cr, i * M_PI / 2);
                     cairo_move_to(cr, 0, 0);
                     cairo_line_to(cr, 0, -36);
                     cairo_curve_to(cr, 20, -30, 28, -14, 26, 0);
                     cairo_close_path(cr);
                     setRgb(cr, hex(c[i]));
                     cairo_fill_preserve(cr);
                     setRgb(cr, darken(hex(c[i]), 0.5));
                     cairo_set_line_width(cr, 1.5);
                     cairo_stroke(cr);
                     cairo_restore(cr);
                   }
                   // Painted last so that the hub covers the point where the four blades meet.
                   cairo_arc(cr, 40, 40, 5, 0, 2 * M_PI);
                   setRgb(cr, hex(0xFFFFFF));
                   cairo_fill(cr);
                 }});
  // level select
  for (int z = 0; z < 5; ++z) {
    // z is captured by value, so each callback keeps its own zone; a reference would be left
    // pointing at a loop variable that no longer exists.
    out.push_back({"levelButton" + std::to_string(z), 80, 80, [z](cairo_t* cr) { levelButton(cr, z, false); }});
    out.push_back({"levelButton" + std::to_string(z) + "_over", 80, 80, [z](cairo_t* cr) { levelButton(cr, z, true); }});
    out.push_back({"levelButtonLocked_lock" + std::to_string(z), 40, 48,
                   [z](cairo_t* cr) { lock(cr, 20, 26, 26, lighten(hex(ZONES[z]), 0.1)); }});
  }
  out.push_back({"levelButtonLocked_back", 80, 80, [](cairo_t* cr) {
                   // Base and plate use the same rectangles and corner radius as an unlocked level
                   // tile, so the locked one can stand in its place without a shift.
                   roundRect(cr, 5, 9, 70, 68, 14);
                   setRgb(cr, hex(0x2A2A30));
                   cairo_fill(cr);
                   plate(cr, 5, 5, 70, 68, 14, hex(0x6A6A72));
                 }});
  out.push_back({"star_big", 28, 28, [](cairo_t* cr) { star(cr, 14, 14.5, 12.5, true); }});
  out.push_back({"star_small", 22, 22, [](cairo_t* cr) { star(cr, 11, 11.5, 9.8, true); }});
  auto arrow = [&](const std::string& name, bool left, bool over) {
    out.push_back({name, 50, 70, [=](cairo_t* cr) {
                     // The arrow is drawn pointing right; shifting by 50 and flipping x maps x to
                     // 50 - x, so the tip moves from 44 to 6. The shadow offset and gradient are
                     // vertical, so the lighting stays the same.
                     if (left) {
                       cairo_translate(cr, 50, 0);
                       cairo_scale(cr, -1, 1);
                     }
                     auto path = [](cairo_t* k) {
                       cairo_move_to(k, 8, 6);
                       cairo_line_to(k, 44, 35);
                       cairo_line_to(k, 8, 64);
                       cairo_line_to(k, 16, 35);
                       cairo_close_path(k);
                     };
                     softShadow(cr, path, 0, 2, 2, 0.4);
                     path(cr);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     cairo_set_line_width(cr, 3);
                     setRgb(cr, hex(0x5A2A00));
                     cairo_stroke_preserve(cr);
                     Rgb c = over ? hex(0xFFE25A) : hex(0xFFB21A);
                     fillLinear(cr, 0, 6, 0, 64, {{0, lighten(c, 0.5)}, {1, darken(c, 0.2)}});
                   }});
  };
  arrow("arrow_enable_left", true, false);
  arrow("arrow_enable_over_left", true, true);
  arrow("arrow_enable", false, false);
  arrow("arrow_enable_over", false, true);
  out.push_back({"scroll_selected", 20, 20, [](cairo_t* cr) {
                   cairo_arc(cr, 10, 10, 8, 0, 2 * M_PI);
                   fillRadial(cr, 8, 8, 0, 10, {{0, hex(0xFFFBD0)}, {1, hex(0xF0A000)}}, true);
                   setRgb(cr, hex(0x6A3A00));
                   cairo_set_line_width(cr, 1.5);
                   cairo_stroke(cr);
                 }});
  out.push_back({"scroll_down", 20, 20, [](cairo_t* cr) {
                   cairo_arc(cr, 10, 10, 6.5, 0, 2 * M_PI);
                   setRgb(cr, hex(0x4A4038), 0.8);
                   cairo_fill(cr);
                 }});
  // Cup, base and stem overlap in one path. iconFill strokes all the outlines first and then
  // fills, which hides the lines inside the joined shape.
  auto trophy = [](cairo_t* cr) {
    cairo_move_to(cr, 32, 28);
    cairo_line_to(cr, 68, 28);
    cairo_curve_to(cr, 68, 52, 58, 60, 50, 60);
    cairo_curve_to(cr, 42, 60, 32, 52, 32, 28);
    cairo_close_path(cr);
    roundRect(cr, 38, 66, 24, 8, 2);
    cairo_rectangle(cr, 46, 58, 8, 9);
    iconFill(cr);
  };
  round("button_achievement", 120, gold, State::Up, trophy);
  round("button_achievement_up", 120, gold, State::Down, trophy);
  // panels and popups
  out.push_back({"back_small", 400, 260, [](cairo_t* cr) { stonePanel(cr, 400, 260); }});
  out.push_back({"back_mid", 420, 400, [](cairo_t* cr) { stonePanel(cr, 420, 400); }});
  out.push_back({"back_large", 440, 560, [](cairo_t* cr) { stonePanel(cr, 440, 560); }});
  out.push_back({"up_right_corner", 80, 80, [](cairo_t* cr) {
                   // a carved corner ornament with a jungle leaf
                   cairo_move_to(cr, 78, 2);
                   cairo_line_to(cr, 78, 70);
                   cairo_curve_to(cr, 70, 40, 40, 10, 10, 2);
                   cairo_close_path(cr);
                   fillLinear(cr, 10, 2, 78, 70, {{0, hex(0xFFE9A0)}, {1, hex(0xB07A20)}}, true);
                   setRgb(cr, hex(0x5A3A10));
                   cairo_set_line_width(cr, 2);
                   cairo_stroke(cr);
                   cairo_save(cr);
                   cairo_translate(cr, 62, 18);
                   // The leaf is drawn along x, and 2.3 radians turn it to point down and to the
                   // left, away from the corner. The restore puts the following gem back in region
                   // coordinates.
                   cairo_rotate(cr, 2.3);
                   cairo_move_to(cr, 0, 0);
                   cairo_curve_to(cr, 8, -10, 22, -8, 30, 0);
                   cairo_curve_to(cr, 22, 8, 8, 10, 0, 0);
                   fillLinear(cr, 0, -8, 0, 8, {{0, hex(0x9BEA5A)}, {1, hex(0x2E8A1E)}});
                   cairo_restore(cr);
                   cairo_arc(cr, 68, 12, 5, 0, 2 * M_PI);
                   fillRadial(cr, 67, 11, 0, 6, {{0, hex(0xFFFFFF)}, {1, hex(0xE63A2E)}});
                 }});
  btn("button_orange", 160, 64, orange, State::Up);
  btn("orange_hover", 160, 64, orange, State::Down);
  btn("button_purple", 160, 64, purple, State::Up);
  btn("purple_hover", 160, 64, purple, State::Down);
  btn("greenbutton", 160, 64, green, State::Up);
  btn("greenbutton_hover", 160, 64, green, State::Down);
  out.push_back({"star_disabled", 90, 90, [](cairo_t* cr) { star(cr, 45, 47, 41, false); }});
  // The star has the same centre and radius as in star_disabled, so swapping the two pictures does
  // not make it jump; only the glow behind it is extra.
  out.push_back({"star_enabled", 90, 90, [](cairo_t* cr) {
                   glow(cr, 45, 47, 45, hex(0xFFF0A0), 0.6);
                   star(cr, 45, 47, 41, true);
                 }});
  btn("paybutton", 230, 64, gold, State::Up);
  btn("paybutton_hover", 230, 64, gold, State::Down);
  btn("endGameButton", 200, 64, red, State::Up);
  btn("endGameButton_hover", 200, 64, red, State::Down);
  out.push_back({"currencyIcon", 48, 48, [](cairo_t* cr) { coin(cr, 24, 24, 21); }});
  // Draws a parcel in a 56 x 56 box, moved to (x, y) and scaled by s. The transform is restored at
  // the end, so callers can place it over a button already drawn.
  auto gift = [](cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    auto box = [](cairo_t* k) { roundRect(k, 6, 22, 44, 30, 4); };
    softShadow(cr, box, 0, 2, 2, 0.35);
    box(cr);
    fillLinear(cr, 0, 22, 0, 52, {{0, hex(0xFF6A8A)}, {1, hex(0xC0204A)}});
    roundRect(cr, 3, 14, 50, 11, 3);
    fillLinear(cr, 0, 14, 0, 25, {{0, hex(0xFF8AA8)}, {1, hex(0xD02A54)}});
    cairo_rectangle(cr, 24, 14, 8, 38);
    setRgb(cr, hex(0xFFD21A));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, 28 + side * 8, 10);
      cairo_scale(cr, 9, 5);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // Restored before the stroke, because under the 9 by 5 scale the outline would come out
      // thicker at the sides than at the top.
      cairo_restore(cr);
      setRgb(cr, hex(0xFFD21A));
      cairo_fill_preserve(cr);
      setRgb(cr, hex(0x8A5A00));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  };
  out.push_back({"adAvailableIcon", 56, 56, [gift](cairo_t* cr) { gift(cr, 0, 0, 1); }});
  out.push_back({"rateGame", 480, 200, [](cairo_t* cr) {
                   stonePanel(cr, 480, 200);
                   // The centres run from x 80 to 400 in steps of 80, so the middle star stands at
                   // 240, half of the panel's width.
                   for (int i = 0; i < 5; ++i) star(cr, 80 + i * 80, 100, 32, true);
                 }});
  btn("login_normal", 160, 60, blue, State::Up);
  btn("login_hover", 160, 60, blue, State::Down);
  auto heartButton = [&](const std::string& name, State st) {
    out.push_back({name, 200, 70, [=](cairo_t* cr) {
                     button(cr, 200, 70, green, st);
                     // The 2 added when pressed must equal the offset in button, otherwise the
                     // heart would slide against the face.
                     heart(cr, 36, 33 + (st == State::Down ? 2 : 0), 17, hex(0xF0304A));
                   }});
  };
  heartButton("buyLivesButton_up", State::Up);
  heartButton("buyLivesButton_down", State::Down);
  // The coin shop's buttons stand in one column: wide and low, a plate without a picture
  // for the packs (coin, coins and price are laid on it), with a play sign for the ad.
  auto packButton = [&](const std::string& name, State st, bool ad) {
    // Only the ad version needs the extra 26 units of height, for the play sign at its top.
    const int w = 360, h = ad ? 110 : 84;
    out.push_back({name, w, h, [=](cairo_t* cr) {
                     // Pressing lowers the plate by 3 over a fixed base: the gap at the bottom
                     // goes from 4 units to 1.
                     const double off = st == State::Down ? 3 : 0;
                     roundRect(cr, 5, 9, w - 10, h - 14, 16);
                     setRgb(cr, hex(0x4A3418));
                     cairo_fill(cr);
                     plate(cr, 5, 5 + off, w - 10, h - 14, 16, st == State::Down ? hex(0xB09060) : hex(0xD6B47A));
                     if (ad) {
                       // The screen of the play sign is 44 wide and centred, from y 14 to 46. The
                       // triangle's centre at y 30 is its middle, and both add off to follow the
                       // plate.
                       roundRect(cr, w / 2.0 - 22, 14 + off, 44, 32, 7);
                       setRgb(cr, hex(0x2A2A34));
                       cairo_fill(cr);
                       polygonPath(cr, w / 2.0 + 2, 30 + off, 10, 3, M_PI / 2);
                       setRgb(cr, hex(0xFFFFFF));
                       cairo_fill(cr);
                     }
                   }});
  };
  packButton("buyCoinsButton_up", State::Up, false);
  packButton("buyCoinsButton_down", State::Down, false);
  packButton("watchAdForCoinsButton_up", State::Up, true);
  packButton("watchAdForCoinsButton_down", State::Down, true);
  auto sticker = [&](const std::string& name, Rgb c) {
    out.push_back({name, 100, 50, [=](cairo_t* cr) {
                     // A ribbon with a notch cut 8 units deep into both ends, symmetric about x =
                     // 50, as are the stars at 22 and 78.
                     auto path = [](cairo_t* k) {
                       cairo_move_to(k, 4, 8);
                       cairo_line_to(k, 96, 8);
                       cairo_line_to(k, 88, 25);
                       cairo_line_to(k, 96, 42);
                       cairo_line_to(k, 4, 42);
                       cairo_line_to(k, 12, 25);
                       cairo_close_path(k);
                     };
                     softShadow(cr, path, 0, 2, 2, 0.35);
                     path(cr);
                     fillLinear(cr, 0, 8, 0, 42, {{0, lighten(c, 0.35)}, {1, darken(c, 0.25)}}, true);
                     setRgb(cr, darken(c, 0.6));
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                     star(cr, 22, 25, 9, true);
                     star(cr, 78, 25, 9, true);
                   }});
  };
  sticker("mostPopularSticker", red);
  sticker("bestValueSticker", purple);
  // The coins bar is low enough to sit in a screen's top corner above the titles and the HUD.
  out.push_back({"buy_coins_back", 140, 36, [](cairo_t* cr) { plate(cr, 3, 3, 134, 30, 15, hex(0x4A3A28)); }});
  // The two bars cross in one path, so iconFill's fill, painted after its stroke, covers the
  // outlines where they overlap.
  auto plus = [](cairo_t* cr) {
    roundRect(cr, 42, 24, 16, 52, 5);
    roundRect(cr, 24, 42, 52, 16, 5);
    iconFill(cr);
  };
  round("add_currency_btn", 34, green, State::Up, plus);
  // The one region drawn with State::Over: it is brighter but keeps its height, while the Down
  // pictures sink.
  round("add_currency_btn_over", 34, green, State::Over, plus);
  auto adButton = [&](const std::string& name, int w, int h, State st) {
    out.push_back({name, w, h, [=](cairo_t* cr) {
                     button(cr, w, h, purple, st);
                     // The parcel takes 80% of the button's height and is centred across. For h =
                     // 42 the scale is 0.6 and the parcel 33.6 wide, so x is 63.2 on the 160-wide
                     // button and 4.2 on the small one.
                     gift(cr, (w - h * 0.8) / 2, h * 0.03 + (st == State::Down ? 2 : 0), h * 0.8 / 56.0);
                   }});
  };
  // In the place of the "+" at 0.82: as high as the coins bar.
  adButton("adAvailableButtonLarge_up", 160, 42, State::Up);
  adButton("adAvailableButtonLarge_down", 160, 42, State::Down);
  adButton("adAvailableButtonSmall_up", 42, 42, State::Up);
  adButton("adAvailableButtonSmall_down", 42, 42, State::Down);
  out.push_back({"livesDisplayCountdownBack", 160, 44, [](cairo_t* cr) { plate(cr, 3, 3, 154, 38, 19, hex(0x5A2A3A)); }});
  out.push_back({"heartIcon", 100, 90, [](cairo_t* cr) { heart(cr, 50, 46, 44, hex(0xF0304A)); }});
  round("livesDisplay_plusButton_up", 40, green, State::Up, plus);
  round("livesDisplay_plusButton_down", 40, green, State::Down, plus);
  out.push_back({"roundRectWide", 300, 60, [](cairo_t* cr) {
                   roundRect(cr, 2, 2, 296, 56, 28);
                   cairo_set_source_rgb(cr, 1, 1, 1);
                   cairo_fill(cr);
                 }});
  // Static, so the stored callbacks can read the table without capturing it, even after this
  // function has returned.
  static const unsigned hearts[] = {0xF0304A, 0xFF6A9A, 0xFF9AC0};
  for (int i = 0; i < 3; ++i)
    out.push_back({"heartEffectIcon" + std::to_string(i), 30, 28, [i](cairo_t* cr) {
                     // The hearts shrink with i, 12.5, 11 and 9.5, around the same centre in
                     // regions of equal size.
                     heart(cr, 15, 14, 12.5 - i * 1.5, hex(hearts[i]));
                   }});
  out.push_back({"store_moves_back", 200, 80, [](cairo_t* cr) { plate(cr, 4, 4, 192, 72, 18, hex(0x6A5438)); }});
  // pause popup
  const Rgb pause = stone;
  round("menu", 100, pause, State::Up, iconMenu);
  round("menu_hover", 100, pause, State::Down, iconMenu);
  // The small lambda fixes the off flag, since a round button's icon callback receives only the
  // cairo context.
  round("sound", 100, pause, State::Up, [](cairo_t* cr) { iconSpeaker(cr, false); });
  round("sound_hover", 100, pause, State::Down, [](cairo_t* cr) { iconSpeaker(cr, false); });
  round("sound_off", 100, pause, State::Up, [](cairo_t* cr) { iconSpeaker(cr, true); });
  round("sound_off_hover", 100, pause, State::Down, [](cairo_t* cr) { iconSpeaker(cr, true); });
  round("resume", 100, green, State::Up, iconPlay);
  round("resume_hover", 100, green, State::Down, iconPlay);
  round("vibration", 100, pause, State::Up, [](cairo_t* cr) { iconVibration(cr, false); });
  round("vibration_hover", 100, pause, State::Down, [](cairo_t* cr) { iconVibration(cr, false); });
  round("vibration_off", 100, pause, State::Up, [](cairo_t* cr) { iconVibration(cr, true); });
  round("vibration_off_hover", 100, pause, State::Down, [](cairo_t* cr) { iconVibration(cr, true); });
}

}  // namespace assetgen
