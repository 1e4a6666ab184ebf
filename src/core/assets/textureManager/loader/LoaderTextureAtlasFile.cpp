/*
 * Loads an atlas image and its XML as one file list, then asks the texture manager to create the
 * atlas from both. load starts the list, and onListComplete picks the two files out of it and
 * queues the creation. An atlas already registered under the image path ends the work early with
 * success.
 */
#include "core/assets/textureManager/loader/LoaderTextureAtlasFile.h"

#include "core/assets/AssetEvent.h"
#include "core/assets/fileManager/FileInfo.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/util/FileTextureData.h"

namespace core::assets::textureManager::loader {

using platform::events::Event;
using platform::events::ListenerKey;

LoaderTextureAtlasFile::LoaderTextureAtlasFile(fileManager::IFileManager* files,
                                               std::weak_ptr<TextureManager> textures, std::string id,
                                               std::string path, std::string xmlPath)
    : LoaderTextureFile(files, std::move(textures), std::move(id), std::move(path)), _xmlPath(std::move(xmlPath)) {}

LoaderTextureAtlasFile::~LoaderTextureAtlasFile() { stopListListening(); }

void LoaderTextureAtlasFile::stopListListening() {
    // The list can outlive this loader if it is shared elsewhere, so its listeners must go before
    // the loader does.
    if (_list) _list->removeListenersOf(this);
}

void LoaderTextureAtlasFile::load() {
    auto tm = textures();
    if (!tm) {
        loadError("no texture manager");
        return;
    }
    if (tm->isTextureAtlas(path())) {
        loadComplete();
        return;
    }
    loadList({fileManager()->createFileInfo(path()),
              std::make_shared<fileManager::FileInfo>(_xmlPath, fileManager::FileInfo::STRING_TYPE)});
}

void LoaderTextureAtlasFile::loadList(std::vector<fileManager::IFileInfoPtr> infos) {
    // Keeps the loader alive to the end of this call, even if a listener drops the last outside
    // reference.
    auto keep = shared_from_this();
    _list = fileManager()->createFilesFromFileInfoList(std::move(infos), false);
    // Listening is set up before load() so that a list finishing at once is not missed.
    awaitSource(&LoaderTextureAtlasFile::_list, [](LoaderTextureAtlasFile& self, fileManager::FileList& list) {
        self.setProgress(0.4);
        self.onListComplete(list);
    });
    // A local reference keeps the list alive through load() even if _list is reset meanwhile.
    auto list = _list;
    list->load();
}

void LoaderTextureAtlasFile::onListComplete(fileManager::FileList& list) {
    auto tm = textures();
    if (!tm) {
        loadError("no texture manager");
        return;
    }
    // Checked again, since another request may have registered the atlas while the files were
    // loading.
    if (tm->isTextureAtlas(path())) {
        loadComplete();
        return;
    }
    auto image = list.getLoadedFile(path());
    auto xml = list.getLoadedFile(_xmlPath);
    if (!image || !xml) {
        loadError("atlas files missing for " + path());
        return;
    }
    auto data = util::FileTextureData::read(*image);
    // The loader is not complete yet: the outcome arrives through the creation callback.
    tm->createTexture(path(), true, data.bitmap, data.bytes, std::string(xml->content()), TextureManager::PRIORITY_LOW,
                      creationCallback(), _xmlPath);
}

}  // namespace core::assets::textureManager::loader
