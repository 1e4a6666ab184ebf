#pragma once
#include <string>

#include "core/assets/fileManager/IFile.h"
#include "platform/texture/Texture.h"

namespace core::assets::textureManager::loader::restore {

// Puts a file's pixels back into an existing texture: container bytes at
// once, or a copy of the decoded image. Empty text when it worked.
struct TextureUpload {
    static std::string upload(platform::texture::Texture& texture, const fileManager::IFile& file);
};

}  // namespace core::assets::textureManager::loader::restore
