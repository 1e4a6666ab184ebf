#pragma once

namespace platform::render {

// Sampling of a texture: nearest texel, bilinear, or bilinear across mip levels.
enum class TextureSmoothing { None, Bilinear, Trilinear };

}  // namespace platform::render
