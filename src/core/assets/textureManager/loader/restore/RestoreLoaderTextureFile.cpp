/*
 * Rereads a texture's file and uploads it into the texture registered under the same path, ending
 * in loadError() if that entry is gone or the upload fails.
 */
#include "core/assets/textureManager/loader/restore/RestoreLoaderTextureFile.h"

#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/loader/restore/TextureUpload.h"

namespace core::assets::textureManager::loader::restore {

// Bypasses the base load(), which would complete without uploading because the texture already
// exists.
void RestoreLoaderTextureFile::load() { loadFile(); }

void RestoreLoaderTextureFile::onFileComplete(const fileManager::IFile& file) {
    auto tm = textures();
    // The entry may be gone since the loss: then the reload is dropped.
    if (!tm || !tm->isTexture(path())) {
        loadError("no texture " + path() + " to restore");
        return;
    }
    auto texture = tm->getTexture(path());
    std::string fault = TextureUpload::upload(*texture, file);
    if (!fault.empty()) {
        loadError(fault);
        return;
    }
    loadComplete();
}

}  // namespace core::assets::textureManager::loader::restore
