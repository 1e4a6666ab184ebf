/*
 * Places rectangles on a fixed page by tracking the free areas as a list of rectangles that may
 * overlap. Each insert picks the tightest free rectangle, cuts the used area out of all those it
 * touches, then drops those lying inside another. Placed rectangles are never moved, so the input
 * order affects the result.
 */
#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace assetgen {

MaxRectsPacker::MaxRectsPacker(int width, int height) : _width(width), _height(height) {
  _free.push_back({0, 0, width, height});
}

bool MaxRectsPacker::insert(int w, int h, PackRect& placed) {
  int bestShort = INT_MAX, bestLong = INT_MAX;
  bool found = false;
  for (const PackRect& f : _free) {
    if (f.w < w || f.h < h) continue;
    // The smaller leftover decides, then the larger: 40x45 in a free 100x50 scores 5, then 60.
    const int dw = f.w - w, dh = f.h - h;
    const int s = std::min(dw, dh), l = std::max(dw, dh);
    // Ties go to the topmost, then leftmost spot, so the result never depends
    // on anything but the input order.
    if (s < bestShort || (s == bestShort && l < bestLong) ||
        (s == bestShort && l == bestLong && (f.y < placed.y || (f.y == placed.y && f.x < placed.x)))) {
      bestShort = s;
      bestLong = l;
      placed = {f.x, f.y, w, h};
      found = true;
    }
  }
  // On failure neither placed nor the free list has changed.
  if (!found) return false;
  splitFreeRects(placed);
  pruneFreeRects();
  return true;
}

void MaxRectsPacker::splitFreeRects(const PackRect& u) {
  std::vector<PackRect> next;
  for (const PackRect& f : _free) {
    // Rectangles that only share an edge do not overlap and stay whole.
    if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
      next.push_back(f);
      continue;
    }
    // Each remaining strip keeps the full free height or width, so strips overlap. Using 30x20 at
    // the corner of 100x100 leaves 70x100 on the right and 100x80 below.
    if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
    if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - (u.x + u.w), f.h});
    if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
    if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - (u.y + u.h)});
  }
  _free.swap(next);
}

void MaxRectsPacker::pruneFreeRects() {
  auto contains = [](const PackRect& a, const PackRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
  };
  std::vector<bool> dead(_free.size(), false);
  for (std::size_t i = 0; i < _free.size(); ++i) {
    if (dead[i]) continue;
    for (std::size_t j = 0; j < _free.size(); ++j) {
      if (i == j || dead[j]) continue;
      if (contains(_free[j], _free[i])) {
        // Of two equal rectangles keep the first.
        if (contains(_free[i], _free[j]) && i < j) continue;
        dead[i] = true;
        break;
      }
    }
  }
  std::vector<PackRect> kept;
  for (std::size_t i = 0; i < _free.size(); ++i)
    if (!dead[i]) kept.push_back(_free[i]);
  _free.swap(kept);
}

}  // namespace assetgen
