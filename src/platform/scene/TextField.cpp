/*
 * Keeps a box of text as one texture that is drawn lazily. Setters that alter the layout mark the
 * field dirty; render, getTextBounds and drawnFontSize go through ensureLayout, which calls redraw
 * when the field is dirty or the stage's content scale has changed. redraw works in pixels through
 * TextRasterizer and stores its measurements back in points.
 */
#include "platform/scene/TextField.h"

#include <cmath>

#include "platform/render/CurrentContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/FontRegistry.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextRasterizer.h"

namespace platform::scene {

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     uint32_t color, bool bold)
    : _boxWidth(width), _boxHeight(height), _text(std::move(text)), _fontName(std::move(fontName)),
      _fontSize(fontSize), _color(color & 0xFFFFFF), _bold(bold) {}

TextField::~TextField() {
    if (_texture) _texture->dispose();
}

void TextField::invalidate() {
    _dirty = true;
    changed();
}

void TextField::setColor(uint32_t rgb) {
    // The texture holds white glyphs that are tinted at render time, so a new colour needs no
    // redraw.
    if ((rgb & 0xFFFFFF) != _color) _color = rgb & 0xFFFFFF, changed();
}

void TextField::setText(std::string_view t) {
    if (t != _text) _text = t, invalidate();
}
void TextField::setFontName(std::string_view n) {
    if (n != _fontName) _fontName = n, invalidate();
}
void TextField::setFontSize(float s) {
    if (s != _fontSize) _fontSize = s, invalidate();
}
void TextField::setBold(bool b) {
    if (b != _bold) _bold = b, invalidate();
}
void TextField::setHAlign(std::string_view a) {
    if (a != _hAlign) _hAlign = a, invalidate();
}
void TextField::setVAlign(std::string_view a) {
    if (a != _vAlign) _vAlign = a, invalidate();
}
void TextField::setAutoScale(bool a) {
    if (a != _autoScale) _autoScale = a, invalidate();
}
void TextField::setKerning(bool k) {
    if (k != _kerning) _kerning = k, invalidate();
}

float TextField::width() const { return _boxWidth * std::abs(scaleX()); }
float TextField::height() const { return _boxHeight * std::abs(scaleY()); }
void TextField::setWidth(float w) {
    // Solves width() for the box: at scale 2, a width of 100 gives a box of 50. At scale 0 the
    // width is taken as the box itself, which avoids dividing by zero.
    float v = scaleX() != 0 ? w / std::abs(scaleX()) : w;
    if (v != _boxWidth) _boxWidth = v, invalidate();
}
void TextField::setHeight(float h) {
    float v = scaleY() != 0 ? h / std::abs(scaleY()) : h;
    if (v != _boxHeight) _boxHeight = v, invalidate();
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    // The bounds are the box, whatever the text covers; getTextBounds gives the latter.
    return boundsOfLocalRect({0, 0, _boxWidth, _boxHeight}, targetSpace);
}

void TextField::redraw(float scale) {
    _dirty = false;
    _drawnScale = scale;
    if (_texture) {
        // Freed before the new one is made, and left empty if one of the early returns below is
        // taken.
        _texture->dispose();
        _texture.reset();
    }
    TextRasterizer::Request req;
    req.text = TextRasterizer::decodeUtf8(_text);
    req.fontPath = FontRegistry::pathFor(_fontName, _bold);
    req.fallbackPath = FontRegistry::fallbackPath(_bold);
    req.sizePx = _fontSize * scale;
    // Rounded up so that the box's last partial pixel is kept, and at least 1: 100.5 points at
    // scale 1.5 are 150.75, so 151 pixels.
    req.boxWidth = std::max(1, int(std::ceil(_boxWidth * scale)));
    req.boxHeight = std::max(1, int(std::ceil(_boxHeight * scale)));
    req.hAlign = _hAlign;
    req.vAlign = _vAlign;
    req.autoScale = _autoScale;
    req.kerning = _kerning;
    auto result = TextRasterizer::draw(req);
    _usedSize = result.usedSizePx / scale;
    const auto& b = result.textBounds;
    _textBounds = {b.x / scale, b.y / scale, b.width / scale, b.height / scale};
    // The measurements above are already stored, so size and bounds queries work without a
    // graphics context; only the texture is skipped.
    if (_text.empty() || _boxWidth <= 0 || _boxHeight <= 0) return;
    auto* ctx = render::currentContext();
    if (!ctx || ctx->isLost()) return;
    texture::ConcreteTexture::Options o;
    o.scale = scale;
    _texture = std::make_shared<texture::ConcreteTexture>(req.boxWidth, req.boxHeight, o);
    _texture->uploadBitmapData(result.bitmap);
    // No copy of the pixels is kept: after a lost context the text is drawn
    // again (the texture goes with its field, so `this` outlives the action).
    _texture->setRestoreAction([this](texture::ConcreteTexture&) { invalidate(); });
}

void TextField::ensureLayout() {
    // Off the stage the text is laid out at one pixel per point, then again if the stage it joins
    // has another scale.
    float scale = stage() ? stage()->contentScaleFactor() : 1.0f;
    if (scale <= 0) scale = 1;
    if (_dirty || scale != _drawnScale) redraw(scale);
}

Rectangle TextField::getTextBounds(const DisplayObject* space) {
    ensureLayout();
    return boundsOfLocalRect(_textBounds, space);
}

float TextField::drawnFontSize() {
    ensureLayout();
    return _usedSize;
}

void TextField::render(render::Painter& painter) {
    ensureLayout();
    if (!_texture) return;
    render::QuadVertex corners[4];
    render::QuadVertex::rectCorners(corners, {0, 0, _boxWidth, _boxHeight}, _color);
    painter.batchQuad(corners, _texture.get(), render::TextureSmoothing::Bilinear);
}

void TextField::dispose() {
    if (isDisposed()) return;
    if (_texture) {
        _texture->dispose();
        _texture.reset();
    }
    DisplayObject::dispose();
}

}  // namespace platform::scene
