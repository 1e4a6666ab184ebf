#include "platform/texture/Outline.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform::texture {

InkMask::InkMask(const uint8_t* rgba, int width, int height, bool premultipliedAlpha)
    : _width(std::max(0, width)), _height(std::max(0, height)), _words(size_t(_width + 63) / 64) {
    _bits.assign(_words * size_t(_height), 0);
    for (int y = 0; y < _height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(_width) * 4;
        uint64_t* out = &_bits[size_t(y) * _words];
        for (int x = 0; x < _width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            bool ink = premultipliedAlpha ? (p[0] | p[1] | p[2] | p[3]) != 0 : p[3] != 0;
            if (ink) out[x >> 6] |= uint64_t(1) << (x & 63);
        }
    }
}

bool InkMask::rowSpan(int y, int x0, int x1, int& first, int& last) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, _width);
    if (y < 0 || y >= _height || x0 >= x1) return false;
    const uint64_t* row = &_bits[size_t(y) * _words];
    auto word = [&](int w) {
        uint64_t bits = row[w];
        if (w == (x0 >> 6)) bits &= ~uint64_t(0) << (x0 & 63);
        if (w == ((x1 - 1) >> 6) && ((x1 & 63) != 0)) bits &= ~(~uint64_t(0) << (x1 & 63));
        return bits;
    };
    first = -1;
    for (int w = x0 >> 6; w <= (x1 - 1) >> 6; ++w)
        if (uint64_t b = word(w)) {
            first = w * 64 + std::countr_zero(b);
            break;
        }
    if (first < 0) return false;
    for (int w = (x1 - 1) >> 6; w >= first >> 6; --w)
        if (uint64_t b = word(w)) {
            last = w * 64 + 63 - std::countl_zero(b);
            break;
        }
    return true;
}

namespace {

struct Pt {
    double x, y;
};

double area(const std::vector<Pt>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt &q = p[i], &r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return std::abs(a) / 2;
}

// Keeps the part of a convex polygon where k.x * x + k.y * y <= limit.
std::vector<Pt> clip(const std::vector<Pt>& poly, Pt k, double limit) {
    std::vector<Pt> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt &a = poly[i], &b = poly[(i + 1) % poly.size()];
        double da = k.x * a.x + k.y * a.y - limit, db = k.x * b.x + k.y * b.y - limit;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            double t = da / (da - db);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

// Drops corners that (nearly) repeat their neighbour or lie on the line between their neighbours.
std::vector<Pt> simplify(std::vector<Pt> p) {
    constexpr double EPS = 1e-6;
    bool changed = true;
    while (changed && p.size() > 2) {
        changed = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Pt &a = p[(i + p.size() - 1) % p.size()], &b = p[i], &c = p[(i + 1) % p.size()];
            double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            bool same = std::abs(b.x - c.x) < EPS && std::abs(b.y - c.y) < EPS;
            if (same || std::abs(cross) < EPS) {
                p.erase(p.begin() + long(i));
                changed = true;
                break;
            }
        }
    }
    return p;
}

}  // namespace

Outline Outline::around(const InkMask& ink, const float cornerUv[8]) {
    Outline none;
    if (ink.empty()) return none;
    const double w = ink.width(), h = ink.height();
    Pt c[4];
    for (int i = 0; i < 4; ++i) c[i] = {double(cornerUv[2 * i]) * w, double(cornerUv[2 * i + 1]) * h};
    const double rx0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), rx1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const double ry0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), ry1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (rx1 - rx0 < 1 || ry1 - ry0 < 1) return none;
    // Only upright or quarter-turned rectangles of the base texture.
    for (const Pt& p : c) {
        bool onX = std::abs(p.x - rx0) < 1e-3 || std::abs(p.x - rx1) < 1e-3;
        bool onY = std::abs(p.y - ry0) < 1e-3 || std::abs(p.y - ry1) < 1e-3;
        if (!onX || !onY) return none;
    }

    // Every texel whose samples reach into the rectangle (its neighbours'
    // included: bilinear sampling at an edge reads across it). A texel's
    // samples reach half a texel beyond its square on every side.
    // (Bounds off a whole texel by float rounding alone count as whole.)
    constexpr double SLACK = 1e-3;
    const int tx0 = int(std::floor(rx0 + SLACK)) - 1, tx1 = int(std::ceil(rx1 - SLACK)) + 1;
    const int ty0 = std::max(0, int(std::floor(ry0 + SLACK)) - 1);
    const int ty1 = std::min(ink.height(), int(std::ceil(ry1 - SLACK)) + 1);
    double xMin = 1e30, xMax = -1e30, yMin = 1e30, yMax = -1e30;
    double sMin = 1e30, sMax = -1e30, dMin = 1e30, dMax = -1e30;  // x + y and x - y
    for (int y = ty0; y < ty1; ++y) {
        int first = 0, last = 0;
        if (!ink.rowSpan(y, tx0, tx1, first, last)) continue;
        xMin = std::min(xMin, first - 0.5), xMax = std::max(xMax, last + 1.5);
        yMin = std::min(yMin, y - 0.5), yMax = std::max(yMax, y + 1.5);
        sMin = std::min(sMin, double(first + y) - 1), sMax = std::max(sMax, double(last + y) + 3);
        dMin = std::min(dMin, double(first - y) - 2), dMax = std::max(dMax, double(last - y) + 2);
    }
    if (xMin > xMax) return none;  // nothing shows: drawn whole as before

    // The rectangle cut to the ink's bounds on both axes and both diagonals.
    const double bx0 = std::max(rx0, xMin), bx1 = std::min(rx1, xMax);
    const double by0 = std::max(ry0, yMin), by1 = std::min(ry1, yMax);
    if (bx0 >= bx1 || by0 >= by1) return none;
    std::vector<Pt> box = {{bx0, by0}, {bx1, by0}, {bx1, by1}, {bx0, by1}};
    std::vector<Pt> cut = box;
    cut = clip(cut, {-1, -1}, -sMin);
    cut = clip(cut, {1, 1}, sMax);
    cut = clip(cut, {-1, 1}, -dMin);
    cut = clip(cut, {1, -1}, dMax);
    cut = simplify(cut);

    // Four corners at most (two triangles, as the whole rectangle): the cut
    // rectangle when it has no more, else the smaller of the cut box and the
    // diamond along the diagonals when that stays inside the rectangle.
    std::vector<Pt> best;
    if (cut.size() >= 3 && cut.size() <= 4) {
        best = cut;
    } else {
        best = box;
        std::vector<Pt> diamond = {{(sMin + dMax) / 2, (sMin - dMax) / 2},
                                   {(sMax + dMax) / 2, (sMax - dMax) / 2},
                                   {(sMax + dMin) / 2, (sMax - dMin) / 2},
                                   {(sMin + dMin) / 2, (sMin - dMin) / 2}};
        bool inside = std::all_of(diamond.begin(), diamond.end(), [&](const Pt& p) {
            return p.x >= rx0 - SLACK && p.x <= rx1 + SLACK && p.y >= ry0 - SLACK && p.y <= ry1 + SLACK;
        });
        if (inside && area(diamond) < area(box)) best = diamond;
    }
    if (best.size() < 3 || area(best) > 0.95 * (rx1 - rx0) * (ry1 - ry0)) return none;
    if (best.size() == 3) best.push_back(best[2]);

    // Corner order of a quad: p0, p1, p3, p2 of the convex polygon p0..p3, so
    // that its triangles (0, 1, 2) and (1, 3, 2) cover it.
    const Pt order[4] = {best[0], best[1], best[3], best[2]};
    const Pt a = {c[1].x - c[0].x, c[1].y - c[0].y}, b = {c[2].x - c[0].x, c[2].y - c[0].y};
    const double det = a.x * b.y - a.y * b.x;
    if (std::abs(det) < 1e-12) return none;
    Outline out;
    out.count = 4;
    for (int i = 0; i < 4; ++i) {
        const Pt q = {order[i].x - c[0].x, order[i].y - c[0].y};
        double s = (q.x * b.y - q.y * b.x) / det, t = (a.x * q.y - a.y * q.x) / det;
        out.st[2 * i] = float(std::clamp(s, 0.0, 1.0));
        out.st[2 * i + 1] = float(std::clamp(t, 0.0, 1.0));
        out.uv[2 * i] = float(order[i].x / w);
        out.uv[2 * i + 1] = float(order[i].y / h);
    }
    return out;
}

}  // namespace platform::texture
