/*
 * Keeps one image for the dot and swaps its texture as the active state changes, creating the
 * image the first time a texture is found.
 */
#include "zintaro/game/panels/levels/PageIndicatorDot.h"

#include "core/assets/textureManager/ITextureManager.h"
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::game::panels::levels {

void PageIndicatorDot::initialize(core::assets::textureManager::ITextureManager* textures, bool active, int index) {
    _textures = textures;
    _index = index;
    // The opposite state is stored first so that setActive sees a change and fetches the texture
    // even when an image already exists.
    _active = !active;
    setActive(active);
}

void PageIndicatorDot::setActive(bool active) {
    if (active == _active && _image) return;
    _active = active;
    auto texture = _textures ? _textures->getTextureInAtlas(active ? ACTIVE_TEXTURE : DISABLED_TEXTURE) : nullptr;
    if (!texture) return;
    if (!_image) {
        _image = std::make_shared<platform::scene::Image>(texture);
        // Drawn at its 1x size on either texture set.
        _image->setScale(1.0f / float(settings::AssetsList::resolutionIndex));
        addChild(_image);
    } else {
        _image->setTexture(texture);
        _image->readjustSize();
    }
    // The pivot is set after each swap, since the two textures may differ in size.
    _image->setPivotX(_image->texture()->width() / 2);
    _image->setPivotY(_image->texture()->height() / 2);
}

}  // namespace zintaro::game::panels::levels
