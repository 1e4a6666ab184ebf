#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform::scene {

// Which font file draws a named system font: "Berlin Sans FB Demi Bold" is
// Comfortaa Bold; "Arial", "Verdana" and "Helvetica" are DejaVu Sans (its bold
// cut when bold). Unknown names fall back to DejaVu Sans.
class FontRegistry {
public:
    static constexpr std::string_view COMFORTAA_BOLD = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr std::string_view DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view DEJAVU_SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    static std::string pathFor(std::string_view fontName, bool bold);
    // Adds or replaces a name (the bold path may equal the regular one).
    static void registerFont(std::string_view fontName, std::string regularPath, std::string boldPath);
    // The font that draws characters the named font lacks.
    static std::string fallbackPath(bool bold) { return std::string(bold ? DEJAVU_SANS_BOLD : DEJAVU_SANS); }

private:
    struct Entry {
        std::string regular, bold;
    };
    static std::map<std::string, Entry, std::less<>>& table();
};

}  // namespace platform::scene
