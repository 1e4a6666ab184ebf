/*
 * Makes and places a button's text field on demand. The setters go through place(), which creates
 * the field once and lays it on the current bounds again; setting an empty text makes no field.
 */
#include "core/ui/guiSystem/button/ButtonLabel.h"

namespace core::ui::guiSystem::button {

platform::scene::TextField& ButtonLabel::place() {
    if (!_field) {
        _field = std::make_shared<platform::scene::TextField>(_bounds.width, _bounds.height, "");
        _field->setVAlign("center");
        _field->setHAlign("center");
        _field->setTouchable(false);
        _field->setAutoScale(true);
        _field->setBatchable(true);
    }
    _field->setWidth(_bounds.width);
    _field->setHeight(_bounds.height);
    _field->setPosition(_bounds.x, _bounds.y);
    return *_field;
}

void ButtonLabel::setText(std::string_view text, platform::scene::DisplayObjectContainer& contents) {
    if (text.empty()) {
        if (_field) {
            _field->setText("");
            _field->removeFromParent();
        }
        return;
    }
    place().setText(text);
    // A field already in a container keeps its place in the child order.
    if (!_field->parent()) contents.addChild(_field);
}

}  // namespace core::ui::guiSystem::button
