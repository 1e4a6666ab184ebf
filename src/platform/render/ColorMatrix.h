#pragma once
#include <array>

namespace platform::render {

// A colour matrix over straight (not premultiplied) RGBA in [0, 1]: row i
// gives channel i (red, green, blue, alpha) as m[5i] * r + m[5i+1] * g +
// m[5i+2] * b + m[5i+3] * a + m[5i+4]; the fifth column is an offset in the
// same [0, 1] units. Results are clamped to [0, 1].
struct ColorMatrix {
    std::array<float, 20> m{1, 0, 0, 0, 0,  //
                            0, 1, 0, 0, 0,  //
                            0, 0, 1, 0, 0,  //
                            0, 0, 0, 1, 0};

    static ColorMatrix identity() { return {}; }
    // Red, green and blue each replaced by the average of the three; alpha kept.
    static ColorMatrix greyscale();

    // This matrix applied first, then `outer` (as one matrix: without the
    // clamp in between).
    ColorMatrix then(const ColorMatrix& outer) const;
    // Whether a fully transparent pixel stays transparent (no alpha offset).
    bool keepsTransparent() const { return m[19] <= 0; }

    bool operator==(const ColorMatrix&) const = default;
};

// Per-channel multipliers and offsets, the offsets in 0..255 units of a
// channel (as colour transforms give them): channel' = channel * multiplier + offset.
struct ColorTransform {
    float redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    float redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // The same as a colour matrix.
    ColorMatrix toColorMatrix() const;
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace platform::render
