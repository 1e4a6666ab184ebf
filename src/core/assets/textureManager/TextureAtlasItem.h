/*
 * Adds the atlas itself to the shared bookkeeping; its texture is reached through the atlas.
 */
#pragma once
#include <memory>

#include "core/assets/textureManager/Item.h"
#include "platform/texture/TextureAtlas.h"

namespace core::assets::textureManager {

struct TextureAtlasItem : Item {
    std::shared_ptr<platform::texture::TextureAtlas> atlas;
};

}  // namespace core::assets::textureManager
