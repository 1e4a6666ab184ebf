#pragma once
// Packs named pictures onto one page and writes the atlas pair: the texture
// container (*.atf) and its TextureAtlas XML description.
#include "Fonts.h"
#include "Image.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct NamedImage {
  std::string name;
  Image image;
};

struct PackedAtlas {
  int width = 0, height = 0;
  std::map<std::string, AtlasRect> rects;
  Image page;
};

// Packs with 2 px between pictures on the smallest power-of-two page up to
// maxSide x maxSide; throws when the pictures do not fit.
PackedAtlas packAtlas(const std::string& atlasName, const std::vector<NamedImage>& images, int maxSide);
// Writes <dir>/<base>.atf and <dir>/<base>.xml.
void writeAtlas(const std::string& dir, const std::string& base, const PackedAtlas& atlas);

}  // namespace assetgen
