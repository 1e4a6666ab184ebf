/*
 * Turns a string and a pixel box into an alpha bitmap with FreeType. draw sets the size on the
 * cached faces, calls layout to split and measure lines, and with auto-scale repeats both at
 * smaller sizes until the result fits; it then loads each glyph again to copy its coverage.
 * Lengths are in 26.6 fixed point, 64 units to a pixel, until they become bitmap positions. The
 * faces are shared and hold the current size, so the glyph cache in Layout is valid only for the
 * size last set.
 */
#include "platform/scene/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <memory>

namespace platform::scene {
namespace {

// Owns the FreeType library and one face per path for the life of the process; callers borrow the
// faces and must not free them.
class Fonts {
public:
    static Fonts& instance() {
        static Fonts f;
        return f;
    }
    FT_Face face(const std::string& path) {
        if (!_library || path.empty()) return nullptr;
        auto it = _faces.find(path);
        if (it != _faces.end()) return it->second;
        FT_Face f = nullptr;
        if (FT_New_Face(_library, path.c_str(), 0, &f) != 0) f = nullptr;
        // A failed load is remembered as null, so the file is not opened again.
        _faces[path] = f;
        return f;
    }

private:
    Fonts() {
        if (FT_Init_FreeType(&_library) != 0) _library = nullptr;
    }
    ~Fonts() {
        for (auto& [p, f] : _faces)
            if (f) FT_Done_Face(f);
        if (_library) FT_Done_FreeType(_library);
    }
    FT_Library _library = nullptr;
    std::map<std::string, FT_Face> _faces;
};

constexpr float SMALLEST_SIZE = 4;  // pixels; auto-scale stops here

// Rounds 26.6 up to whole pixels: 65 becomes 128, 64 stays 64.
long ceilPixel(long v) { return (v + 63) & ~63L; }

struct Layout {
    FT_Face primary = nullptr, fallback = nullptr;
    bool kerning = true;
    std::vector<std::u32string> lines;
    std::vector<long> widths;  // 26.6
    long lineHeight = 0, ascender = 0;
    // Whether a word was broken between characters to stay within the box.
    bool brokeWord = false;
    // The vertical extent of the text from the first line's top: the line boxes
    // and the glyphs' ink, which may reach beyond them (accents over capitals).
    long extentTop = 0, extentBottom = 0;

    // Index 0 is FreeType's missing glyph. When neither face has the character, the primary comes
    // back with index 0, so its missing-glyph shape is drawn.
    FT_Face faceFor(char32_t c, FT_UInt& index) const {
        index = primary ? FT_Get_Char_Index(primary, c) : 0;
        if (index || !fallback) return primary;
        FT_UInt f = FT_Get_Char_Index(fallback, c);
        if (f) {
            index = f;
            return fallback;
        }
        return primary;
    }
    // What layout needs of a glyph at the current size, loaded once per size.
    struct GlyphMetrics {
        long advance = 0;
        long above = 0, below = 0;  // ink over and under the baseline, whole pixels
    };
    mutable std::unordered_map<char32_t, GlyphMetrics> glyphs;

    const GlyphMetrics& metrics(char32_t c) const {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second;
        GlyphMetrics g;
        FT_UInt index = 0;
        FT_Face f = faceFor(c, index);
        if (f && FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& m = f->glyph->metrics;
            g.advance = f->glyph->advance.x;
            if (m.height != 0) {
                g.above = ceilPixel(m.horiBearingY);
                g.below = ceilPixel(m.height - m.horiBearingY);
            }
        }
        // A glyph that failed to load is stored too, with no advance and no ink.
        return glyphs.emplace(c, g).first->second;
    }
    long advance(char32_t c) const { return metrics(c).advance; }
    long kern(char32_t a, char32_t b) const {
        if (!kerning) return 0;
        FT_UInt ia = 0, ib = 0;
        FT_Face fa = faceFor(a, ia), fb = faceFor(b, ib);
        // Kerning pairs exist only within one face, so a switch to the fallback gets none.
        if (!fa || fa != fb || !FT_HAS_KERNING(fa)) return 0;
        FT_Vector k{0, 0};
        FT_Get_Kerning(fa, ia, ib, FT_KERNING_DEFAULT, &k);
        return k.x;
    }
    long measure(const std::u32string& s) const {
        long w = 0;
        for (size_t i = 0; i < s.size(); ++i) w += advance(s[i]) + (i ? kern(s[i - 1], s[i]) : 0);
        return w;
    }
    // How far the ink of a line reaches above and below its baseline, in whole pixels.
    void inkOf(const std::u32string& s, long& above, long& below) const {
        above = below = 0;
        for (char32_t c : s) {
            const GlyphMetrics& g = metrics(c);
            above = std::max(above, g.above);
            below = std::max(below, g.below);
        }
    }
};

void setSize(FT_Face f, float sizePx) {
    // At 72 dpi a point is a pixel, so 12.5 pixels are passed as 800.
    if (f) FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(sizePx * 64)), 72, 72);
}

void layout(Layout& l, const std::u32string& text, long boxWidth) {
    l.lines.clear();
    l.brokeWord = false;
    l.glyphs.clear();  // the size may have changed
    std::u32string paragraph;
    auto flush = [&](std::u32string p) {
        std::u32string line;
        long width = 0;  // of the line
        for (size_t i = 0; i < p.size(); ++i) {
            long next = line.empty() ? l.advance(p[i]) : width + l.kern(line.back(), p[i]) + l.advance(p[i]);
            // The first character is taken even when wider than the box, so wrapping keeps moving
            // on.
            if (line.empty() || next <= boxWidth) {
                line += p[i];
                width = next;
                continue;
            }
            // Break at the last space of the line, or before this character.
            size_t space = line.find_last_of(U' ');
            if (p[i] == U' ') {
                l.lines.push_back(line);
                line.clear();
                width = 0;
            } else if (space != std::u32string::npos && space > 0) {
                // If "ab cd" just fits, "ab cde" overflows at the e: "ab" is pushed, the space is
                // dropped, and "cd" plus the e starts the next line.
                l.lines.push_back(line.substr(0, space));
                line = line.substr(space + 1) + p[i];
                width = l.measure(line);
            } else {
                // No usable space, so the word itself is split. A space at index 0 does not count,
                // as it would push an empty line.
                l.lines.push_back(line);
                line = std::u32string(1, p[i]);
                width = l.advance(p[i]);
                l.brokeWord = true;
            }
        }
        // Pushed even when empty, so blank lines keep their height and empty text yields one line.
        l.lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flush(paragraph);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph += c;
        }
    }
    flush(paragraph);
    l.widths.clear();
    for (const auto& line : l.lines) l.widths.push_back(l.measure(line));
    FT_Face f = l.primary ? l.primary : l.fallback;
    l.lineHeight = f ? f->size->metrics.height : 0;
    l.ascender = f ? f->size->metrics.ascender : 0;
    l.extentTop = 0;
    l.extentBottom = l.lineHeight * long(l.lines.size());
    for (size_t i = 0; i < l.lines.size(); ++i) {
        long above = 0, below = 0, baseline = long(i) * l.lineHeight + l.ascender;
        l.inkOf(l.lines[i], above, below);
        // Ink over the first line makes this negative: an ascender of 640 with 704 above gives
        // -64.
        l.extentTop = std::min(l.extentTop, baseline - above);
        l.extentBottom = std::max(l.extentBottom, baseline + below);
    }
}

}  // namespace

std::u32string TextRasterizer::decodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // ASCII passes, because its limit is one higher; a bad lead byte or a sequence cut off by
        // the end yields U+FFFD and skips one byte.
        if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is
        // U+00E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is still read.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

TextRasterizer::Result TextRasterizer::draw(const Request& r) {
    Result result;
    int bw = std::max(1, r.boxWidth), bh = std::max(1, r.boxHeight);
    result.bitmap = texture::BitmapData(bw, bh, 0x00FFFFFF);
    Layout l;
    l.primary = Fonts::instance().face(r.fontPath);
    l.fallback = r.fallbackPath == r.fontPath ? nullptr : Fonts::instance().face(r.fallbackPath);
    l.kerning = r.kerning;
    if (!l.primary) {
        // Reported even when the fallback takes over; with neither face the bitmap stays blank and
        // usedSizePx 0.
        result.fontMissing = true;
        l.primary = l.fallback;
        l.fallback = nullptr;
        if (!l.primary) return result;
    }
    float size = std::max(1.0f, r.sizePx);
    for (;;) {
        setSize(l.primary, size);
        setSize(l.fallback, size);
        layout(l, r.text, long(bw) * 64);
        long widest = l.widths.empty() ? 0 : *std::max_element(l.widths.begin(), l.widths.end());
        // Every word whole on its line, the ink inside the box; above the
        // smallest size a broken word means the size must shrink.
        bool fits = widest <= long(bw) * 64 && l.extentBottom - l.extentTop <= long(bh) * 64 && !l.brokeWord;
        if (!r.autoScale || fits || size <= SMALLEST_SIZE) break;
        // Shrinks by 5 percent but at least 1 pixel, stopping at 4: 40 goes to 38, 10 to 9.
        size = std::max(SMALLEST_SIZE, size - std::max(1.0f, size * 0.05f));
    }
    result.usedSizePx = size;
    result.lines = l.lines;
    // The extent (line boxes and ink) is what is aligned in the box.
    long extent = l.extentBottom - l.extentTop;
    // Subtracting extentTop moves the first line down by its overshoot: top-aligned with extentTop
    // at -64, top is 64 and the ink starts at pixel 0.
    long top = (r.vAlign == "top"      ? 0
                : r.vAlign == "bottom" ? long(bh) * 64 - extent
                                       : (long(bh) * 64 - extent) / 2) -
               l.extentTop;
    bool first = true;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const auto& line = l.lines[i];
        long w = l.widths[i];
        long x = r.hAlign == "left" ? 0 : r.hAlign == "right" ? long(bw) * 64 - w : (long(bw) * 64 - w) / 2;
        long lineTop = top + long(i) * l.lineHeight;
        Rectangle lr{float(x) / 64, float(lineTop) / 64, float(w) / 64, float(l.lineHeight) / 64};
        if (w > 0) {
            result.textBounds = first ? lr : result.textBounds.unite(lr);
            first = false;
        }
        long baseline = lineTop + l.ascender;
        long pen = x;
        for (size_t k = 0; k < line.size(); ++k) {
            if (k) pen += l.kern(line[k - 1], line[k]);
            FT_UInt index = 0;
            FT_Face f = l.faceFor(line[k], index);
            // A glyph that cannot be loaded takes no room, matching the zero advance that metrics
            // stores for it.
            if (!f || FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = f->glyph;
            int gx = int(std::lround(double(pen) / 64)) + g->bitmap_left;
            int gy = int(std::lround(double(baseline) / 64)) - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    int px = gx + int(col), py = gy + int(row);
                    // Text larger than the box runs past its edges, with negative positions when
                    // centred; it is clipped here.
                    if (px < 0 || py < 0 || px >= bw || py >= bh) continue;
                    uint8_t cov = g->bitmap.buffer[row * unsigned(std::abs(g->bitmap.pitch)) + col];
                    uint8_t* dst = result.bitmap.pixels() + (size_t(py) * size_t(bw) + size_t(px)) * 4;
                    // The larger coverage wins, so overlapping glyphs do not erase each other.
                    dst[3] = std::max(dst[3], cov);
                }
            pen += g->advance.x;
        }
    }
    // first is still true when no line had any width, and the bounds then stay empty.
    if (!first) {
        // Ink that reaches over the line boxes belongs to the text's bounds.
        float t = std::min(result.textBounds.y, float(top + l.extentTop) / 64);
        float b = std::max(result.textBounds.bottom(), float(top + l.extentBottom) / 64);
        result.textBounds.y = t;
        result.textBounds.height = b - t;
    }
    return result;
}

}  // namespace platform::scene
