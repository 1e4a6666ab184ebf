/*
 * Reloads an atlas image and puts its pixels into the texture the atlas already has, so the atlas
 * object itself stays in place. load() requests a list of just that file, and onListComplete()
 * ends in loadError() if the atlas, image or texture is missing or the upload returns a fault
 * text.
 */
#include "core/assets/textureManager/loader/restore/RestoreLoaderTextureAtlasFile.h"

#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/loader/restore/TextureUpload.h"

namespace core::assets::textureManager::loader::restore {

void RestoreLoaderTextureAtlasFile::load() { loadList({fileManager()->createFileInfo(path())}); }

void RestoreLoaderTextureAtlasFile::onListComplete(fileManager::FileList& list) {
    auto tm = textures();
    if (!tm || !tm->isTextureAtlas(path())) {
        loadError("no atlas " + path() + " to restore");
        return;
    }
    auto image = list.getLoadedFile(path());
    auto atlas = tm->getTextureAtlas(path());
    if (!image || !atlas || !atlas->texture()) {
        loadError("no atlas image for " + path());
        return;
    }
    std::string fault = TextureUpload::upload(*atlas->texture(), *image);
    if (!fault.empty()) {
        loadError(fault);
        return;
    }
    loadComplete();
}

}  // namespace core::assets::textureManager::loader::restore
