/*
 * Shows bitmap-font text as glyph images inside an invisible box quad, and that quad alone gives
 * the field its bounds. A setter that changes something only marks the field; redraw later runs
 * createComposedContents, which finds the font by lower-cased name in a registry kept in the
 * render context's data, swaps in a newly filled glyph sprite and fits the box when auto-size is
 * on. Render, bounds queries, textBounds and flatten all go through redraw first, so the font has
 * to be registered by then, not when the field is built.
 */
#include "core/ui/components/textfield/QovTextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/render/CurrentContext.h"

namespace core::ui::components::textfield {

using platform::scene::Rectangle;

namespace {
// The largest 32-bit signed integer: cut clamps to it, and the layout uses it as a box side with
// practically unlimited room.
constexpr double HUGE_BOX = 2147483647.0;

std::string lowerCase(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters, because tolower is undefined for the negative values
    // that bytes above 127 can have as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Truncates toward zero and clamps, since converting an out-of-range double to int is undefined.
// NaN fails the first comparison too and is picked out by v != v to give 0. So 12.9 gives 12,
// -12.9 gives -12 and 1e12 gives 2147483647.
int cut(double v) {
    if (!(v > -HUGE_BOX)) return v != v ? 0 : int(-HUGE_BOX);
    if (v > HUGE_BOX) return int(HUGE_BOX);
    return int(v);
}
}  // namespace

// The invisible quad that gives the field the size of its box.
class QovTextField::Box : public platform::scene::Quad {
public:
    Box(float w, float h) : Quad(w, h) {}
    // Sets the local size and leaves the scale alone, because the layout reads its box back from
    // the local rectangle.
    void resize(float w, float h) { setLocalSize(w, h); }
    float boxWidth() const { return localRect().width; }
    float boxHeight() const { return localRect().height; }
};

// Creates the map on first use in the current render context; a slot holding another type is
// replaced by a new, empty map.
QovTextField::FontMap& QovTextField::fonts() {
    auto& data = platform::render::contextData();
    platform::data::Value& slot = data[REGISTRY_KEY];
    if (auto* map = slot.as<FontMap>()) return *map;
    auto created = std::make_shared<FontMap>();
    // Taken before the move below empties the pointer; the map itself stays in place on the heap,
    // owned by the slot.
    FontMap& ref = *created;
    slot = platform::data::Value::shared(std::move(created));
    return ref;
}

std::string QovTextField::registerBitmapFont(std::shared_ptr<QovBitmapFont> font, std::optional<std::string> name) {
    // Worked out before font is moved from; with neither a name nor a font it is the empty string.
    std::string given = name ? *name : (font ? font->name() : std::string());
    fonts()[lowerCase(given)] = std::move(font);
    return given;
}

void QovTextField::unregisterBitmapFont(std::string_view name, bool dispose) {
    auto& map = fonts();
    auto it = map.find(lowerCase(name));
    if (it == map.end()) return;
    // Runs even when others still share the font, whereas the erase below drops only the
    // registry's own reference.
    if (dispose && it->second) it->second->dispose();
    map.erase(it);
}

// The pointer does not own the font, so it must not outlive the registry entry unless someone else
// shares the font. Null means no entry, or an entry holding null.
QovBitmapFont* QovTextField::getBitmapFont(std::string_view name) {
    auto& map = fonts();
    auto it = map.find(lowerCase(name));
    return it == map.end() ? nullptr : it->second.get();
}

QovTextField::QovTextField(double width, double height, std::string_view text, std::string_view fontName,
                           double fontSize, uint32_t color, bool bold)
    : _text(text), _fontSize(fontSize), _color(color) {
    (void)bold;
    // The setter lower-cases the name to match the registry's keys; no lookup happens yet.
    setFontName(fontName);
    _textArea = std::make_shared<platform::scene::Sprite>();
    addChild(_textArea);
    _hitArea = std::make_shared<Box>(float(cut(width)), float(cut(height)));
    _hitArea->setAlpha(0);
    addChild(_hitArea);
    addEventListener(platform::scene::Sprite::FLATTEN, this, &QovTextField::onFlatten);
    setTouchable(false);
    _requiresRedraw = true;
}

QovTextField::~QovTextField() = default;

void QovTextField::setText(std::string_view text) {
    if (text == _text) return;
    _text = text;
    markForRedraw();
}

// Compares after lower-casing, so a change of letter case alone, such as Verdana to verdana,
// brings no new layout.
void QovTextField::setFontName(std::string_view name) {
    std::string lower = lowerCase(name);
    if (lower == _fontName) return;
    _fontName = std::move(lower);
    markForRedraw();
}

void QovTextField::setFontSize(double size) {
    if (size == _fontSize) return;
    _fontSize = size;
    markForRedraw();
}

void QovTextField::setColor(uint32_t color) {
    if (color == _color) return;
    _color = color;
    markForRedraw();
}

void QovTextField::setHAlign(std::string_view align) {
    if (align != "left" && align != "center" && align != "right")
        throw std::invalid_argument("Invalid horizontal align: " + std::string(align));
    if (align == _hAlign) return;
    _hAlign = align;
    markForRedraw();
}

void QovTextField::setVAlign(std::string_view align) {
    if (align != "top" && align != "center" && align != "bottom")
        throw std::invalid_argument("Invalid vertical align: " + std::string(align));
    if (align == _vAlign) return;
    _vAlign = align;
    markForRedraw();
}

void QovTextField::setAutoScale(bool on) {
    if (on == _autoScale) return;
    _autoScale = on;
    markForRedraw();
}

void QovTextField::setAutoSize(std::string_view mode) {
    if (mode == _autoSize) return;
    _autoSize = mode;
    markForRedraw();
}

void QovTextField::setKerning(bool on) {
    if (on == _kerning) return;
    _kerning = on;
    markForRedraw();
}

// Does not compare with the old width, so even an equal value brings a new layout. Under
// horizontal auto-size that layout replaces this width with the text's extent.
void QovTextField::setWidth(float width) {
    _hitArea->resize(width, _hitArea->boxHeight());
    markForRedraw();
}

void QovTextField::setHeight(float height) {
    _hitArea->resize(_hitArea->boxWidth(), height);
    markForRedraw();
}

void QovTextField::setBorder(bool on) {
    if (on && !_borderContainer) {
        _borderContainer = std::make_shared<platform::scene::Sprite>();
        addChild(_borderContainer);
        // Unit quads, so that the scale set in updateBorder equals the edge's length or thickness.
        for (int i = 0; i < 4; ++i) _borderContainer->addChild(std::make_shared<platform::scene::Quad>(1, 1));
        updateBorder();
    } else if (!on && _borderContainer) {
        _borderContainer->removeFromParent(true);
        _borderContainer.reset();
    }
}

void QovTextField::updateBorder() {
    if (!_borderContainer) return;
    float w = _hitArea->boxWidth(), h = _hitArea->boxHeight();
    // Top, right, bottom and left, each one unit thick and inside the box: for 100 x 20 the right
    // edge starts at x 99 and the bottom one at y 19.
    const Rectangle edges[4] = {{0, 0, w, 1}, {w - 1, 0, 1, h}, {0, h - 1, w, 1}, {0, 0, 1, h}};
    for (int i = 0; i < 4; ++i) {
        auto* quad = static_cast<platform::scene::Quad*>(_borderContainer->getChildAt(i));
        quad->setPosition(edges[i].x, edges[i].y);
        quad->setScaleX(edges[i].width);
        quad->setScaleY(edges[i].height);
        quad->setColor(_color & 0xFFFFFF);
    }
}

void QovTextField::redraw() {
    if (!_requiresRedraw) return;
    createComposedContents();
    // Follows the layout, because auto-size may just have changed the box that the border traces.
    updateBorder();
    // Reached only when the layout succeeds; after a throw the flag stays set and the next redraw
    // tries again.
    _requiresRedraw = false;
}

void QovTextField::createComposedContents() {
    QovBitmapFont* font = getBitmapFont(_fontName);
    if (!font) throw std::runtime_error("Bitmap font not registered: " + _fontName);
    double width = _hitArea->boxWidth(), height = _hitArea->boxHeight();
    std::string_view hAlign = _hAlign, vAlign = _vAlign;
    bool horizontal = _autoSize == TextFieldAutoSize::HORIZONTAL || _autoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
    bool vertical = _autoSize == TextFieldAutoSize::VERTICAL || _autoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
    // Centre or right alignment in the huge box would push the glyphs far away, so left and top
    // stand in for this layout only; the stored alignments stay as set.
    if (horizontal) {
        width = HUGE_BOX;
        hAlign = "left";
    }
    if (vertical) {
        height = HUGE_BOX;
        vAlign = "top";
    }
    // Filled before the old text area is touched, so a throw at the glyph limit leaves the
    // previous text in place.
    auto glyphs = std::make_shared<platform::scene::Sprite>();
    font->fillWithImage(*glyphs, float(width), float(height), _text, float(_fontSize), _color, hAlign, vAlign,
                        _autoScale, _kerning);
    if (_textArea) _textArea->removeFromParent(true);
    _textArea = glyphs;
    addChild(_textArea);
    _textBounds = _textArea->getBounds(_textArea.get());
    // The box reaches from 0 to the glyphs' far edge: bounds at x 3 with width 97 give a box 100
    // wide. Going through setWidth instead would mark the field changed in the middle of its own
    // layout.
    if (horizontal) _hitArea->resize(_textBounds->x + _textBounds->width, _hitArea->boxHeight());
    if (vertical) _hitArea->resize(_hitArea->boxWidth(), _textBounds->y + _textBounds->height);
}

std::optional<Rectangle> QovTextField::textBounds() {
    redraw();
    return _textBounds;
}

Rectangle QovTextField::getContainerBounds() const { return _textArea->getBounds(this); }

Rectangle QovTextField::getBounds(const platform::scene::DisplayObject* targetSpace) const {
    // An auto-sized box has its final size only after the layout, so even this const query may
    // have to run it, and it can throw as redraw does.
    const_cast<QovTextField*>(this)->redraw();
    return _hitArea->getBounds(targetSpace);
}

// Any other word than the two tested per axis counts as centre: a 100 x 20 box then gets pivot
// (50, 10). The pivot does not follow later changes of the box.
void QovTextField::alignPivot(std::string_view hAlign, std::string_view vAlign) {
    Rectangle b = getBounds(this);
    float px = hAlign == "left" ? b.x : hAlign == "right" ? b.right() : b.x + b.width / 2;
    float py = vAlign == "top" ? b.y : vAlign == "bottom" ? b.bottom() : b.y + b.height / 2;
    setPivotX(px);
    setPivotY(py);
}

void QovTextField::render(platform::render::Painter& painter) {
    redraw();
    Sprite::render(painter);
}

void QovTextField::onFlatten(platform::events::Event& event) {
    (void)event;
    redraw();
}

void QovTextField::dispose() {
    if (isDisposed()) return;
    removeEventListener(platform::scene::Sprite::FLATTEN, this, &QovTextField::onFlatten);
    Sprite::dispose();
}

}  // namespace core::ui::components::textfield
