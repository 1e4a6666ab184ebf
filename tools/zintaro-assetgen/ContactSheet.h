#pragma once
// A review sheet: every region of a texture set with its name.
#include "Atlas.h"

#include <string>
#include <vector>

namespace assetgen {

struct SheetSection {
  std::string title;
  std::vector<const NamedImage*> items;
  bool glyphs = false;  // small cells labelled with the character code
};

// Writes the sheet; pictures are shrunk to `cell` pixels at most.
void writeContactSheet(const std::string& path, const std::vector<SheetSection>& sections, int cell);

}  // namespace assetgen
