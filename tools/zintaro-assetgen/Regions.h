#pragma once
// The named pictures of the atlases. Each painter draws in 1x pixels; the
// renderer scales it to the texture set.
#include "Image.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct RegionDef {
  std::string name;
  int width = 0;   // 1x pixels
  int height = 0;  // 1x pixels
  std::function<void(cairo_t*)> paint;
};

// The seven display colours in id order: blue, green, yellow, purple, red,
// orange, white.
struct TileColour {
  const char* name;
  unsigned base;
};
const std::vector<TileColour>& tileColours();

void addBoardRegions(std::vector<RegionDef>& out);
void addHudRegions(std::vector<RegionDef>& out);
void addScreenRegions(std::vector<RegionDef>& out);
void addEffectRegions(std::vector<RegionDef>& out);
// Particle pictures: a non-digit prefix and a variant number from 1.
void addParticleRegions(std::vector<RegionDef>& out);
void addBackgroundRegions(std::vector<RegionDef>& out);

// Draws the temple backdrop (the title/level background and the boot screen).
void paintTempleBackdrop(cairo_t* cr, double w, double h);

Image renderRegion(const RegionDef& def, int scale);

}  // namespace assetgen
