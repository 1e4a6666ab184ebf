#pragma once
// A straight-alpha RGBA8 picture and the conversions from Cairo surfaces.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, 4 bytes per pixel, straight alpha

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Converts a premultiplied ARGB32 Cairo image surface to straight RGBA.
Image imageFromSurface(cairo_surface_t* surface);
// Converts straight RGBA back to a new premultiplied ARGB32 surface.
cairo_surface_t* surfaceFromImage(const Image& image);
// Copies src into dst at (x, y) (no blending).
void blit(Image& dst, const Image& src, int x, int y);
// Writes a PNG without time or text chunks, so the bytes depend on pixels only.
void writePng(const std::string& path, const Image& image);

}  // namespace assetgen
