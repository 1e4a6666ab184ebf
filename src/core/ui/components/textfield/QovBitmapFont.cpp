/*
 * Reads a bitmap font description into glyphs and metrics, and lays out texts with them as images.
 * A layout places glyphs in font pixels, wraps and if asked shrinks the text, then aligns the
 * lines and scales them to the target size. The fill methods and createSprite() turn the resulting
 * placements into images. Placements live in a pool and a result list that belong to the font, so
 * each new layout overwrites the one before it.
 */
#include "core/ui/components/textfield/QovBitmapFont.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextRasterizer.h"

namespace core::ui::components::textfield {
namespace {

// The largest magnitude a metric may have, with either sign.
constexpr double MAX_METRIC = 1e6;
// The highest Unicode code point; it fits an int, so the cast in integer() loses nothing.
constexpr int64_t MAX_CODE = 0x10FFFF;
constexpr std::string_view LIMIT_MESSAGE = "Bitmap Font text is limited to 8192 characters.";

// The leading decimal number of a text: [sign] digits [. digits] [e [sign] digits].
// Empty when the text does not start with one.
std::string leadingNumber(std::string_view s, bool allowFraction) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (allowFraction && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "-" or "." alone is not.
    if (digits == 0) return {};
    if (allowFraction && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        // The exponent is taken only when it has digits: "12e3" is kept whole, "12em" gives "12".
        if (expDigits) i = j;
    }
    return std::string(s.substr(start, i - start));
}

// Reads attributes as the description format wants them and notes the first
// number out of range.
struct Reader {
    // Keeps the first fault only; reading goes on with 0 in place of the bad number, and read()
    // checks once at its end.
    std::string fault;

    // An attribute that is missing or does not start with a number gives NaN without a fault,
    // while a number out of range gives 0 and a fault.
    float real(const pugi::xml_node& node, const char* attribute) {
        std::string n = leadingNumber(node.attribute(attribute).value(), true);
        if (n.empty()) return std::numeric_limits<float>::quiet_NaN();
        double v = std::strtod(n.c_str(), nullptr);
        // A text such as "1e999" overflows to infinity in strtod and is caught by the finite
        // check.
        if (!std::isfinite(v) || std::abs(v) > MAX_METRIC) {
            note(node, attribute, n);
            return 0;
        }
        return float(v);
    }
    // Takes the leading whole number, so "65.9" gives 65. A missing or non-numeric attribute gives
    // 0 without a fault.
    int integer(const pugi::xml_node& node, const char* attribute, int64_t min, int64_t max) {
        std::string n = leadingNumber(node.attribute(attribute).value(), false);
        if (n.empty()) return 0;
        // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE
        // would look like a fault.
        errno = 0;
        long long v = std::strtoll(n.c_str(), nullptr, 10);
        if (errno == ERANGE || v < min || v > max) {
            note(node, attribute, n);
            return 0;
        }
        return int(v);
    }
    void note(const pugi::xml_node& node, const char* attribute, const std::string& text) {
        if (fault.empty())
            fault = std::string(node.name()) + " " + attribute + " " + text + " is out of range";
    }
};

}  // namespace

QovBitmapFont::QovBitmapFont(std::shared_ptr<platform::texture::TextureAtlas> atlas) : _atlas(std::move(atlas)) {}

// Reports a missing atlas or a bad description by throwing, where fromXml() returns null and fills
// the error text.
QovBitmapFont::QovBitmapFont(std::shared_ptr<platform::texture::TextureAtlas> atlas, const pugi::xml_node& description)
    : _atlas(std::move(atlas)) {
    if (!_atlas) throw std::invalid_argument("A bitmap font description needs the texture atlas of its glyphs");
    std::string fault;
    if (!read(description, &fault)) throw std::invalid_argument("Bad bitmap font description: " + fault);
}

std::unique_ptr<QovBitmapFont> QovBitmapFont::fromXml(std::shared_ptr<platform::texture::TextureAtlas> atlas,
                                                      std::string_view xml, std::string_view fileName,
                                                      std::string* error) {
    auto fail = [&](const std::string& fault) -> std::unique_ptr<QovBitmapFont> {
        if (error) *error = std::string(fileName) + ": " + fault;
        return nullptr;
    };
    if (!atlas) return fail("no texture atlas for the glyphs");
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string("not XML: ") + parsed.description() + " at offset " +
                             std::to_string(parsed.offset));
    if (!doc.document_element()) return fail("no root element");
    auto font = std::make_unique<QovBitmapFont>(std::move(atlas));
    std::string fault;
    // A failed read leaves the font partly filled; returning null here discards it.
    if (!font->read(doc.document_element(), &fault)) return fail(fault);
    return font;
}

// Accepts a document or its root element. For a document the first element child is used, which
// skips comments and a declaration.
bool QovBitmapFont::read(const pugi::xml_node& given, std::string* fault) {
    pugi::xml_node root = given.type() == pugi::node_document ? given.first_child() : given;
    if (given.type() == pugi::node_document)
        for (pugi::xml_node n = given.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element) {
                root = n;
                break;
            }
    Reader r;
    pugi::xml_node info = root.child("info"), common = root.child("common");
    _name = info.attribute("face").value();
    _size = r.real(info, "size");
    _lineHeight = r.real(common, "lineHeight");
    _baseline = r.real(common, "base");
    if (std::string_view(info.attribute("smooth").value()) == "0") _smoothing = platform::render::TextureSmoothing::None;
    // The layout divides by the size, so 0 is replaced by 16; a negative size counts by its
    // magnitude, -32 as 32.
    if (_size == 0) _size = 16;
    else if (_size < 0) _size = -_size;

    for (pugi::xml_node c : root.child("chars").children("char")) {
        int id = r.integer(c, "id", 0, MAX_CODE);
        float xOffset = r.real(c, "xoffset"), yOffset = r.real(c, "yoffset"), xAdvance = r.real(c, "xadvance");
        std::shared_ptr<platform::texture::Texture> texture;
        // Pictures are found by face name and code: face "Main" and id 65 look for "Main_65". A
        // glyph without a picture is still stored, because its advance counts in the layout.
        if (_atlas) texture = _atlas->getTexture(_name + "_" + std::to_string(id));
        _chars[id] = std::make_shared<QovBitmapChar>(id, std::move(texture), xOffset, yOffset, xAdvance);
    }
    // Runs after the glyphs are in place, because a kerning is stored with the second character of
    // its pair. Pairs whose second character has no glyph are skipped.
    for (pugi::xml_node k : root.child("kernings").children("kerning")) {
        int first = r.integer(k, "first", 0, MAX_CODE), second = r.integer(k, "second", 0, MAX_CODE);
        float amount = r.real(k, "amount");
        auto it = _chars.find(second);
        if (it != _chars.end()) it->second->addKerning(first, amount);
    }
    if (!r.fault.empty()) {
        if (fault) *fault = r.fault;
        return false;
    }
    return true;
}

// The pointer stays owned by the font and is good only until the glyph under that code is
// replaced.
const QovBitmapChar* QovBitmapFont::getChar(int code) const {
    auto it = _chars.find(code);
    return it == _chars.end() ? nullptr : it->second.get();
}

void QovBitmapFont::addChar(int code, std::shared_ptr<QovBitmapChar> glyph) { _chars[code] = std::move(glyph); }

// Hands out the next pooled placement, overwritten so that nothing of an earlier layout remains.
// Placements are held by pointer, so growing the pool does not move those already handed out.
QovCharLocation* QovBitmapFont::takeLocation(const QovBitmapChar* glyph) {
    if (_poolUsed == _pool.size()) _pool.push_back(std::make_unique<QovCharLocation>());
    QovCharLocation* loc = _pool[_poolUsed++].get();
    *loc = QovCharLocation(glyph);
    return loc;
}

// Each attempt lays out the whole text at one size; with autoScale a text that does not fit is
// tried again one unit smaller. If the last attempt fails too, the lines completed up to then are
// still returned. The result is valid until the next layout of this font.
const std::vector<QovCharLocation*>& QovBitmapFont::arrangeChars(float width, float height, std::string_view text,
                                                                 float fontSize, std::string_view hAlign,
                                                                 std::string_view vAlign, bool autoScale,
                                                                 bool kerning) {
    _result.clear();
    _poolUsed = 0;  // the placements of the previous layout go back to the pool
    if (text.empty()) return _result;
    const std::u32string codes = platform::scene::TextRasterizer::decodeUtf8(text);
    const int count = int(codes.size());
    double size = fontSize;
    // A negative size is a multiple of the font's own size: with a font of 32, -1 means 32 and -2
    // means 64.
    if (size < 0) size *= -double(_size);

    using Line = std::vector<QovCharLocation*>;
    std::vector<Line> lines;
    Line line;
    double scale = 1, boxW = 0, boxH = 0, lastTop = 0;
    for (;;) {
        scale = size / _size;
        // The box is converted to font pixels, so glyph metrics can be used unscaled: a width of
        // 200 at size 16 with a font of 32 gives scale 0.5 and a box of 400.
        boxW = width / scale;
        boxH = height / scale;
        lines.clear();
        line.clear();
        _poolUsed = 0;
        double x = 0, y = 0;
        // The wrap point is the index of the last blank or tab on this line, and -1 means none
        // yet. The same value for the predecessor means that no kerning applies.
        int wrap = -1, previous = -1;
        bool failed = false;
        // Not even one line fits, so this attempt places nothing.
        if (_lineHeight > boxH) {
            failed = true;
        } else {
            for (int i = 0; i < count; ++i) {
                const int c = int(codes[size_t(i)]);
                const QovBitmapChar* g = getChar(c);
                bool lineEnds = false;
                if (c == 10 || c == 13) {
                    // A character without a glyph is passed over: it takes no room and does not
                    // become the predecessor for kerning.
                    lineEnds = true;
                } else if (g) {
                    if (c == 32 || c == 9) wrap = i;
                    if (kerning) x += g->getKerning(previous);
                    QovCharLocation* loc = takeLocation(g);
                    loc->x = float(x + g->xOffset());
                    loc->y = float(y + g->yOffset());
                    loc->index = i;
                    line.push_back(loc);
                    x += g->xAdvance();
                    previous = c;
                    if (loc->x + g->width() > boxW) {
                        // Back to the wrap point, or one character back.
                        int cut = wrap >= 0 ? wrap : i - 1;
                        while (!line.empty() && line.back()->index > cut) line.pop_back();
                        // The first glyph of the line is already wider than the box. Going on
                        // would place the same glyph again on every new line without end.
                        if (line.empty()) {
                            failed = true;
                            break;
                        }
                        i = cut;
                        lineEnds = true;
                    }
                }
                // Tested after the cut, which may have moved the index back so that characters
                // remain to be placed. A line break as the very last character adds no empty line.
                if (i == count - 1) {
                    lines.push_back(line);
                    break;
                }
                if (lineEnds) {
                    // The blank at which a line wraps is dropped, so it does not count in the
                    // line's width when aligning.
                    if (i == wrap && !line.empty() && line.back()->index == wrap) line.pop_back();
                    lines.push_back(line);
                    // Asks whether the next line fits, down to its lower edge. With a line height
                    // of 20 and a box of 50, a second line ends at 40 and fits, while a third
                    // would end at 60 and fails.
                    if (y + 2 * double(_lineHeight) > boxH) {
                        failed = true;
                        break;
                    }
                    line.clear();
                    x = 0;
                    y += _lineHeight;
                    wrap = -1;
                    previous = -1;
                }
            }
        }
        lastTop = y;
        // Shrinking from 12 tries 11, 10 and so on down to 3. The last condition ends the loop for
        // sizes so large that subtracting 1 no longer changes the double.
        if (failed && autoScale && size > 3 && size - 1 != size) {
            size -= 1;
            continue;
        }
        break;
    }

    const double textHeight = lastTop + _lineHeight;
    double dy = 0;
    // Offsets are cut to whole font pixels: a box of 100 and a text height of 41 give 29 when
    // centred. Any other alignment value leaves the text at the top.
    if (vAlign == "bottom") dy = std::trunc(boxH - textHeight);
    else if (vAlign == "center") dy = std::trunc((boxH - textHeight) / 2);
    for (const Line& l : lines) {
        if (l.empty()) continue;
        const QovCharLocation* last = l.back();
        // Recovers the pen position after the last glyph: at x 52 with offset 2 and advance 10,
        // the line is 60 wide.
        double lineWidth = double(last->x) - last->char_->xOffset() + last->char_->xAdvance();
        double dx = 0;
        if (hAlign == "right") dx = std::trunc(boxW - lineWidth);
        else if (hAlign == "center") dx = std::trunc((boxW - lineWidth) / 2);
        for (QovCharLocation* loc : l) {
            // From here on the placement is in the units of the target box, no longer in font
            // pixels.
            loc->x = float(scale * (loc->x + dx));
            loc->y = float(scale * (loc->y + dy));
            loc->scale = float(scale);
            // Blanks and glyphs without a picture took part in the layout but are left out of the
            // result, so createImage() has a picture for each placement returned.
            if (loc->char_->texture() && loc->char_->width() > 0 && loc->char_->height() > 0) _result.push_back(loc);
        }
    }
    return _result;
}

const std::vector<QovCharLocation*>& QovBitmapFont::checkedLayout(float width, float height, std::string_view text,
                                                                  float fontSize, std::string_view hAlign,
                                                                  std::string_view vAlign, bool autoScale,
                                                                  bool kerning) {
    const auto& chars = arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    // Counts the placements with a picture, not the characters of the text, and throws before any
    // image is added.
    if (chars.size() > MAX_GLYPHS) throw std::invalid_argument(std::string(LIMIT_MESSAGE));
    return chars;
}

void QovBitmapFont::addImages(platform::scene::DisplayObjectContainer& container,
                              const std::vector<QovCharLocation*>& chars, uint32_t color,
                              platform::render::TextureSmoothing smoothing) {
    for (const QovCharLocation* loc : chars) {
        auto image = loc->char_->createImage();
        // Keeps the low 24 bits, so 0xFF112233 becomes 0x112233.
        image->setColor(color & 0xFFFFFF);
        image->setPosition(loc->x, loc->y);
        image->setScale(loc->scale);
        image->setSmoothing(smoothing);
        container.addChild(image);
    }
}

void QovBitmapFont::fillWithImage(platform::scene::DisplayObjectContainer& container, float width, float height,
                                  std::string_view text, float fontSize, uint32_t color, std::string_view hAlign,
                                  std::string_view vAlign, bool autoScale, bool kerning) {
    const auto& chars = checkedLayout(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    addImages(container, chars, color, platform::render::TextureSmoothing::Trilinear);
}

std::shared_ptr<platform::scene::Sprite> QovBitmapFont::createSprite(float width, float height, std::string_view text,
                                                                     float fontSize, uint32_t color,
                                                                     std::string_view hAlign, std::string_view vAlign,
                                                                     bool autoScale, bool kerning) {
    auto sprite = std::make_shared<platform::scene::Sprite>();
    // Calls the layout directly, so the glyph limit of the fill methods does not apply here.
    const auto& chars = arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    addImages(*sprite, chars, color, platform::render::TextureSmoothing::Bilinear);
    return sprite;
}

void QovBitmapFont::fillQuadBatch(platform::scene::DisplayObjectContainer& batch, float width, float height,
                                  std::string_view text, float fontSize, uint32_t color, std::string_view hAlign,
                                  std::string_view vAlign, bool autoScale, bool kerning) {
    const auto& chars = checkedLayout(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    // The smoothing read from the description is used here, while the other fill method and
    // createSprite() set a fixed one.
    addImages(batch, chars, color, _smoothing);
}

// Lays the words out as one text joined by blanks, then walks the placements in text order and
// colours them word by word.
void QovBitmapFont::fillWithImageDifferentColors(platform::scene::DisplayObjectContainer& container, float width,
                                                 float height, const std::vector<std::string>& words,
                                                 const std::vector<uint32_t>& colors, float fontSize,
                                                 std::string_view hAlign, std::string_view vAlign, bool autoScale,
                                                 bool kerning) {
    std::string joined;
    for (size_t k = 0; k < words.size(); ++k) {
        if (k) joined += ' ';
        joined += words[k];
    }
    const auto& chars = checkedLayout(width, height, joined, fontSize, hAlign, vAlign, autoScale, kerning);
    size_t next = 0;
    for (size_t k = 0; k < words.size() && next < chars.size(); ++k) {
        // The layout returns no blanks, so the non-blank characters of a word tell how many
        // placements belong to it. This relies on each of them having a glyph with a picture.
        size_t visible = 0;
        for (char32_t c : platform::scene::TextRasterizer::decodeUtf8(words[k]))
            if (!(c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f')) ++visible;
        // Words beyond the end of the colour list are white.
        uint32_t color = k < colors.size() ? colors[k] : 0xFFFFFF;
        // Placements can run out before the words do when the box cut the text short.
        for (size_t n = 0; n < visible && next < chars.size(); ++n, ++next) {
            const QovCharLocation* loc = chars[next];
            auto image = loc->char_->createImage();
            image->setColor(color & 0xFFFFFF);
            image->setPosition(loc->x, loc->y);
            image->setScale(loc->scale);
            container.addChild(image);
        }
    }
}

}  // namespace core::ui::components::textfield
