#include "Atlas.h"

#include "Ktx.h"
#include "MaxRectsPacker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace assetgen {

constexpr int PADDING = 2;

PackedAtlas packAtlas(const std::string& atlasName, const std::vector<NamedImage>& images, int maxSide) {
  std::vector<std::size_t> order(images.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Image &ia = images[a].image, &ib = images[b].image;
    const int ma = std::max(ia.width, ia.height), mb = std::max(ib.width, ib.height);
    if (ma != mb) return ma > mb;
    if (ia.width * ia.height != ib.width * ib.height) return ia.width * ia.height > ib.width * ib.height;
    return images[a].name < images[b].name;
  });
  for (int w = 128, h = 128; w <= maxSide && h <= maxSide; (w <= h ? w : h) *= 2) {
    MaxRectsPacker packer(w, h);
    PackedAtlas out;
    bool ok = true;
    for (std::size_t i : order) {
      PackRect r;
      const Image& img = images[i].image;
      if (!packer.insert(img.width + PADDING, img.height + PADDING, r)) {
        ok = false;
        break;
      }
      out.rects[images[i].name] = {r.x, r.y, img.width, img.height};
    }
    if (!ok) continue;
    out.width = w;
    out.height = h;
    out.page = Image(w, h);
    for (const NamedImage& n : images) {
      const AtlasRect& r = out.rects[n.name];
      blit(out.page, n.image, r.x, r.y);
    }
    return out;
  }
  throw std::runtime_error(atlasName + ": the pictures do not fit on one " + std::to_string(maxSide) + " x " +
                           std::to_string(maxSide) + " page");
}

void writeAtlas(const std::string& dir, const std::string& base, const PackedAtlas& atlas) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  // No mip chain: the game draws its atlas art at about the size of its texels
  // (each texture set for its own screens), never much smaller, and uploads
  // level 0 alone; the lower levels would only add a third to every file, and
  // to the memory that holds it while it loads.
  writeKtx((fs::path(dir) / (base + ".atf")).string(), atlas.page);
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << base << ".atf\">\n";
  for (const auto& [name, r] : atlas.rects) {
    o << "  <SubTexture name=\"" << name << "\" x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.w
      << "\" height=\"" << r.h << "\"/>\n";
  }
  o << "</TextureAtlas>\n";
  std::ofstream f(fs::path(dir) / (base + ".xml"), std::ios::binary);
  f << o.str();
  if (!f) throw std::runtime_error("cannot write " + base + ".xml");
}

}  // namespace assetgen
