#pragma once

namespace core::ui::components::textfield {

class QovBitmapChar;

// One glyph placed by a layout: its picture's top left in the box (target
// pixels once aligned) and its scale.
struct QovCharLocation {
    explicit QovCharLocation(const QovBitmapChar* c = nullptr) : char_(c) {}

    const QovBitmapChar* char_;
    float scale = 1;
    float x = 0;
    float y = 0;
    // Where in the text the glyph stands (the layout's own bookkeeping).
    int index = 0;
};

}  // namespace core::ui::components::textfield
