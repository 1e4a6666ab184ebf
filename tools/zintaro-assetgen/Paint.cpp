/*
 * Supplies the colour arithmetic, gradient fills, shadow effects and outline shapes that painters
 * combine on a Cairo context. The shape functions only add to the current path, and a fill or
 * stroke then uses it up. Effects that need the same outline repeatedly take a function that draws
 * it afresh.
 */
#include "Paint.h"

#include <cmath>

namespace assetgen {

Rgb hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
// A t of 0 gives a and 1 gives b; values outside that range are not limited and extrapolate.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

static void applyStops(cairo_pattern_t* p, Stops stops) {
  for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
}

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  applyStops(p, stops);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  // The context holds its own reference to the pattern, so only this one is released here.
  cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  applyStops(p, stops);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  // The arc joins onto whatever path is current and the fill then clears it, so start with an
  // empty path.
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double spread, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  const int steps = 5;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Works from the widest copy to the narrowest, so darkness builds up towards the shape. A spread
  // of 10 gives line widths 20, 16, 12, 8 and 4, reaching 10 down to 2 px past the edge.
  for (int i = steps; i >= 1; --i) {
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
    cairo_set_line_width(cr, spread * 2.0 * i / steps);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void bevel(cairo_t* cr, const PathFn& path, double width, double lightAlpha, double darkAlpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  // The clip hides everything outside the shape, so each shifted stroke shows mainly along the
  // edges it moves inwards from. Clipping uses up the path, which is why it is drawn again for
  // each stroke.
  cairo_clip(cr);
  cairo_set_line_width(cr, width * 2);
  cairo_save(cr);
  cairo_translate(cr, width * 0.7, width * 0.7);
  cairo_new_path(cr);
  path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, lightAlpha);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, -width * 0.7, -width * 0.7);
  cairo_new_path(cr);
  path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, darkAlpha);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

// The inner width must be the smaller one to leave a rim: 8 and 4 show 2 px of the outer colour on
// each side.
void doubleStroke(cairo_t* cr, double outerWidth, Rgb outer, double innerWidth, Rgb inner) {
  cairo_set_line_width(cr, outerWidth);
  setRgb(cr, outer);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, innerWidth);
  setRgb(cr, inner);
  cairo_stroke(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so the corners cannot cross: 100x20 with radius 30
  // uses 10.
  r = std::fmin(r, std::fmin(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first tip at the top, as y grows downwards. Five points
    // give ten corners 36 degrees apart, alternating between the two radii.
    const double a = rotation - M_PI / 2 + i * M_PI / points;
    const double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  // Runs from the bottom tip up the left side to the notch at cy - 0.45 s, then back down the
  // right with mirrored control points.
  cairo_move_to(cr, cx, cy + s * 0.95);
  cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.7, cx - s * 1.05, cy + s * 0.25, cx - s * 1.0, cy - s * 0.3);
  cairo_curve_to(cr, cx - s * 0.95, cy - s * 0.95, cx - s * 0.15, cy - s * 1.05, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.15, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.3);
  cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.25, cx + s * 0.25, cy + s * 0.7, cx, cy + s * 0.95);
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    // The first corner points up, so four sides with no rotation give a diamond.
    const double a = rotation - M_PI / 2 + i * 2 * M_PI / sides;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void ringPath(cairo_t* cr, double cx, double cy, double r, double w) {
  // Both circles run the same way, so the default winding rule would fill the hole. The rule stays
  // set on the context after the return, and later fills are affected unless the caller saves and
  // restores it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r + w / 2, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r - w / 2, 0, 2 * M_PI);
}

// The two ends must differ, since the direction is divided by their distance. shaft is a full
// width but head is half the head's width: from (0, 0) to (100, 0) with shaft 10 and head 20, the
// head starts at x = 78 and its corners lie at y = 20 and -20.
void arrowPath(cairo_t* cr, double x0, double y0, double x1, double y1, double shaft, double head) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len, px = -uy, py = ux;
  const double hl = head * 1.1;
  const double bx = x1 - ux * hl, by = y1 - uy * hl;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 + px * shaft / 2, y0 + py * shaft / 2);
  cairo_line_to(cr, bx + px * shaft / 2, by + py * shaft / 2);
  cairo_line_to(cr, bx + px * head, by + py * head);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, bx - px * head, by - py * head);
  cairo_line_to(cr, bx - px * shaft / 2, by - py * shaft / 2);
  cairo_line_to(cr, x0 - px * shaft / 2, y0 - py * shaft / 2);
  cairo_close_path(cr);
}

// This is the 32-bit FNV-1a hash, so a name gives the same number on every run. The unsigned cast
// keeps bytes above 127 from being sign-extended where char is signed.
std::uint32_t nameSeed(const char* name) {
  std::uint32_t h = 2166136261u;
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  return h;
}

}  // namespace assetgen
