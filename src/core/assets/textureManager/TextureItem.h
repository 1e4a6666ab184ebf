/*
 * Adds the texture itself to the shared bookkeeping of uses, priority and size.
 */
#pragma once
#include <memory>

#include "core/assets/textureManager/Item.h"
#include "platform/texture/Texture.h"

namespace core::assets::textureManager {

struct TextureItem : Item {
    std::shared_ptr<platform::texture::Texture> texture;
};

}  // namespace core::assets::textureManager
