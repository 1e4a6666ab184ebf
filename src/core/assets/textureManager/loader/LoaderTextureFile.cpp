/*
 * Turns one file into a texture held by the texture manager. load() completes at once if the path
 * is already a texture; otherwise loadFile() gets the file, registers a handler before starting
 * it, and onFileComplete() reads its data and asks the manager to create the texture. The outcome
 * comes back through creationCallback(), which ends the load as complete or failed.
 */
#include "core/assets/textureManager/loader/LoaderTextureFile.h"

#include "core/assets/AssetEvent.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/util/FileTextureData.h"

namespace core::assets::textureManager::loader {

using platform::events::Event;
using platform::events::ListenerKey;

LoaderTextureFile::LoaderTextureFile(fileManager::IFileManager* files, std::weak_ptr<TextureManager> textures,
                                     std::string id, std::string path)
    : Loader(files, std::move(id), std::move(path)), _textures(std::move(textures)) {}

LoaderTextureFile::~LoaderTextureFile() { stopListening(); }

void LoaderTextureFile::stopListening() {
    if (_file) _file->removeListenersOf(this);
}

std::function<void(bool)> LoaderTextureFile::creationCallback() {
    // Only a weak reference is captured, so an answer that arrives after the loader is gone does
    // nothing.
    std::weak_ptr<ILoader> weak = weak_from_this();
    std::string name = path();
    return [weak, name](bool ok) {
        auto self = std::static_pointer_cast<LoaderTextureFile>(weak.lock());
        if (!self) return;
        if (ok)
            self->loadComplete();
        else
            self->loadError("error create texture " + name);
    };
}

void LoaderTextureFile::load() {
    auto tm = textures();
    if (!tm) {
        loadError("no texture manager");
        return;
    }
    if (tm->isTexture(path())) {
        loadComplete();
        return;
    }
    loadFile();
}

void LoaderTextureFile::loadFile() {
    // Keeps the loader alive until this function returns, even if a handler run inside
    // file->load() drops the last outside reference.
    auto keep = shared_from_this();
    _file = fileManager()->createFileFromFileInfo(fileManager()->createFileInfo(path()));
    awaitSource(&LoaderTextureFile::_file, [](LoaderTextureFile& self, fileManager::IFile& file) {
        self.setProgress(0.4);
        self.onFileComplete(file);
    });
    auto file = _file;
    file->load();
}

void LoaderTextureFile::onFileComplete(const fileManager::IFile& file) {
    auto tm = textures();
    if (!tm) {
        loadError("no texture manager");
        return;
    }
    // Asked again because the texture may have been created while the file was loading.
    if (tm->isTexture(path())) {
        loadComplete();
        return;
    }
    auto data = util::FileTextureData::read(file);
    tm->createTexture(path(), false, data.bitmap, data.bytes, {}, TextureManager::PRIORITY_LOW, creationCallback());
}

}  // namespace core::assets::textureManager::loader
