/*
 * Builds colour matrices from an average or a transform, and joins two into one.
 */
#include "platform/render/ColorMatrix.h"

#include <cstddef>

namespace platform::render {

ColorMatrix ColorMatrix::greyscale() {
    constexpr float k = 1.0f / 3.0f;
    return {{k, k, k, 0, 0,  //
             k, k, k, 0, 0,  //
             k, k, k, 0, 0,  //
             0, 0, 0, 1, 0}};
}

ColorMatrix ColorMatrix::then(const ColorMatrix& outer) const {
    ColorMatrix out;
    for (int row = 0; row < 4; ++row) {
        const float* o = &outer.m[size_t(row) * 5];
        for (int col = 0; col < 5; ++col) {
            // The fifth row is implied as 0 0 0 0 1, so outer's offset enters in the last column
            // alone: an offset of 0.4 here, then a scale of 0.5 and offset of 0.1, gives 0.3.
            float v = col == 4 ? o[4] : 0.0f;
            for (int k = 0; k < 4; ++k) v += o[k] * m[size_t(k) * 5 + size_t(col)];
            out.m[size_t(row) * 5 + size_t(col)] = v;
        }
    }
    return out;
}

ColorMatrix ColorTransform::toColorMatrix() const {
    return {{redMultiplier, 0, 0, 0, redOffset / 255.0f,      //
             0, greenMultiplier, 0, 0, greenOffset / 255.0f,  //
             0, 0, blueMultiplier, 0, blueOffset / 255.0f,    //
             0, 0, 0, alphaMultiplier, alphaOffset / 255.0f}};
}

}  // namespace platform::render
