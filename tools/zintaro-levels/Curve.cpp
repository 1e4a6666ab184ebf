/*
 * Renders the rated win rates as a PNG chart with Cairo: a percent grid, the zones with their
 * medians and targets, then one curve per player and a legend. Levels and win rates pass through
 * one Frame, which turns them into pixels, so everything drawn lines up. Later drawing covers
 * earlier drawing, and each step sets the colour, width or dash it needs on the shared context.
 * The list of rated levels must be in ascending order, because its two ends give the level range.
 */
#include "Curve.h"

#include <cairo.h>

#include <memory>

#include "Campaign.h"

namespace levels {

namespace {

constexpr int WIDTH = 1400, HEIGHT = 560;
constexpr double LEFT = 60, RIGHT = 20, TOP = 50, BOTTOM = 60;
constexpr double STRONG[] = {0.13, 0.36, 0.70};
constexpr double WEAK[] = {0.90, 0.45, 0.10};

// Maps a level number and a win rate to pixels. Each level owns an equal column and x gives its
// middle: with 100 levels, level 1 lies at 60 + 0.5 / 100 * 1320 = 66.6. y grows downwards, so a
// share of 1 lies at 50 and a share of 0 at 500.
struct Frame {
    int levels;
    double x(double level) const { return LEFT + (level - 0.5) / levels * (WIDTH - LEFT - RIGHT); }
    static double y(double share) { return TOP + (1 - share) * (HEIGHT - TOP - BOTTOM); }
};

void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The bearing is the gap between the pen position and the first ink, so taking it off centres
    // the visible text rather than its origin.
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

}  // namespace

bool drawCurve(const Rating& r, const std::string& png, std::string& error) {
    // Must come first: front() and back() below need at least one level.
    if (r.levels.empty()) {
        error = "no level was rated";
        return false;
    }
    // The surface is declared before the context, so the context is destroyed first. A surface
    // that could not be created carries its error along, and the write at the end reports it.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const int first = r.levels.front().level, last = r.levels.back().level;
    const Frame f{last};

    // The grid: every 10 %, the relief line at 45 %.
    cairo_set_line_width(cr, 1);
    for (int p = 0; p <= 100; p += 10) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        line(cr, LEFT, Frame::y(p / 100.0), WIDTH - RIGHT, Frame::y(p / 100.0));
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        text(cr, LEFT - 44, Frame::y(p / 100.0) + 4, std::to_string(p) + " %", 11);
    }
    cairo_set_source_rgb(cr, 0.75, 0.2, 0.2);
    const double dashes[] = {2, 3};
    cairo_set_dash(cr, dashes, 2, 0);
    line(cr, LEFT, Frame::y(LOW_WIN_RATE), WIDTH - RIGHT, Frame::y(LOW_WIN_RATE));
    // The dash pattern stays in the context until it is cleared; without this the lines that
    // follow would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);

    // The zones: borders, names, medians (solid) and targets (dashed).
    for (const auto& z : r.zones) {
        if (!z.levels) continue;
        // Half a level either way gives the column's edges, so a zone ending at level 20 and one
        // starting at 21 share a border. The end is cut to the last rated level, which keeps the
        // zone inside the frame.
        const double x0 = f.x(z.firstLevel - 0.5), x1 = f.x(std::min(z.lastLevel, last) + 0.5);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
        cairo_set_line_width(cr, 1);
        if (z.firstLevel > first) line(cr, x0, TOP, x0, HEIGHT - BOTTOM);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, (x0 + x1) / 2, TOP - 8, "zone " + std::to_string(z.zone) + ": median " + pct(z.medianWinRate), 12, true);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, STRONG[0], STRONG[1], STRONG[2]);
        const double dash[] = {6, 4};
        // The last zone has no entry in ZONE_TARGETS and gets only its median line.
        if (size_t(z.zone) < std::size(ZONE_TARGETS)) {
            cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.6);
            cairo_set_dash(cr, dash, 2, 0);
            line(cr, x0, Frame::y(ZONE_TARGETS[size_t(z.zone)]), x1, Frame::y(ZONE_TARGETS[size_t(z.zone)]));
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        cairo_set_source_rgba(cr, STRONG[0], STRONG[1], STRONG[2], 0.45);
        line(cr, x0, Frame::y(z.medianWinRate), x1, Frame::y(z.medianWinRate));
    }

    // The players.
    auto curve = [&](const double* colour, bool weak) {
        cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
        cairo_set_line_width(cr, 2);
        bool started = false;
        // The x position comes from the level number, not the list index, so a gap in the rated
        // levels is bridged by one straight segment.
        for (const auto& l : r.levels) {
            const double share = weak ? l.weakWinRate() : l.winRate();
            if (started) cairo_line_to(cr, f.x(l.level), Frame::y(share));
            else cairo_move_to(cr, f.x(l.level), Frame::y(share));
            started = true;
        }
        cairo_stroke(cr);
        // The dots need a second pass: an arc added to the open path would be joined to the curve,
        // while filling each one ends its path.
        for (const auto& l : r.levels) {
            cairo_arc(cr, f.x(l.level), Frame::y(weak ? l.weakWinRate() : l.winRate()), 2.5, 0, 6.2832);
            cairo_fill(cr);
        }
    };
    if (!r.weakStrategy.empty()) curve(WEAK, true);
    // Drawn last, so the strong player's curve stays on top where the two cross.
    curve(STRONG, false);

    // Level numbers and the legend.
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    for (int n = first; n <= last; ++n) {
        if (n == first || n % 10 == 0) text(cr, f.x(n), HEIGHT - BOTTOM + 16, std::to_string(n), 11, true);
    }
    text(cr, WIDTH / 2.0, HEIGHT - BOTTOM + 34, "level", 12, true);
    double lx = LEFT + 10;
    const double ly = HEIGHT - 12;
    // Each call moves lx on for the next entry, estimating 7 pixels per byte of label: 40 bytes
    // advance it by 60 + 280 = 340.
    auto legend = [&](const double* colour, const std::string& label) {
        cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
        cairo_set_line_width(cr, 3);
        line(cr, lx, ly - 4, lx + 24, ly - 4);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, lx + 30, ly, label, 12);
        lx += 60 + 7.0 * double(label.size());
    };
    legend(STRONG, "win rate, strong player `" + r.strategy + "`");
    if (!r.weakStrategy.empty()) legend(WEAK, "win rate, weak player `" + r.weakStrategy + "`");
    const double grey[] = {0.4, 0.4, 0.4};
    // The last seed is inclusive: first seed 1000 with 200 seeds reads 1000 to 1199.
    legend(grey, "dashed: zone targets; dotted red: " + pct(LOW_WIN_RATE) + "; seeds " + std::to_string(r.firstSeed) + " to " +
                     std::to_string(r.firstSeed + (unsigned long long)r.seeds - 1));

    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the picture " + png;
        return false;
    }
    return true;
}

}  // namespace levels
