#pragma once
#include <string_view>

namespace core::assets::fileManager {

// How an image is fitted into a box: scaled to cover it, masked to it, and
// centred on the origin for "center".
struct BoxFit {
    double scale = 1;
    double x = 0, y = 0;  // content position
    double maskX = 0, maskY = 0, maskWidth = 0, maskHeight = 0;
    bool masked = false;

    // box width/height of -1: no box (no scale, no mask).
    static BoxFit compute(double contentWidth, double contentHeight, int boxWidth, int boxHeight, std::string_view align);
};

}  // namespace core::assets::fileManager
