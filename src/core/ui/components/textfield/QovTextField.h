#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ui/components/textfield/QovBitmapFont.h"
#include "core/ui/components/textfield/TextFieldAutoSize.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"

namespace core::ui::components::textfield {

// Text in a registered bitmap font inside a fixed box of width x height.
// The text is laid out again lazily, once, at the next render, bounds query,
// textBounds, flatten or redraw after any change that affects it. The field's
// size is the box's, not the glyphs'. It takes no touches. The font registry
// lives with the GPU context (each scene instance has its own), keyed by the
// lower-cased name.
class QovTextField : public platform::scene::Sprite {
public:
    static constexpr std::string_view REGISTRY_KEY = "scene.display.TextField.QovBitmapFonts";

    // Width and height are cut to whole numbers.
    QovTextField(double width, double height, std::string_view text = "", std::string_view fontName = "Verdana",
                 double fontSize = 12, uint32_t color = 0xFFFFFFFF, bool bold = false);
    ~QovTextField() override;

    // Registers the font under the lower-cased name (its own name when none
    // is given), replacing any font there; returns the name as given.
    static std::string registerBitmapFont(std::shared_ptr<QovBitmapFont> font,
                                          std::optional<std::string> name = std::nullopt);
    static void unregisterBitmapFont(std::string_view name, bool dispose = true);
    static QovBitmapFont* getBitmapFont(std::string_view name);

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    const std::string& fontName() const { return _fontName; }
    // Lower-cases the name. A name no font is registered under is kept, and
    // the next layout fails with "Bitmap font not registered: <name>".
    void setFontName(std::string_view name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    uint32_t color() const { return _color; }
    void setColor(uint32_t color);
    // "left", "center", "right"; anything else throws std::invalid_argument.
    const std::string& hAlign() const { return _hAlign; }
    void setHAlign(std::string_view align);
    // "top", "center", "bottom"; anything else throws std::invalid_argument.
    const std::string& vAlign() const { return _vAlign; }
    void setVAlign(std::string_view align);
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool on);
    // One of TextFieldAutoSize.
    const std::string& autoSize() const { return _autoSize; }
    void setAutoSize(std::string_view mode);
    bool kerning() const { return _kerning; }
    void setKerning(bool on);
    bool border() const { return _borderContainer != nullptr; }
    void setBorder(bool on);
    // Stored only.
    bool batchable() const { return _batchable; }
    void setBatchable(bool on) { _batchable = on; }

    // The box size (setting it lays the text out again; it does not scale).
    void setWidth(float width) override;
    void setHeight(float height) override;

    // Lays the text out now when a change is pending.
    void redraw();
    // The glyphs' extent in the field's own coordinates as laid out now
    // (after a pending layout), or nothing before the first layout.
    std::optional<platform::scene::Rectangle> textBounds();
    // The glyph container's bounds in the field's coordinates, without laying out first.
    platform::scene::Rectangle getContainerBounds() const;
    // Puts the pivot on the box by the alignments.
    void alignPivot(std::string_view hAlign = "center", std::string_view vAlign = "center");

    platform::scene::Rectangle getBounds(const platform::scene::DisplayObject* targetSpace) const override;
    void render(platform::render::Painter& painter) override;
    void dispose() override;

    bool relayoutPending() const { return _requiresRedraw; }

protected:
    // The layout itself (run by redraw).
    virtual void createComposedContents();

private:
    class Box;
    using FontMap = std::map<std::string, std::shared_ptr<QovBitmapFont>, std::less<>>;
    static FontMap& fonts();
    // Laid out again at the next render (which the change brings).
    void markForRedraw() {
        _requiresRedraw = true;
        changed();
    }
    void updateBorder();
    void onFlatten(platform::events::Event& event);

    std::string _text;
    std::string _fontName;
    double _fontSize;
    uint32_t _color;
    std::string _hAlign = "center", _vAlign = "center";
    bool _autoScale = false;
    std::string _autoSize{TextFieldAutoSize::NONE};
    bool _kerning = true;
    bool _batchable = false;
    bool _requiresRedraw = true;
    std::optional<platform::scene::Rectangle> _textBounds;
    std::shared_ptr<Box> _hitArea;
    std::shared_ptr<platform::scene::Sprite> _textArea;
    std::shared_ptr<platform::scene::Sprite> _borderContainer;
};

}  // namespace core::ui::components::textfield
