// Board pictures: glyph tiles, obstacles, powerup icons and colour plates.
#include "Paint.h"
#include "Regions.h"

#include <cmath>

namespace assetgen {

// Collects the drawings for the board as named recipes and turns a recipe into pixels.
// addBoardRegions pushes a name, a size and a paint closure for each picture, and nothing is drawn
// at that point. renderRegion later makes a surface and a scaled context, then runs the closure,
// so a painter works in 64 px tile coordinates whatever the scale. The painters layer their work
// from back to front: shadow, filled body, outline, then details. The colour table is shared by
// index: the tile and plate painters look up their base colour in it, and the plate names take
// their ending from it.
const std::vector<TileColour>& tileColours() {
  static const std::vector<TileColour> colours = {
      {"blue", 0x2F8CF0}, {"green", 0x4FBF2A}, {"yellow", 0xFFD21A}, {"purple", 0xA24BDB},
      {"red", 0xE63A2E},  {"orange", 0xFF8A12}, {"white", 0xF1EEE6}};
  return colours;
}

namespace {

constexpr int T = 64;  // tile picture size at 1x

// Each colour's own symbol, centred on (32, 32), about 36 px across.
void symbolPath(cairo_t* cr, int colour) {
  // Only the path is built here. paintTile calls this twice, once for the shifted shadow and once
  // for the symbol itself, and sets the paint each time.
  const double c = 32;
  switch (colour) {
    case 0:  // water drop
      cairo_move_to(cr, c, 13);
      cairo_curve_to(cr, c + 6, 23, c + 15, 30, c + 15, 38);
      // Angles grow towards positive y, which is down, so 0 to pi is the lower half circle from
      // (47, 38) to (17, 38). The curves on both sides meet it at those points.
      cairo_arc(cr, c, 38, 15, 0, M_PI);
      cairo_curve_to(cr, c - 15, 30, c - 6, 23, c, 13);
      cairo_close_path(cr);
      break;
    case 1:  // leaf
      cairo_move_to(cr, 14, 48);
      cairo_curve_to(cr, 14, 26, 30, 14, 50, 14);
      cairo_curve_to(cr, 50, 36, 38, 50, 14, 48);
      cairo_close_path(cr);
      break;
    case 2:  // sun
      starPath(cr, c, c, 19, 13, 10);
      break;
    case 3: {  // crescent moon: the outer disc minus an offset disc
      const double R = 18, r = 14, ox = 9, oy = -6;  // inner disc centre offset
      const double d = std::hypot(ox, oy);
      // The distance from the outer centre to the line through the two crossing points of the
      // circles. Here d is about 10.82, so a = (324 - 196 + 117) / 21.63, about 11.33, and half
      // the chord h is about 13.99.
      const double a = (R * R - r * r + d * d) / (2 * d);  // along the centre line
      const double h = std::sqrt(R * R - a * a);
      const double ux = ox / d, uy = oy / d;
      const double px = c + a * ux, py = c + a * uy;
      // The crossing points lie h to either side of (px, py), at right angles to the centre line:
      // about (49.2, 37.4) and (33.7, 14.1). They are the two tips of the moon.
      const double x1 = px - h * uy, y1 = py + h * ux, x2 = px + h * uy, y2 = py - h * ux;
      const double a1 = std::atan2(y1 - c, x1 - c), a2 = std::atan2(y2 - c, x2 - c);
      const double b1 = std::atan2(y1 - (c + oy), x1 - (c + ox)), b2 = std::atan2(y2 - (c + oy), x2 - (c + ox));
      // The outer arc must take the long way round, away from the inner disc. a1 is about 17
      // degrees and a2 about -85, so a full turn is added and the arc runs from 17 to 275 degrees.
      cairo_arc(cr, c, c, R, a1, a2 + (a2 < a1 ? 2 * M_PI : 0));
      // Runs backwards from the second tip to the first along the side of the inner disc that lies
      // inside the outer one. From about -122 degrees it goes down to 54 - 360 = -306, which cuts
      // the hollow of the crescent.
      cairo_arc_negative(cr, c + ox, c + oy, r, b2, b1 - (b1 > b2 ? 2 * M_PI : 0));
      cairo_close_path(cr);
      break;
    }
    case 4:  // diamond
      cairo_move_to(cr, c, 12);
      cairo_line_to(cr, c + 16, c);
      cairo_line_to(cr, c, 52);
      cairo_line_to(cr, c - 16, c);
      cairo_close_path(cr);
      break;
    case 5:  // pyramid
      cairo_move_to(cr, c, 13);
      cairo_line_to(cr, c + 19, 48);
      cairo_line_to(cr, c - 19, 48);
      cairo_close_path(cr);
      break;
    default:  // star
      starPath(cr, c, c + 1, 19, 8, 5);
      break;
  }
}

// Paints one complete tile. The colour indexes tileColours() directly, so it must be 0 to 6.
void paintTile(cairo_t* cr, int colour) {
  const Rgb base = hex(tileColours()[colour].base);
  // White has a base that is already near the top of the range, so it uses its own amounts of
  // darkening and lightening further down.
  const bool white = colour == 6;
  // One outline serves the shadow, the face and the bevel, which keeps the three aligned. It
  // covers 4 to 60 and leaves a 4 px margin in which the shadow can show.
  auto body = [](cairo_t* c) { roundRect(c, 4, 4, 56, 56, 12); };
  softShadow(cr, body, 0, 2, 2.5, 0.35);
  body(cr);
  // The stroke that follows adds no path of its own, so the body path has to survive this fill.
  fillLinear(cr, 0, 4, 0, 60, {{0, lighten(base, 0.45)}, {0.5, base}, {1, darken(base, white ? 0.25 : 0.3)}}, true);
  setRgb(cr, darken(base, white ? 0.45 : 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  bevel(cr, body, 2.5, 0.55, 0.25);
  // carved groove around the face
  roundRect(cr, 10, 10, 44, 44, 8);
  setRgb(cr, darken(base, 0.3), 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // the colour's symbol, raised with a shadow
  cairo_save(cr);
  // Moves the dark copy of the symbol down by 1.5 px. The shift ends with the restore, so the
  // second symbolPath call lands at the true position and leaves a dark edge below it.
  cairo_translate(cr, 0, 1.5);
  symbolPath(cr, colour);
  setRgb(cr, darken(base, 0.6), 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  symbolPath(cr, colour);
  fillLinear(cr, 0, 12, 0, 52, {{0, {1, 1, 1}}, {1, lighten(base, white ? 0.1 : 0.55)}}, true);
  setRgb(cr, darken(base, white ? 0.55 : 0.55));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // glossy highlight
  cairo_save(cr);
  // A unit circle under this scale becomes an ellipse covering x 10 to 54 and y 8 to 24. The path
  // keeps its shape after the restore, while the gradient made next is read in tile coordinates,
  // which is why that one runs from 8 to 24.
  cairo_translate(cr, 32, 16);
  cairo_scale(cr, 22, 8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 24);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so dropping ours here is enough to free it
  // once the source changes or the context goes.
  cairo_pattern_destroy(p);
}

// Draws the same bars twice: first wide and half transparent black, then narrower in metal. With
// widths 6.5 and 4 a dark rim of 1.25 px stays visible on each side of a bar. The space between
// the bars is left unpainted, so a tile underneath shows through.
void paintCage(cairo_t* cr) {
  const Rgb iron = hex(0x59606B);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      const double x = 11 + i * 14;
      cairo_move_to(cr, x, 5);
      cairo_line_to(cr, x, 59);
    }
    cairo_move_to(cr, 5, 18);
    cairo_line_to(cr, 59, 18);
    cairo_move_to(cr, 5, 46);
    cairo_line_to(cr, 59, 46);
    if (pass == 0) {
      cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
      cairo_set_line_width(cr, 6.5);
    } else {
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 64, 64);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.87, 0.9);
      cairo_pattern_add_color_stop_rgb(p, 0.5, iron.r, iron.g, iron.b);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.77, 0.8);
      cairo_set_source(cr, p);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      cairo_pattern_destroy(p);
      // This pass has already stroked with its gradient, so it skips the shared stroke that serves
      // the dark pass.
      continue;
    }
    cairo_stroke(cr);
  }
  // The frame comes after the bars so that it overlaps their rounded ends.
  roundRect(cr, 3, 3, 58, 58, 10);
  doubleStroke(cr, 4, hex(0x3B4048), 1.5, hex(0xB8BEC8));
  for (int i = 0; i < 4; ++i) {
    for (double y : {18.0, 46.0}) {
      // The rivets sit on the crossings of the bars, so x = 11 + i * 14 and the heights 18 and 46
      // must change together with the bar positions above.
      cairo_arc(cr, 11 + i * 14, y, 2.6, 0, 2 * M_PI);
      fillRadial(cr, 10 + i * 14, y - 1, 0, 3, {{0, {1, 1, 1}}, {1, hex(0x8A6A2A)}});
    }
  }
}

void paintHighlight(cairo_t* cr) {
  roundRect(cr, 2, 2, 60, 60, 13);
  // The opacity rises from the middle outwards, so the tile stays readable and its rim glows. At
  // the middle of an edge, 30 px from the centre, the gradient position is (30 - 10) / 32 = 0.625
  // and the alpha about 0.42. In a rounded corner, about 37 px out, it is about 0.67.
  cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 10, 32, 32, 42);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.15);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 0.85, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.7, 0.9);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  roundRect(cr, 4, 4, 56, 56, 11);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Walls: stone blocks, sturdier with every strength point (darker stone,
// bronze bands, more studs); weak ones are cracked.
void paintWall(cairo_t* cr, int strength) {
  // Indexed by strength - 1, so strength must be 1 to 6, the range that addBoardRegions registers.
  static const unsigned stones[] = {0xD9C49A, 0xC2AE86, 0xA89C86, 0x8E8A82, 0x74767C, 0x5B5F6B};
  const Rgb stone = hex(stones[strength - 1]);
  auto body = [](cairo_t* c) { roundRect(c, 3, 3, 58, 58, 6); };
  softShadow(cr, body, 0, 2, 2, 0.4);
  body(cr);
  fillLinear(cr, 0, 0, 64, 64, {{0, lighten(stone, 0.3)}, {0.6, stone}, {1, darken(stone, 0.35)}}, true);
  setRgb(cr, darken(stone, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The fixed seed differs per strength, so the six walls do not share one speckle pattern. Adding
  // or removing a next() call changes the speckles that follow it.
  Noise n(101 + strength);
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, 6 + n.next() * 52, 6 + n.next() * 52, 0.6 + n.next() * 1.4, 0, 2 * M_PI);
    setRgb(cr, n.next() < 0.5 ? darken(stone, 0.3) : lighten(stone, 0.3), 0.45);
    cairo_fill(cr);
  }
  // brick joints
  setRgb(cr, darken(stone, 0.45), 0.7);
  cairo_set_line_width(cr, 1.5);
  // The three kinds of joint go into one path and one stroke: a course line at y 32, one upright
  // above it and two below. That gives two bricks in the upper row and three in the lower.
  cairo_move_to(cr, 4, 32);
  cairo_line_to(cr, 60, 32);
  cairo_move_to(cr, 32, 4);
  cairo_line_to(cr, 32, 32);
  cairo_move_to(cr, 18, 32);
  cairo_line_to(cr, 18, 60);
  cairo_move_to(cr, 46, 32);
  cairo_line_to(cr, 46, 60);
  cairo_stroke(cr);
  bevel(cr, body, 2.5, 0.5, 0.35);
  if (strength >= 3) {  // bronze bands
    const Rgb bronze = hex(strength >= 5 ? 0xF0C040 : 0xC98A3A);
    for (double y : {12.0, 52.0}) {
      // The bands cover y 8.5 to 15.5 and 48.5 to 55.5 and are painted over the joints. The studs
      // come later so that they lie on the lower band.
      cairo_rectangle(cr, 3, y - 3.5, 58, 7);
      fillLinear(cr, 0, y - 3.5, 0, y + 3.5, {{0, lighten(bronze, 0.4)}, {0.5, bronze}, {1, darken(bronze, 0.4)}});
    }
  }
  // strength studs: one per point, along the bottom band
  for (int i = 0; i < strength; ++i) {
    // Centres the row on x 32 for any count. Strength 3 gives 23.5, 32 and 40.5; strength 6 runs
    // from 10.75 to 53.25, which still fits on the block.
    const double x = 32 + (i - (strength - 1) / 2.0) * 8.5;
    // With bands the stud sits on the middle line of the lower one, y 52; without them it sits
    // slightly higher on the bare stone.
    cairo_arc(cr, x, strength >= 3 ? 52 : 50, 2.8, 0, 2 * M_PI);
    fillRadial(cr, x - 0.8, 49, 0, 3.5, {{0, {1, 1, 0.9}}, {1, hex(0x7A5A20)}});
  }
  if (strength <= 2) {  // cracks
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.05, 0.7);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 14, 6);
    cairo_line_to(cr, 20, 16);
    cairo_line_to(cr, 17, 24);
    cairo_line_to(cr, 24, 30);
    // Strength 2 has only the upper crack. Strength 1 adds a second, forked one, and both are
    // drawn by the one stroke at the end.
    if (strength == 1) {
      cairo_move_to(cr, 50, 36);
      cairo_line_to(cr, 44, 44);
      cairo_line_to(cr, 48, 52);
      cairo_move_to(cr, 44, 44);
      cairo_line_to(cr, 36, 46);
    }
    cairo_stroke(cr);
  }
}

// Masks: carved tiki faces; wood, stone, then gold as they get stronger.
void paintMask(cairo_t* cr, int strength) {
  // Indexed by strength - 1, so strength must be 1 to 3.
  static const unsigned woods[] = {0xB8733A, 0x8C8F98, 0xE8B923};
  const Rgb wood = hex(woods[strength - 1]);
  // The shadow, the filled face and the bevel all take this closed outline, so a change of shape
  // needs to be made only here.
  auto face = [](cairo_t* c) {
    cairo_move_to(c, 32, 3);
    cairo_curve_to(c, 52, 3, 60, 14, 59, 30);
    cairo_curve_to(c, 58, 48, 46, 61, 32, 61);
    cairo_curve_to(c, 18, 61, 6, 48, 5, 30);
    cairo_curve_to(c, 4, 14, 12, 3, 32, 3);
    cairo_close_path(c);
  };
  softShadow(cr, face, 0, 2, 2.5, 0.4);
  face(cr);
  fillRadial(cr, 26, 20, 2, 44, {{0, lighten(wood, 0.45)}, {0.6, wood}, {1, darken(wood, 0.45)}}, true);
  setRgb(cr, darken(wood, 0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  bevel(cr, face, 2, 0.45, 0.3);
  // brow ridge and eyes
  const Rgb dark = darken(wood, 0.75);
  // side is -1 and then 1, and each x offset from 32 is multiplied by it, which mirrors the eye
  // and brow. The eyes land at x 20 and 44.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, 32 + side * 12, 27);
    // Scaling the unit circle makes an eye socket 16 px wide and 11 px high. The scale is undone
    // before the fill, so the iris after it is a true circle.
    cairo_scale(cr, 8, 5.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, dark);
    cairo_fill(cr);
    cairo_arc(cr, 32 + side * 12, 27, 2.4, 0, 2 * M_PI);
    setRgb(cr, strength == 3 ? hex(0x3CF0FF) : hex(0xFF5A1F));
    cairo_fill(cr);
    cairo_move_to(cr, 32 + side * 4, 19);
    cairo_line_to(cr, 32 + side * 21, 17 + (strength - 1) * 0.0);
    setRgb(cr, dark, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  // nose
  cairo_move_to(cr, 32, 28);
  cairo_line_to(cr, 36, 38);
  cairo_line_to(cr, 28, 38);
  cairo_close_path(cr);
  setRgb(cr, darken(wood, 0.4));
  cairo_fill(cr);
  // grinning mouth with teeth
  roundRect(cr, 18, 42, 28, 11, 5);
  setRgb(cr, dark);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 0.97, 0.88, 1);
  for (int i = 0; i < 5; ++i) {
    // Five teeth 3.5 px wide at a spacing of 5 leave gaps of 1.5 px. They span x 20.5 to 44,
    // inside the mouth that runs from 18 to 46.
    cairo_rectangle(cr, 20.5 + i * 5, 43, 3.5, 4);
  }
  cairo_fill(cr);
  // strength marks on the forehead
  for (int i = 0; i < strength; ++i) {
    // The same centring as the wall studs: two marks stand at 28 and 36, three at 24, 32 and 40.
    const double x = 32 + (i - (strength - 1) / 2.0) * 8;
    polygonPath(cr, x, 11, 3.2, 3, 0);
    setRgb(cr, strength == 3 ? hex(0xFFFFFF) : hex(0xFFE070));
    cairo_fill(cr);
  }
  if (strength >= 2) {  // cheek paint
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, 32 + side * 20, 36);
      cairo_line_to(cr, 32 + side * 14, 40);
      cairo_move_to(cr, 32 + side * 21, 40);
      cairo_line_to(cr, 32 + side * 15, 44);
    }
    setRgb(cr, strength == 3 ? hex(0xC0202A) : hex(0x2A8FD0));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// Adds a five-cornered gem outline scaled by r, reaching from cy - 0.7r to cy + r. It neither
// fills nor strokes.
void gemPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx - r * 0.55, cy - r * 0.7);
  cairo_line_to(cr, cx + r * 0.55, cy - r * 0.7);
  cairo_line_to(cr, cx + r, cy - r * 0.2);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx - r, cy - r * 0.2);
  cairo_close_path(cr);
}

// Paints in a fixed order: halo, body, dark edge, white facet lines, then the glint. The halo has
// to come first, as it would otherwise wash over the gem.
void paintGem(cairo_t* cr, Rgb c, double cx, double cy, double r) {
  glow(cr, cx, cy, r * 1.5, lighten(c, 0.4), 0.5);
  gemPath(cr, cx, cy, r);
  fillLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, lighten(c, 0.6)}, {0.5, c}, {1, darken(c, 0.45)}}, true);
  setRgb(cr, darken(c, 0.6));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // facets
  cairo_move_to(cr, cx - r, cy - r * 0.2);
  cairo_line_to(cr, cx + r, cy - r * 0.2);
  // These points repeat the factors 0.55, 0.7 and 0.2 from gemPath so that the facets end exactly
  // on its corners. Change both places together.
  cairo_move_to(cr, cx - r * 0.55, cy - r * 0.7);
  cairo_line_to(cr, cx - r * 0.25, cy - r * 0.2);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx + r * 0.25, cy - r * 0.2);
  cairo_line_to(cr, cx + r * 0.55, cy - r * 0.7);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r * 0.5, cy - r * 0.62);
  cairo_line_to(cr, cx - r * 0.05, cy - r * 0.62);
  cairo_line_to(cr, cx - r * 0.3, cy - r * 0.25);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
}

// Strength 2 selects the gold frame, the extra inner frame and the larger pink gem; any other
// value gives the plainer blue one.
void paintMagicGem(cairo_t* cr, int strength) {
  auto plate = [](cairo_t* c) { roundRect(c, 4, 4, 56, 56, 12); };
  softShadow(cr, plate, 0, 2, 2, 0.35);
  plate(cr);
  fillRadial(cr, 32, 32, 4, 40, {{0, hex(0x6A3FA8)}, {1, hex(0x24123F)}}, true);
  setRgb(cr, strength == 2 ? hex(0xF2C43A) : hex(0x9A7AD0));
  cairo_set_line_width(cr, strength == 2 ? 4 : 2.5);
  cairo_stroke(cr);
  if (strength == 2) {
    roundRect(cr, 9, 9, 46, 46, 8);
    setRgb(cr, hex(0xF2C43A), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  paintGem(cr, strength == 2 ? hex(0xFF3FA0) : hex(0x3FE0FF), 32, 33, strength == 2 ? 19 : 17);
  starPath(cr, 46, 17, 5, 1.5, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
}

// Ancient symbols lie under the tiles: a carved glyph plate; the stronger one
// has a double frame and a glowing glyph.
// The symbol lies over the tile of its cell, so it is a tinted glaze with a
// carved frame and glyph through which the tile still shows.
void paintGlass(cairo_t* cr, int strength) {
  const Rgb stone = strength == 2 ? hex(0x3E8C8A) : hex(0x6FB7A8);
  roundRect(cr, 2, 2, 60, 60, 8);
  cairo_pattern_t* glaze = cairo_pattern_create_linear(0, 0, 0, 64);
  const Rgb top = lighten(stone, 0.25), bottom = darken(stone, 0.35);
  // The glaze is slightly denser at the bottom, where 0.1 is added: 0.35 to 0.45 for the weak
  // plate and 0.5 to 0.6 for the strong one. Raising these hides more of the tile underneath.
  const double glazeAlpha = strength == 2 ? 0.5 : 0.35;
  cairo_pattern_add_color_stop_rgba(glaze, 0, top.r, top.g, top.b, glazeAlpha);
  cairo_pattern_add_color_stop_rgba(glaze, 1, bottom.r, bottom.g, bottom.b, glazeAlpha + 0.1);
  cairo_set_source(cr, glaze);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glaze);
  setRgb(cr, darken(stone, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundRect(cr, 7, 7, 50, 50, 5);
  setRgb(cr, lighten(stone, 0.5), 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  if (strength == 2) {
    // Colour and line width carry over from the frame just drawn, since a stroke clears the path
    // but not the settings.
    roundRect(cr, 11, 11, 42, 42, 4);
    cairo_stroke(cr);
  }
  // spiral glyph
  const Rgb ink = strength == 2 ? hex(0xFFE27A) : hex(0x1F4E48);
  const double inkAlpha = 0.8;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  for (int i = 0; i <= 60; ++i) {
    // The angle goes from 0 to 12.6, about two turns, while the radius grows from 2 to 18.2. The
    // turns end up roughly 8 px apart, so a 2.6 px line does not run together.
    const double a = i * 0.21;
    const double r = 2 + i * 0.27;
    cairo_line_to(cr, 32 + r * std::cos(a), 32 + r * std::sin(a));
  }
  setRgb(cr, ink, inkAlpha);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // Four short ticks on the diagonals, from radius 19 to 23, start just outside the end of the
    // spiral at 18.2. They reuse its ink, width and round caps.
    const double a = i * M_PI / 2 + M_PI / 4;
    cairo_move_to(cr, 32 + 19 * std::cos(a), 32 + 19 * std::sin(a));
    cairo_line_to(cr, 32 + 23 * std::cos(a), 32 + 23 * std::sin(a));
  }
  cairo_stroke(cr);
}

// Powerup icons lie over a tile and stack for combinations, so each keeps to
// its own part of the tile.
void paintPowerupIcon(cairo_t* cr, int bit) {
  const Rgb gold = hex(0xFFD84A), outline = hex(0x4A2A06);
  // Gives the icon shapes one look. The outline is stroked first and the fill goes on top, hiding
  // its inner half, so 1.6 px of the 3.2 px line remains visible. This also hides the lines where
  // overlapping parts of a shape meet.
  auto finish = [&](const PathFn& path) {
    softShadow(cr, path, 0, 1.5, 1.5, 0.45);
    path(cr);
    cairo_set_line_width(cr, 3.2);
    setRgb(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fillLinear(cr, 0, 4, 0, 60, {{0, {1, 1, 1}}, {0.5, gold}, {1, hex(0xFF9A1A)}});
  };
  // bit is a power of two from 1 to 128. The last one, 128, has no case of its own and is handled
  // by default.
  switch (bit) {
    case 1:  // adjacent: four chevrons around the centre
      finish([](cairo_t* c) {
        for (int i = 0; i < 4; ++i) {
          const double a = i * M_PI / 2;
          const double ca = std::cos(a), sa = std::sin(a);
          // Turns local coordinates into tile ones: u points away from the centre and v sideways.
          // For i = 1 the tip P(19, 0) becomes (32, 51), straight below the centre.
          auto P = [&](double u, double v) { cairo_line_to(c, 32 + u * ca - v * sa, 32 + u * sa + v * ca); };
          // Clears the current point, so the first line_to starts a new chevron instead of joining
          // it to the one before.
          cairo_new_sub_path(c);
          P(12, -7);
          P(19, 0);
          P(12, 7);
          P(12, 3.5);
          P(15, 0);
          P(12, -3.5);
          cairo_close_path(c);
        }
      });
      break;
    case 2:  // bomb
      finish([](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 32, 36, 12, 0, 2 * M_PI);
        cairo_new_sub_path(c);
        // The cap reaches down to y 27 while the ball starts at y 24. This overlap makes the two
        // shapes one body once the fill covers the lines between them.
        cairo_rectangle(c, 36, 21, 6, 6);
      });
      cairo_move_to(cr, 40, 22);
      cairo_curve_to(cr, 44, 16, 48, 20, 50, 14);
      setRgb(cr, outline);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      starPath(cr, 50, 13, 4, 1.5, 5);
      setRgb(cr, hex(0xFF4A1A));
      cairo_fill(cr);
      break;
    case 4:  // column: vertical double arrow
      finish([](cairo_t* c) {
        arrowPath(c, 32, 32, 32, 4, 5, 7);
        arrowPath(c, 32, 32, 32, 60, 5, 7);
      });
      break;
    case 8:  // row: horizontal double arrow
      finish([](cairo_t* c) {
        arrowPath(c, 32, 32, 4, 32, 5, 7);
        arrowPath(c, 32, 32, 60, 32, 5, 7);
      });
      break;
    case 16: {  // colour clear: a rainbow orb
      glow(cr, 32, 32, 24, {1, 1, 1}, 0.8);
      static const unsigned ring[] = {0xFF3B3B, 0xFF9A1A, 0xFFE02A, 0x4FD84A, 0x2F8CF0, 0xA24BDB};
      for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 32, 32);
        // The line from the centre plus a 60 degree arc closes into one wedge. Six of them fill
        // the whole disc, so the ring table must hold six colours.
        cairo_arc(cr, 32, 32, 15, i * M_PI / 3, (i + 1) * M_PI / 3);
        cairo_close_path(cr);
        setRgb(cr, hex(ring[i]));
        cairo_fill(cr);
      }
      cairo_arc(cr, 32, 32, 15, 0, 2 * M_PI);
      setRgb(cr, outline);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_arc(cr, 27, 27, 5, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_fill(cr);
      break;
    }
    case 32:  // party bomb: a bomb with confetti
      finish([](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 32, 34, 13, 0, 2 * M_PI);
      });
      {
        Noise n(77);
        static const unsigned conf[] = {0xFF3B8A, 0x3BD0FF, 0x7CFF3B, 0xFFFFFF};
        for (int i = 0; i < 9; ++i) {
          // Distances start at 16, beyond the bomb's radius of 13, so the confetti lies around it
          // and not on it.
          const double a = n.next() * 2 * M_PI, r = 16 + n.next() * 10;
          cairo_save(cr);
          cairo_translate(cr, 32 + r * std::cos(a), 34 + r * std::sin(a));
          // The piece is turned by the same angle it was placed at, so its long side points away
          // from the bomb.
          cairo_rotate(cr, a);
          cairo_rectangle(cr, -2.5, -1.2, 5, 2.4);
          setRgb(cr, hex(conf[i % 4]));
          cairo_fill(cr);
          cairo_restore(cr);
        }
      }
      break;
    case 64:  // slash: diagonal double arrow bottom-left to top-right
      finish([](cairo_t* c) {
        arrowPath(c, 32, 32, 56, 8, 5, 7);
        arrowPath(c, 32, 32, 8, 56, 5, 7);
      });
      break;
    default:  // back slash
      finish([](cairo_t* c) {
        arrowPath(c, 32, 32, 8, 8, 5, 7);
        arrowPath(c, 32, 32, 56, 56, 5, 7);
      });
      break;
  }
}

// Paints a round plate in the base colour of the given index, 0 to 6. The radial fill is centred
// up and to the left of the disc, which makes it look domed.
void paintColourBack(cairo_t* cr, int colour) {
  const Rgb c = hex(tileColours()[colour].base);
  cairo_arc(cr, 32, 32, 30, 0, 2 * M_PI);
  fillRadial(cr, 26, 24, 2, 34, {{0, lighten(c, 0.6)}, {0.55, c}, {1, darken(c, 0.4)}}, true);
  setRgb(cr, darken(c, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, 32, 32, 25, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void paintBlackHole(cairo_t* cr, bool active) {
  if (!active) {
    cairo_arc(cr, 32, 32, 26, 0, 2 * M_PI);
    fillRadial(cr, 32, 32, 0, 26, {{0, hex(0x120A20)}, {0.7, hex(0x2B1A45)}, {1, hex(0x4A3A60)}});
    for (int i = 0; i < 3; ++i) {
      // Three open arcs of radius 10, 16 and 22, each 2.2 radians long and starting 1.7 later than
      // the last, hint at a swirl without closing into rings.
      cairo_arc(cr, 32, 32, 10 + i * 6, i * 1.7, i * 1.7 + 2.2);
      cairo_set_source_rgba(cr, 0.7, 0.6, 0.9, 0.35);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    return;
  }
  glow(cr, 32, 32, 32, hex(0xB04AFF), 0.7);
  for (int arm = 0; arm < 4; ++arm) {
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
      const double t = i / 40.0;
      // An arm sweeps 3.2 radians, a little over half a turn, while moving out from radius 4 to
      // 28. The four arms start a quarter turn apart.
      const double a = arm * M_PI / 2 + t * 3.2;
      const double r = 4 + t * 24;
      cairo_line_to(cr, 32 + r * std::cos(a), 32 + r * std::sin(a));
    }
    cairo_set_source_rgba(cr, 0.95, 0.75, 1, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  // The core goes on last and, with radius 12, covers the inner ends of the arms.
  cairo_arc(cr, 32, 32, 12, 0, 2 * M_PI);
  fillRadial(cr, 32, 32, 0, 12, {{0, {0, 0, 0}}, {0.8, hex(0x0A0014)}, {1, hex(0x7A2AC0)}});
}

// Uses its own 64 by 32 space, not the square tile: the arrow runs along y 16 from x 4 to 60.
// Stroking before filling leaves only the outer half of the dark line visible.
void paintPowerupArrow(cairo_t* cr) {
  auto path = [](cairo_t* c) { arrowPath(c, 4, 16, 60, 16, 10, 13); };
  softShadow(cr, path, 0, 1.5, 1.5, 0.4);
  path(cr);
  cairo_set_line_width(cr, 2.5);
  setRgb(cr, hex(0x5A2A00));
  cairo_stroke_preserve(cr);
  fillLinear(cr, 0, 3, 0, 29, {{0, hex(0xFFF6B0)}, {0.5, hex(0xFFC21A)}, {1, hex(0xF07A00)}});
}

}  // namespace

// Registers the board pictures. The loops set the range each painter receives, so a limit may only
// grow together with the painter's table. The closures capture their loop value by copy because
// they run long after the loop has ended.
void addBoardRegions(std::vector<RegionDef>& out) {
  for (int c = 0; c < 7; ++c) {
    out.push_back({"tile" + std::to_string(c) + "_1", T, T, [c](cairo_t* cr) { paintTile(cr, c); }});
    // The prefix is made a std::string first, because two C strings cannot be joined with +.
    out.push_back({std::string("colorback_") + tileColours()[c].name, T, T,
                   [c](cairo_t* cr) { paintColourBack(cr, c); }});
  }
  out.push_back({"tileCage", T, T, paintCage});
  out.push_back({"tileHighlight", T, T, paintHighlight});
  for (int s = 1; s <= 6; ++s)
    out.push_back({"destructibleTile" + std::to_string(s), T, T, [s](cairo_t* cr) { paintWall(cr, s); }});
  for (int s = 1; s <= 3; ++s)
    out.push_back({"baddieTile" + std::to_string(s), T, T, [s](cairo_t* cr) { paintMask(cr, s); }});
  for (int s = 1; s <= 2; ++s) {
    out.push_back({"magicGemTile" + std::to_string(s), T, T, [s](cairo_t* cr) { paintMagicGem(cr, s); }});
    out.push_back({"glassSpace" + std::to_string(s), T, T, [s](cairo_t* cr) { paintGlass(cr, s); }});
  }
  // Doubling gives the eight names ending in 1, 2, 4 and so on up to 128, and the same number is
  // passed on to select the icon.
  for (int bit = 1; bit <= 128; bit *= 2)
    out.push_back({"tilePowerupIcon_" + std::to_string(bit), T, T, [bit](cairo_t* cr) { paintPowerupIcon(cr, bit); }});
  out.push_back({"blackHoleInvisible", T, T, [](cairo_t* cr) { paintBlackHole(cr, false); }});
  out.push_back({"blackHoleActive", T, T, [](cairo_t* cr) { paintBlackHole(cr, true); }});
  out.push_back({"whiteSquare32", 32, 32, [](cairo_t* cr) {
                   cairo_set_source_rgb(cr, 1, 1, 1);
                   cairo_paint(cr);
                 }});
  out.push_back({"powerup-arrow", 64, 32, paintPowerupArrow});
}

// Renders one picture at a whole-number scale: a 64 px region at scale 2 gives a 128 px image. A
// new ARGB32 surface starts fully transparent, so whatever the painter leaves out stays clear. A
// new context per picture also means that line caps, transforms and other settings left by one
// painter cannot reach the next. The image is taken before the surface is released.
Image renderRegion(const RegionDef& def, int scale) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, def.width * scale, def.height * scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  def.paint(cr);
  cairo_destroy(cr);
  Image img = imageFromSurface(s);
  cairo_surface_destroy(s);
  return img;
}

}  // namespace assetgen
