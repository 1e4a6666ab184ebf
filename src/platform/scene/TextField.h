#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/DisplayObject.h"
#include "platform/texture/ConcreteTexture.h"

namespace platform::scene {

// Text in a named system font (see FontRegistry) inside a box of
// width x height points: size, colour (0xRRGGBB), bold, horizontal ("left",
// "center", "right") and vertical ("top", "center", "bottom") alignment, and
// auto-scale (the size shrinks until every word fits whole and no ink is
// cut). Setting width or height changes the box, not the scale. Drawn at the
// stage's content scale.
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = "", std::string fontName = "Verdana",
              float fontSize = 12, uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string_view name);
    float fontSize() const { return _fontSize; }
    void setFontSize(float size);
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb);
    bool bold() const { return _bold; }
    void setBold(bool b);
    const std::string& hAlign() const { return _hAlign; }
    void setHAlign(std::string_view a);
    const std::string& vAlign() const { return _vAlign; }
    void setVAlign(std::string_view a);
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool a);
    bool kerning() const { return _kerning; }
    void setKerning(bool k);
    // Accepted for callers that ask for it; drawing is batched anyway.
    bool batchable() const { return _batchable; }
    void setBatchable(bool b) { _batchable = b; }

    float width() const override;
    void setWidth(float w) override;
    float height() const override;
    void setHeight(float h) override;
    // The area the laid-out text covers, in `space`.
    Rectangle getTextBounds(const DisplayObject* space);
    // The size the text is drawn at (smaller than fontSize when auto-scaled).
    float drawnFontSize();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(render::Painter& painter) override;
    void dispose() override;

private:
    // Laid out and drawn again at the next render.
    void invalidate();
    void redraw(float contentScale);
    void ensureLayout();

    float _boxWidth, _boxHeight;
    std::string _text, _fontName;
    float _fontSize;
    uint32_t _color;
    bool _bold;
    std::string _hAlign = "center", _vAlign = "center";
    bool _autoScale = false, _kerning = true, _batchable = false;
    bool _dirty = true;
    float _drawnScale = 0;
    float _usedSize = 0;
    Rectangle _textBounds;  // points
    std::shared_ptr<texture::ConcreteTexture> _texture;
};

}  // namespace platform::scene
