#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Rectangle.h"
#include "platform/texture/BitmapData.h"

namespace platform::scene {

// Lays out and draws text with FreeType: lines split at line breaks and
// wrapped at spaces (a word wider than the box breaks between characters),
// aligned in a box by their extent (the line boxes and any ink beyond them,
// such as accents over capitals). With auto-scale the size shrinks until every
// word fits whole on its line and the extent fits the box; only at the
// smallest size (4 px) may a word still break. Glyphs are white; their
// coverage is the alpha.
class TextRasterizer {
public:
    struct Request {
        std::u32string text;
        std::string fontPath;
        std::string fallbackPath;
        float sizePx = 12;
        int boxWidth = 0, boxHeight = 0;  // pixels
        std::string_view hAlign = "center";
        std::string_view vAlign = "center";
        bool autoScale = false;
        bool kerning = true;
    };
    struct Result {
        texture::BitmapData bitmap;  // boxWidth x boxHeight
        Rectangle textBounds;         // pixels, inside the box
        float usedSizePx = 0;
        std::vector<std::u32string> lines;  // as laid out
        bool fontMissing = false;
    };

    static Result draw(const Request& request);
    static std::u32string decodeUtf8(std::string_view text);
};

}  // namespace platform::scene
