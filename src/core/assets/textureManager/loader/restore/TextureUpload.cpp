/*
 * Uploads a loaded file's data into the root of an existing texture, preferring container bytes
 * over a bitmap. Failures come back as text: a missing root or missing data is named directly, and
 * a standard exception thrown by an upload is caught and prefixed with the file's path.
 */
#include "core/assets/textureManager/loader/restore/TextureUpload.h"

#include "core/assets/textureManager/util/FileTextureData.h"
#include "platform/texture/ConcreteTexture.h"

namespace core::assets::textureManager::loader::restore {

std::string TextureUpload::upload(platform::texture::Texture& texture, const fileManager::IFile& file) {
    platform::texture::ConcreteTexture* base = texture.root();
    if (!base) return "texture has no base";
    auto data = util::FileTextureData::read(file);
    try {
        if (data.bytes)
            base->uploadAtfData(*data.bytes);
        else if (data.bitmap)
            base->uploadBitmapData(*data.bitmap);
        else
            return "no pixel data in " + file.path();
    } catch (const std::exception& e) {
        return file.path() + ": " + e.what();
    }
    return {};
}

}  // namespace core::assets::textureManager::loader::restore
