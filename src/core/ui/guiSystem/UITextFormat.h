#pragma once
#include <cstdint>
#include <string>

namespace core::ui::guiSystem {

// The text record that text controls and button labels are made from.
struct UITextFormat {
    UITextFormat(int w, int h, std::string t, std::string font = "Verdana", float size = 12, uint32_t c = 0,
                 std::string a = "left", bool b = false)
        : width(w), height(h), text(std::move(t)), fontName(std::move(font)), fontSize(size), color(c),
          align(std::move(a)), bold(b) {}

    int width;
    int height;
    std::string text;
    std::string fontName;
    float fontSize;
    uint32_t color;
    std::string align;
    bool bold;
};

}  // namespace core::ui::guiSystem
