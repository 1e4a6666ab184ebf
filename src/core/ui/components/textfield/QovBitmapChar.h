#pragma once
#include <map>
#include <memory>

#include "platform/scene/Image.h"
#include "platform/texture/Texture.h"

namespace core::ui::components::textfield {

// One glyph a bitmap-font description describes: its code, its picture (none
// when the atlas has no region for it), where the picture lies relative to
// the pen and the line's top, the pen's advance and the kernings it takes
// after given predecessors. Metrics are font pixels.
class QovBitmapChar {
public:
    QovBitmapChar(int id, std::shared_ptr<platform::texture::Texture> texture, float xOffset, float yOffset,
                  float xAdvance);

    int charID() const { return _charID; }
    const std::shared_ptr<platform::texture::Texture>& texture() const { return _texture; }
    float xOffset() const { return _xOffset; }
    float yOffset() const { return _yOffset; }
    float xAdvance() const { return _xAdvance; }
    // The picture's size; 0 without one.
    float width() const;
    float height() const;

    void addKerning(int charID, float amount);
    // The kerning after the given predecessor, 0 when none is stored.
    float getKerning(int charID) const;
    // A new image of the glyph's picture (it must have one).
    std::shared_ptr<platform::scene::Image> createImage() const;

private:
    int _charID;
    std::shared_ptr<platform::texture::Texture> _texture;
    float _xOffset, _yOffset, _xAdvance;
    std::unique_ptr<std::map<int, float>> _kernings;
};

}  // namespace core::ui::components::textfield
