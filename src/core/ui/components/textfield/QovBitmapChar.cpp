/*
 * Holds a glyph's metrics and picture, and looks up its kerning by the code of the character
 * before it.
 */
#include "core/ui/components/textfield/QovBitmapChar.h"

namespace core::ui::components::textfield {

QovBitmapChar::QovBitmapChar(int id, std::shared_ptr<platform::texture::Texture> texture, float xOffset, float yOffset,
                             float xAdvance)
    : _charID(id), _texture(std::move(texture)), _xOffset(xOffset), _yOffset(yOffset), _xAdvance(xAdvance) {}

float QovBitmapChar::width() const { return _texture ? _texture->frameWidth() : 0; }
float QovBitmapChar::height() const { return _texture ? _texture->frameHeight() : 0; }

// The map is created with the first kerning, so glyphs without any carry none. A second amount for
// the same predecessor replaces the first.
void QovBitmapChar::addKerning(int charID, float amount) {
    if (!_kernings) _kernings = std::make_unique<std::map<int, float>>();
    (*_kernings)[charID] = amount;
}

// The layout passes -1 at the start of a line, which no described pair uses.
float QovBitmapChar::getKerning(int charID) const {
    if (!_kernings) return 0;
    auto it = _kernings->find(charID);
    return it == _kernings->end() ? 0 : it->second;
}

std::shared_ptr<platform::scene::Image> QovBitmapChar::createImage() const {
    return std::make_shared<platform::scene::Image>(_texture);
}

}  // namespace core::ui::components::textfield
