#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Rectangle.h"
#include "platform/scene/TextField.h"

namespace core::ui::guiSystem::button {

// The optional one-line label of a button: a system-font text field made on
// first need, centred both ways, not touchable, shrinking its text to fit,
// lying on the text bounds of the button's contents. Without a field the font
// properties read "Verdana", 12, 0, false, "center", "center".
class ButtonLabel {
public:
    explicit ButtonLabel(platform::scene::Rectangle bounds) : _bounds(bounds) {}

    platform::scene::TextField* field() const { return _field.get(); }
    std::string text() const { return _field ? _field->text() : std::string(); }
    // "" empties the field and takes it out of the contents (it is kept for
    // later); other text makes or updates it and puts it into the contents.
    void setText(std::string_view text, platform::scene::DisplayObjectContainer& contents);
    std::string fontName() const { return _field ? _field->fontName() : "Verdana"; }
    void setFontName(std::string_view name) { place().setFontName(name); }
    float fontSize() const { return _field ? _field->fontSize() : 12; }
    void setFontSize(float size) { place().setFontSize(size); }
    uint32_t fontColor() const { return _field ? _field->color() : 0; }
    void setFontColor(uint32_t color) { place().setColor(color); }
    bool fontBold() const { return _field ? _field->bold() : false; }
    void setFontBold(bool bold) { place().setBold(bold); }
    std::string vAlign() const { return _field ? _field->vAlign() : "center"; }
    void setVAlign(std::string_view align) { place().setVAlign(align); }
    std::string hAlign() const { return _field ? _field->hAlign() : "center"; }
    void setHAlign(std::string_view align) { place().setHAlign(align); }
    platform::scene::Rectangle bounds() const { return _bounds; }
    void setBounds(const platform::scene::Rectangle& bounds) {
        _bounds = bounds;
        place();
    }
    void dispose() {
        if (_field) _field->dispose();
    }

private:
    // Makes the field when there is none and puts it on the bounds.
    platform::scene::TextField& place();

    platform::scene::Rectangle _bounds;
    std::shared_ptr<platform::scene::TextField> _field;
};

}  // namespace core::ui::guiSystem::button
