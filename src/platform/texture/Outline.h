#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::texture {

// Which texels of a base texture show anything: one bit a texel, set where the
// texel is not fully transparent (premultiplied: any of its four bytes is not
// zero; straight alpha: its alpha is not zero).
class InkMask {
public:
    InkMask() = default;
    // From `width` x `height` RGBA texels, rows top-down.
    InkMask(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    bool test(int x, int y) const {
        return x >= 0 && y >= 0 && x < _width && y < _height &&
               (_bits[size_t(y) * _words + size_t(x >> 6)] >> (x & 63) & 1u);
    }
    // The first and last set texel of row `y` within columns [x0, x1); false when none.
    bool rowSpan(int y, int x0, int x1, int& first, int& last) const;

private:
    int _width = 0, _height = 0;
    size_t _words = 0;  // per row
    std::vector<uint64_t> _bits;
};

// A convex outline of at most four corners around the part of a texture that
// can show anything when it is sampled (nearest or bilinear, clamped at the
// edges): every point within half a texel of a texel that shows ink, kept
// inside the texture's own rectangle. Drawing that outline instead of the
// whole rectangle leaves the picture as it was and shades fewer pixels.
struct Outline {
    // 0: no outline worth drawing (draw the whole rectangle); else 4, in the
    // corner order of a quad (top left, top right, bottom left, bottom right
    // of its two triangles); a triangle repeats its last corner.
    int count = 0;
    // Each corner as fractions of the texture's width and height ...
    float st[8] = {};
    // ... and in the base texture's coordinates.
    float uv[8] = {};

    // The outline of a texture whose corners (top left, top right, bottom
    // left, bottom right) lie at `cornerUv` of a base texture with this ink.
    // An outline is made only when it covers clearly less than the whole
    // rectangle (the two triangles cost the same either way).
    static Outline around(const InkMask& ink, const float cornerUv[8]);
};

}  // namespace platform::texture
