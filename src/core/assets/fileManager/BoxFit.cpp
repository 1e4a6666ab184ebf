/*
 * Computes the scale, position and mask that make an image cover a box. Nothing is drawn here;
 * FileImage applies the result.
 */
#include "core/assets/fileManager/BoxFit.h"

#include <algorithm>

#include "core/assets/fileManager/FileImage.h"

namespace core::assets::fileManager {

BoxFit BoxFit::compute(double contentWidth, double contentHeight, int boxWidth, int boxHeight, std::string_view align) {
    BoxFit fit;
    bool center = align == FileImage::CENTER;
    if (boxWidth != -1 && boxHeight != -1 && contentWidth > 0 && contentHeight > 0) {
        // The larger ratio covers the box and lets the other side overflow into the mask. Content
        // of 200x100 in a 100x100 box gives max(0.5, 1) = 1; centred, the content sits at (-100,
        // -50) and the mask at (-50, -50).
        fit.scale = std::max(boxWidth / contentWidth, boxHeight / contentHeight);
        fit.masked = true;
        fit.maskWidth = boxWidth;
        fit.maskHeight = boxHeight;
        if (center) {
            fit.maskX = int(-boxWidth / 2.0);
            fit.maskY = int(-boxHeight / 2.0);
        }
    }
    // Centring also applies without a box, using scale 1. The int casts cut toward zero, so -50.5
    // becomes -50.
    if (center) {
        fit.x = int(-(contentWidth * fit.scale) / 2);
        fit.y = int(-(contentHeight * fit.scale) / 2);
    }
    return fit;
}

}  // namespace core::assets::fileManager
